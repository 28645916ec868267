/*
 * Looks a language up in one table, by ISO code or by runtime library name, to give its Windows
 * locale identifier, its ANSI code page or a std::locale. That locale is the classic one with only
 * its char ctype facet replaced, so numbers and dates keep the "C" form. The facet's tables are
 * filled once, when it is built: case from byte_cases, classes from the C library's Unicode
 * locale.
 */
#include "platform/locale.hpp"

#include <strings.h>
#include <wctype.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/code_page.hpp"

namespace platform {

namespace {

struct Language {
  const char* iso_code;       // as $LANG begins
  std::uint32_t lcid;         // primary language, default sub-language
  const char* runtime_name;   // the runtime library's name of the language
  unsigned ansi_code_page;
};

// The three lookups share these rows, each matching one column and returning another, so a new
// language needs all four values.
constexpr Language languages[] = {
    {"en", 0x0409, "english", 1252},    {"cs", 0x0405, "cz", 1250},
    {"de", 0x0407, "german", 1252},     {"pt", 0x0416, "portuguese", 1252},
    {"ru", 0x0419, "russian", 1251},    {"uk", 0x0422, "ukrainian", 1251},
    {"fr", 0x040c, "french", 1252},     {"it", 0x0410, "italian", 1252},
};

// The classes and case of one single-byte code page; bytes below 0x80 are
// those of the "C" locale. A base of the facet below, so that the classes
// are there before std::ctype keeps a pointer to them.
struct CodePageTables {
  explicit CodePageTables(unsigned code_page);

  std::array<std::ctype_base::mask, std::ctype<char>::table_size> classes{};
  std::array<unsigned char, 256> to_lower{};
  std::array<unsigned char, 256> to_upper{};
};

CodePageTables::CodePageTables(unsigned code_page) {
  const ByteCases cases = byte_cases(code_page);
  to_lower = cases.lower;
  to_upper = cases.upper;
  const std::ctype_base::mask* classic = std::ctype<char>::classic_table();
  for (int byte = 0; byte < 0x80; ++byte) classes[byte] = classic[byte];
  // Unicode knows the classes of the upper half.
  const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  // Without the Unicode locale the upper half has no classes, so none of its bytes counts as a
  // letter; the case tables are already filled and still work.
  if (unicode == locale_t{}) return;
  for (int byte = 0x80; byte < 256; ++byte) {
    const char narrow = static_cast<char>(byte);
    wchar_t character = 0;
    // A byte that does not convert to exactly one character keeps its empty mask.
    if (multibyte_to_wide_chars(code_page, &narrow, 1, &character, 1) != 1) continue;
    const wint_t wide = static_cast<wint_t>(character);
    std::ctype_base::mask found{};
    // The bits add up: 0xC0 in windows-1251 is a capital Cyrillic letter and gets upper, alpha,
    // print and graph.
    if (iswupper_l(wide, unicode)) found |= std::ctype_base::upper;
    if (iswlower_l(wide, unicode)) found |= std::ctype_base::lower;
    if (iswalpha_l(wide, unicode)) found |= std::ctype_base::alpha;
    if (iswdigit_l(wide, unicode)) found |= std::ctype_base::digit;
    if (iswspace_l(wide, unicode)) found |= std::ctype_base::space;
    if (iswpunct_l(wide, unicode)) found |= std::ctype_base::punct;
    if (iswcntrl_l(wide, unicode)) found |= std::ctype_base::cntrl;
    if (iswprint_l(wide, unicode)) found |= std::ctype_base::print;
    if (iswgraph_l(wide, unicode)) found |= std::ctype_base::graph;
    if (iswblank_l(wide, unicode)) found |= std::ctype_base::blank;
    classes[byte] = found;
  }
  freelocale(unicode);
}

class CodePageCtype final : private CodePageTables, public std::ctype<char> {
 public:
  // std::ctype only borrows the table and is not told to delete it, as it is a member of this
  // object.
  explicit CodePageCtype(unsigned code_page) : CodePageTables(code_page), std::ctype<char>(classes.data()) {}

 protected:
  // The cast comes first because char may be signed: 0xC0 would otherwise index at -64.
  char do_tolower(char c) const override { return static_cast<char>(to_lower[static_cast<unsigned char>(c)]); }
  char do_toupper(char c) const override { return static_cast<char>(to_upper[static_cast<unsigned char>(c)]); }
  // The range form is a virtual function of its own; without this override, ranges would follow
  // the base class's case rules.
  const char* do_tolower(char* begin, const char* end) const override {
    for (; begin != end; ++begin) *begin = do_tolower(*begin);
    return end;
  }
  const char* do_toupper(char* begin, const char* end) const override {
    for (; begin != end; ++begin) *begin = do_toupper(*begin);
    return end;
  }
};

}  // namespace

std::uint32_t system_default_lcid() {
  const char* lang = std::getenv("LANG");
  if (lang == nullptr) return 0;
  const std::string_view name(lang);
  // Cuts off territory, encoding and modifier: "ru_RU.UTF-8" gives "ru". With none of them the
  // whole value is the code.
  const std::string_view code = name.substr(0, name.find_first_of("_.@"));
  for (const Language& language : languages) {
    if (code == language.iso_code) return language.lcid;
  }
  return 0;
}

std::locale runtime_locale(const std::string& name) {
  for (const Language& language : languages) {
    // Letter case is ignored here, unlike in the ISO code lookups: "Russian" finds "russian".
    if (strcasecmp(name.c_str(), language.runtime_name) == 0) {
      // The locale owns the facet and deletes it with the last locale that uses it. The facet
      // inherits the id of std::ctype<char>, which is why it takes that one's place.
      return std::locale(std::locale::classic(), new CodePageCtype(language.ansi_code_page));
    }
  }
  throw std::runtime_error("bad locale name: " + name);
}

// Expects the bare code: "ru_RU" is not cut here and gets the fallback.
unsigned language_code_page(const std::string& iso_code) {
  for (const Language& language : languages) {
    if (iso_code == language.iso_code) return language.ansi_code_page;
  }
  return ansi_code_page;
}

}  // namespace platform
