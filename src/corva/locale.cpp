/*
 * Maps Windows locale identifiers to standard C++ locales and remembers the results. A lookup goes
 * to the cache first, and a miss builds the locale from the language part of the identifier
 * through a small table.
 */
#include "corva/locale.hpp"

#include <map>
#include <ostream>

#include "corva/LogChannel.hpp"
#include "platform/locale.hpp"

namespace corva {

namespace {

struct FallbackLanguage {
  std::uint32_t primary_language;
  const char* locale_name;
};

// Locales by primary language number, for identifiers the system has no
// locale information for. On this platform that is every identifier.
constexpr FallbackLanguage fallback_languages[] = {
    {0x09, "english"}, {0x05, "cz"},     {0x07, "german"}, {0x16, "portuguese"}, {0x19, "russian"},
    {0x22, "ukrainian"}, {0x0c, "french"}, {0x10, "italian"},
};

std::locale make_locale(std::uint32_t id) {
  // The low byte selects the language whatever the country: 0x0419 gives 0x19, "russian".
  const std::uint32_t primary_language = id & 0xFF;
  if (primary_language == 0) return std::locale::classic();
  for (const FallbackLanguage& language : fallback_languages) {
    if (language.primary_language == primary_language) return platform::runtime_locale(language.locale_name);
  }
  info_channel.record_as("corva.locale") << "Unsupported locale." << std::endl;
  return std::locale::classic();
}

}  // namespace

LocaleId system_default_locale_id() { return LocaleId(platform::system_default_lcid()); }

std::locale locale_for(const LocaleId& id) {
  static std::map<std::uint32_t, std::locale> locale_cache;
  auto found = locale_cache.find(id.language);
  // Just the language identifier is the key; country and code page play no part. The classic
  // fallback is stored too, so an unsupported identifier is logged once.
  if (found == locale_cache.end()) found = locale_cache.emplace(id.language, make_locale(id.language)).first;
  return found->second;
}

}  // namespace corva
