/*
 * Lower-cases one char at a time, so multi-byte characters are not treated as units.
 */
#include "animation/lower_case.hpp"

#include <locale>

namespace corva::kite::a3d {

std::string lower_case(std::string text) {
  const std::locale global;
  for (char& c : text) c = std::tolower(c, global);
  return text;
}

}  // namespace corva::kite::a3d
