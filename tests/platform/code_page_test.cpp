/*
 * Checks text conversion between the ANSI code page, UTF-8 and wide strings, and upper-casing of
 * ANSI text. Most tests go through to_wide and to_narrow, which wrap the size-then-fill calls of
 * the platform functions. The windows-1251 results are compared with iconv's, and the capitals
 * with a table written out here. The ANSI code page in use is shared state: the test that changes
 * it has to put windows-1251 back, because the others read cp_acp as that page.
 */
#include "platform/code_page.hpp"

#include "platform/locale.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <locale>
#include <map>
#include <string>

namespace {

// "Привет" in windows-1251 and in UTF-8.
const std::string cyrillic_ansi = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string cyrillic_utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

// The first call, with no buffer, only measures; the second fills a string of that size. The
// length is passed explicitly, so no terminator is counted and embedded zeros are converted too. A
// failed measurement is 0 and yields an empty string.
std::wstring to_wide(unsigned code_page, const std::string& text) {
  const int size = platform::multibyte_to_wide_chars(code_page, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(size, L'\0');
  platform::multibyte_to_wide_chars(code_page, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string to_narrow(unsigned code_page, const std::wstring& text) {
  const int size = platform::wide_chars_to_multibyte(code_page, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::string narrow(size, '\0');
  platform::wide_chars_to_multibyte(code_page, text.data(), static_cast<int>(text.size()), narrow.data(), size);
  return narrow;
}

TEST(CodePage, AnsiIsWindows1251BothWays) {
  EXPECT_EQ(to_wide(platform::cp_acp, cyrillic_ansi), L"Привет");
  // The last literal is split because a hex escape takes in every hex digit that follows: "\xB91"
  // would be one escape, not the number sign and a 1.
  EXPECT_EQ(to_narrow(platform::cp_acp, L"Привет, ёж №1"), "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6 \xB9" "1");
  EXPECT_EQ(to_narrow(platform::ansi_code_page, to_wide(platform::ansi_code_page, "plain text")), "plain text");
}

// The language's code page made the ANSI one: its characters go both ways
// and are held, the others are not; windows-1251 again afterwards.
TEST(CodePage, TheLanguagesCodePageBecomesTheAnsiOne) {
  // The language "xx" is unknown and falls back to 1251. The lacking characters include lone
  // surrogates such as 0xD83C, which must be refused one by one just like the whole character
  // U+1F334.
  const struct {
    const char* language;
    unsigned code_page;
    std::wstring held;
    std::string narrow;
    std::wstring lacking;
  } cases[] = {
      {"en", 1252, L"Zo\u00E9 M\u00FC\u00DF", "Zo\xE9 M\xFC\xDF", L"\u0416\u0436\xD83C\xDF34\U0001F334"},
      {"ru", 1251, L"\u0416\u043E\u0440\u0430 \u2116", "\xC6\xEE\xF0\xE0 \xB9", L"\u00E9\u00DF\xD83C\U0001F334"},
      {"xx", 1251, L"abc", "abc", L"\u00FC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(platform::language_code_page(c.language), c.code_page);
    platform::use_ansi_code_page(platform::language_code_page(c.language));
    EXPECT_EQ(platform::ansi_code_page_in_use(), c.code_page);
    EXPECT_EQ(to_narrow(platform::cp_acp, c.held), c.narrow);
    EXPECT_EQ(to_wide(platform::cp_acp, c.narrow), c.held);
    for (wchar_t character : c.held) EXPECT_TRUE(platform::ansi_code_page_holds(character)) << int(character);
    for (wchar_t character : c.lacking) EXPECT_FALSE(platform::ansi_code_page_holds(character)) << int(character);
  }
  // The loop uses no ASSERT, so a failed case cannot leave the test before the page is put back.
  platform::use_ansi_code_page(platform::ansi_code_page);
  EXPECT_EQ(to_wide(platform::cp_acp, cyrillic_ansi), L"Привет");
}

TEST(CodePage, Utf8RoundTripsThroughWide) {
  EXPECT_EQ(to_wide(platform::cp_utf8, cyrillic_utf8), L"Привет");
  EXPECT_EQ(to_narrow(platform::cp_utf8, L"Привет"), cyrillic_utf8);
  EXPECT_EQ(platform::ansi_to_utf8(cyrillic_ansi), cyrillic_utf8);
  EXPECT_EQ(platform::utf8_to_ansi(cyrillic_utf8), cyrillic_ansi);
}

TEST(CodePage, CharactersTheTargetLacksAreReplaced) {
  EXPECT_EQ(to_narrow(platform::cp_acp, L"a\u4E2Db"), "a?b");
  // The three UTF-8 bytes are one character, U+4E2D, and so become one question mark. Towards
  // Unicode the replacement is U+FFFD instead, as the next line shows for a byte that is never
  // valid in UTF-8.
  EXPECT_EQ(platform::utf8_to_ansi("x\xE4\xB8\xADy"), "x?y");
  EXPECT_EQ(to_wide(platform::cp_utf8, "a\xFF" "b"), L"a\uFFFDb");
}

TEST(CodePage, MeasuringAndFailures) {
  const std::string text = "abc";
  wchar_t small[2];
  EXPECT_EQ(platform::multibyte_to_wide_chars(platform::cp_acp, text.data(), 3, nullptr, 0), 3);
  // A buffer that is too small gives 0, not a partial count. Empty input and an unknown code page
  // give 0 as well, so the result alone does not tell a failure from an empty text.
  EXPECT_EQ(platform::multibyte_to_wide_chars(platform::cp_acp, text.data(), 3, small, 2), 0);
  EXPECT_EQ(platform::multibyte_to_wide_chars(platform::cp_acp, text.data(), 0, nullptr, 0), 0);
  EXPECT_EQ(platform::multibyte_to_wide_chars(4242424, text.data(), 3, nullptr, 0), 0);
}

// What iconv itself makes of a text; empty when it fails.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }

  std::string operator()(const void* input, std::size_t size) const {
    // Room for the widest growth here, one byte becoming a four-byte wchar_t, with some to spare.
    std::string output(size * 4 + 8, '\0');
    char* in = static_cast<char*>(const_cast<void*>(input));
    char* out = output.data();
    std::size_t in_left = size, out_left = output.size();
    // Puts the descriptor back into its initial state, since it is used again after conversions
    // that failed partway.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) return {};
    // iconv lowers out_left by what it wrote, so the difference is the length of the result.
    output.resize(output.size() - out_left);
    return output;
  }

 private:
  iconv_t cd_;
};

// windows-1251 converts through tables that must answer as iconv does, for
// every byte and every wide character, one at a time and in whole texts.
TEST(CodePage, AnsiTablesAnswerAsIconvDoes) {
  const Iconv to_wide_iconv("WCHAR_T", "CP1251");
  const Iconv to_ansi_iconv("CP1251", "WCHAR_T");
  std::string all_bytes;
  std::wstring all_wide;
  for (int byte = 0; byte < 256; ++byte) {
    const char narrow = static_cast<char>(byte);
    const std::string expected = to_wide_iconv(&narrow, 1);
    const std::wstring wide = to_wide(platform::cp_acp, std::string(1, narrow));
    // A byte that iconv refuses has to come out as U+FFFD.
    ASSERT_EQ(wide, expected.empty() ? L"\uFFFD" : std::wstring(reinterpret_cast<const wchar_t*>(expected.data()), 1))
        << byte;
    all_bytes += narrow;
    all_wide += wide;
  }
  EXPECT_EQ(to_wide(platform::cp_acp, all_bytes), all_wide);

  std::string converted;
  std::string expected_text;
  std::wstring text;
  // An ASSERT in here leaves the lambda, not the test, so the remaining characters are still
  // checked after a mismatch.
  const auto check = [&](char32_t c) {
    const wchar_t wide = static_cast<wchar_t>(c);
    const std::string expected = to_ansi_iconv(&wide, sizeof wide);
    // iconv drops the tag characters; it fails on the rest that windows-1251 lacks.
    const std::string answer = (c >> 7) == (0xE0000 >> 7) ? "" : expected.empty() ? "?" : expected;
    const std::string narrow = to_narrow(platform::cp_acp, std::wstring(1, wide));
    ASSERT_EQ(narrow, answer) << std::hex << static_cast<std::uint32_t>(c);
    text += wide;
    expected_text += answer;
  };
  // The range takes in zero and the surrogates; strings built with a length carry the zero
  // through.
  for (char32_t c = 0; c <= 0xFFFF; ++c) check(c);
  // Both ends of the tag block, E0000 and E007F, are dropped, while E0080 just past it becomes a
  // question mark. 0x110000 lies beyond Unicode but still fits a wchar_t.
  for (char32_t c : {0x10000u, 0x1F600u, 0xE0000u, 0xE0041u, 0xE007Fu, 0xE0080u, 0x10FFFFu, 0x110000u}) check(c);
  // The same characters in one call must give the joined single answers.
  EXPECT_EQ(to_narrow(platform::cp_acp, text), expected_text);
  EXPECT_EQ(to_narrow(platform::cp_acp, L"\x0416\xE0041!"), "\xC6!");
}

TEST(CodePage, UpperCaseCoversCyrillic) {
  EXPECT_EQ(platform::upper_case_ansi("abc.Txt"), "ABC.TXT");
  EXPECT_EQ(platform::upper_case_ansi(cyrillic_ansi), "\xCF\xD0\xC8\xC2\xC5\xD2");  // ПРИВЕТ
}

// The capital of every windows-1251 byte, written out: Latin a to z, the
// Cyrillic run from 0xE0, and the letters of the other Slavic alphabets that
// lie apart. Everything else (µ, digits, signs) has no capital of its own.
unsigned char expected_upper(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || byte >= 0xE0) return static_cast<unsigned char>(byte - 0x20);
  static const std::map<unsigned char, unsigned char> apart = {
      {0x83, 0x81}, {0x90, 0x80}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1},
      {0xB3, 0xB2}, {0xB4, 0xA5}, {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBC, 0xA3}, {0xBE, 0xBD}, {0xBF, 0xAF}};
  // These pairs have no common distance: 0xB8 goes to 0xA8, 0xBF to 0xAF, but 0xB3 to 0xB2. A byte
  // not listed is its own capital.
  const auto found = apart.find(byte);
  return found != apart.end() ? found->second : byte;
}

TEST(CodePage, UpperCaseOfEveryAnsiByteAndTheRussianLocaleAgree) {
  // Named rather than temporary, because the facet reference below is valid only while a locale
  // holds the facet.
  const std::locale locale = platform::runtime_locale("russian");
  const auto& russian = std::use_facet<std::ctype<char>>(locale);
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const char upper = static_cast<char>(expected_upper(static_cast<unsigned char>(byte)));
    EXPECT_EQ(platform::upper_case_ansi(c), upper) << "byte " << byte;
    EXPECT_EQ(russian.toupper(c), upper) << "byte " << byte;
  }
}

}  // namespace
