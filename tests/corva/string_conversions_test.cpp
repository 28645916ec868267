/*
 * Converts text both ways between wide strings and code pages, and integers to wide decimal text.
 * Cyrillic maps to single bytes in the ANSI page used here, and characters that page lacks become
 * question marks.
 */
#include "corva/string_conversions.hpp"

#include "platform/code_page.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(StringConversions, NarrowAndWideRoundTripInTheAnsiCodePage) {
  const std::string ansi = "\xC8\xE3\xF0\xEE\xEA 1";  // "Игрок 1"
  EXPECT_EQ(corva::widen_string(ansi), L"Игрок 1");
  EXPECT_EQ(corva::narrow_string(L"Игрок 1"), ansi);
  EXPECT_EQ(corva::narrow_string(L"日本"), "??");
  EXPECT_EQ(corva::narrow_string(L""), "");
  EXPECT_EQ(corva::widen_string(""), L"");
}

TEST(StringConversions, CountsAndCodePages) {
  std::string narrow = "kept";
  // Two wide characters take two bytes each in UTF-8, so the returned count is 4 bytes, not 2
  // characters.
  EXPECT_EQ(corva::wide_to_multibyte(L"ёж", 2, narrow, platform::cp_utf8), 4);
  EXPECT_EQ(narrow, "\xD1\x91\xD0\xB6");
  EXPECT_EQ(corva::wide_to_multibyte(L"ab", 2, narrow, 4242424), -1);
  EXPECT_EQ(narrow, "\xD1\x91\xD0\xB6");  // a failed conversion leaves the output alone

  std::wstring wide;
  EXPECT_EQ(corva::multibyte_to_wide("\xB8\xE6!", 3, wide), 3);
  EXPECT_EQ(wide, L"ёж!");
}

TEST(StringConversions, DecimalWideText) {
  EXPECT_EQ(corva::to_wstring(0), L"0");
  EXPECT_EQ(corva::to_wstring(-42), L"-42");
  EXPECT_EQ(corva::to_wstring(INT_MAX), L"2147483647");
  // INT_MIN has no positive counterpart in int, so negating it before taking digits would
  // overflow.
  EXPECT_EQ(corva::to_wstring(INT_MIN), L"-2147483648");
}

}  // namespace
