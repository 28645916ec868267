/*
 * Lower-cases a text one char at a time, so a character made of several bytes is not mapped as a
 * whole.
 */
#include "core/lower_case.hpp"

#include <locale>

#include "corva/locale.hpp"

namespace corva::tidewell::core {

std::string lower_case(std::string text) {
  const std::locale locale = locale_for(system_default_locale_id());
  for (char& c : text) c = std::tolower(c, locale);
  return text;
}

}  // namespace corva::tidewell::core
