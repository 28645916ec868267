#pragma once

#include <cstdint>
#include <locale>

namespace corva {

// A Windows locale identifier for the language and one for the country (the
// same when made from one identifier), and a code page (0: the language's
// default ANSI code page).
struct LocaleId {
  explicit LocaleId(std::uint32_t id, unsigned code_page = 0) : language(id), country(id), code_page(code_page) {}

  std::uint32_t language;
  std::uint32_t country;
  unsigned code_page;
};

// The system's default locale identifier.
LocaleId system_default_locale_id();

// The standard locale of an identifier, made once per identifier: the locale
// of its language, or "C" for no language or one the game does not know
// (logged as "Unsupported locale." under "corva.locale"). The cache is not
// locked: locales are made on the main thread while the game data loads.
std::locale locale_for(const LocaleId& id);

}  // namespace corva
