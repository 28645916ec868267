#include "corva/locale.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "corva/log_test_support.hpp"
#include "corva/occurrences.hpp"

namespace {

struct CasePair {
  std::uint32_t id;
  unsigned char upper;
  unsigned char lower;
};

// One letter outside ASCII per language, in the language's ANSI code page.
TEST(Locale, EachLanguageOfTheTableLowersItsOwnLetters) {
  const CasePair pairs[] = {
      {0x0419, 0xC0, 0xE0},  // russian, windows-1251: А а
      {0x0419, 0xA8, 0xB8},  // Ё ё
      {0x0422, 0xAF, 0xBF},  // ukrainian: Ї ї
      {0x0405, 0xC8, 0xE8},  // cz, windows-1250: Č č
      {0x0405, 0x8A, 0x9A},  // Š š
      {0x0407, 0xC4, 0xE4},  // german, windows-1252: Ä ä
      {0x0409, 0xC9, 0xE9},  // english: É é
      {0x040c, 0xC7, 0xE7},  // french: Ç ç
      {0x0410, 0xC0, 0xE0},  // italian: À à
      {0x0416, 0xC3, 0xE3},  // portuguese: Ã ã
  };
  for (const CasePair& pair : pairs) {
    const std::locale locale = corva::locale_for(corva::LocaleId(pair.id));
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    EXPECT_EQ(static_cast<unsigned char>(ctype.tolower(static_cast<char>(pair.upper))), pair.lower) << pair.id;
    EXPECT_EQ(static_cast<unsigned char>(ctype.toupper(static_cast<char>(pair.lower))), pair.upper) << pair.id;
    EXPECT_TRUE(ctype.is(std::ctype_base::alpha, static_cast<char>(pair.upper))) << pair.id;
    EXPECT_EQ(ctype.tolower('Q'), 'q') << pair.id;
  }
}

TEST(Locale, IsMadeOncePerIdentifier) {
  // Unnamed locales compare equal only when they are the same locale.
  EXPECT_TRUE(corva::locale_for(corva::LocaleId(0x0419)) == corva::locale_for(corva::LocaleId(0x0419)));
}

TEST(Locale, NoLanguageGivesTheCLocale) {
  EXPECT_TRUE(corva::locale_for(corva::LocaleId(0)) == std::locale::classic());
  EXPECT_TRUE(corva::locale_for(corva::LocaleId(0x0400)) == std::locale::classic());
}

TEST(Locale, UnknownLanguageGivesTheCLocaleAndOneRecord) {
  const std::string record = "[corva.locale] Unsupported locale.";
  const int logged_before = occurrences(corva_test::default_log_text(), record);
  const corva::LocaleId spanish(0x040a);
  EXPECT_TRUE(corva::locale_for(spanish) == std::locale::classic());
  EXPECT_EQ(occurrences(corva_test::default_log_text(), record), logged_before + 1);
  EXPECT_TRUE(corva::locale_for(spanish) == std::locale::classic());
  EXPECT_EQ(occurrences(corva_test::default_log_text(), record), logged_before + 1);  // answered from the cache
}

// Sets $LANG for the life of the object.
class LangVariable {
 public:
  explicit LangVariable(const char* value) {
    if (const char* old = std::getenv("LANG")) saved_ = old;
    value ? setenv("LANG", value, 1) : unsetenv("LANG");
  }
  ~LangVariable() { saved_ ? setenv("LANG", saved_->c_str(), 1) : unsetenv("LANG"); }

 private:
  std::optional<std::string> saved_;
};

TEST(Locale, SystemDefaultComesFromLang) {
  const struct {
    const char* lang;
    std::uint32_t id;
  } cases[] = {
      {"ru_RU.UTF-8", 0x0419}, {"de_AT", 0x0407}, {"cs_CZ.ISO-8859-2", 0x0405}, {"pt_BR.UTF-8", 0x0416},
      {"uk_UA@euro", 0x0422},  {"es_ES.UTF-8", 0},  {"C", 0},                    {"POSIX", 0},
      {"", 0},                 {nullptr, 0},
  };
  for (const auto& c : cases) {
    const LangVariable lang(c.lang);
    const corva::LocaleId id = corva::system_default_locale_id();
    EXPECT_EQ(id.language, c.id) << (c.lang ? c.lang : "(unset)");
    EXPECT_EQ(id.country, c.id);
    EXPECT_EQ(id.code_page, 0u);
  }
}

}  // namespace
