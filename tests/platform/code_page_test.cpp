#include "platform/code_page.hpp"

#include "platform/locale.hpp"

#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <string>

namespace {

// "Привет" in windows-1251 and in UTF-8.
const std::string cyrillic_ansi = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string cyrillic_utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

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
  EXPECT_EQ(to_narrow(platform::cp_acp, L"Привет, ёж №1"), "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6 \xB9" "1");
  EXPECT_EQ(to_narrow(platform::ansi_code_page, to_wide(platform::ansi_code_page, "plain text")), "plain text");
}

TEST(CodePage, Utf8RoundTripsThroughWide) {
  EXPECT_EQ(to_wide(platform::cp_utf8, cyrillic_utf8), L"Привет");
  EXPECT_EQ(to_narrow(platform::cp_utf8, L"Привет"), cyrillic_utf8);
  EXPECT_EQ(platform::ansi_to_utf8(cyrillic_ansi), cyrillic_utf8);
  EXPECT_EQ(platform::utf8_to_ansi(cyrillic_utf8), cyrillic_ansi);
}

TEST(CodePage, CharactersTheTargetLacksAreReplaced) {
  EXPECT_EQ(to_narrow(platform::cp_acp, L"a\u4E2Db"), "a?b");
  EXPECT_EQ(platform::utf8_to_ansi("x\xE4\xB8\xADy"), "x?y");
  EXPECT_EQ(to_wide(platform::cp_utf8, "a\xFF" "b"), L"a\uFFFDb");
}

TEST(CodePage, MeasuringAndFailures) {
  const std::string text = "abc";
  wchar_t small[2];
  EXPECT_EQ(platform::multibyte_to_wide_chars(platform::cp_acp, text.data(), 3, nullptr, 0), 3);
  EXPECT_EQ(platform::multibyte_to_wide_chars(platform::cp_acp, text.data(), 3, small, 2), 0);
  EXPECT_EQ(platform::multibyte_to_wide_chars(platform::cp_acp, text.data(), 0, nullptr, 0), 0);
  EXPECT_EQ(platform::multibyte_to_wide_chars(4242424, text.data(), 3, nullptr, 0), 0);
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
  const auto found = apart.find(byte);
  return found != apart.end() ? found->second : byte;
}

TEST(CodePage, UpperCaseOfEveryAnsiByteAndTheRussianLocaleAgree) {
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
