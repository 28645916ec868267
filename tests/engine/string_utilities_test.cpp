/*
 * Checks Kite's parsing, number grouping, entity decoding, case, width, trimming and formatting,
 * mostly with tables that pair an input with its exact result. The functions take text and return
 * values, so the tests share no state and can run in any order. Failed parses are checked for what
 * they leave in the output as well as for their return value.
 */
#include "engine/string_utilities.hpp"

#include <gtest/gtest.h>

namespace {

// A sign or "0x" with no digits after it still reads as 0, but a sign before "0x" is refused, as
// are spaces and trailing characters.
TEST(StringUtilities, ParseIntTable) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},     {"-42", true, -42},  {"0x1F", true, 31},  {"0X10", true, 16}, {"0xff", true, 255},
      {"0x", true, 0},      {"-", true, 0},      {"", false, 0},      {"12a", false, 0}, {"-0x10", false, 0},
      {" 1", false, 0},     {"1.5", false, 0},   {"10x", false, 0},   {"0x1g", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects 99, so a parse that leaves the output unwritten fails, even where it returns
    // false and 0 is due.
    int value = 99;
    EXPECT_EQ(Kite::ParseInt(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    // Reset so that the wide parse cannot pass on the narrow one's result.
    value = 99;
    EXPECT_EQ(Kite::ParseIntWide(Kite::WidenBytes(c.text), &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(StringUtilities, ParseDecimalWideTable) {
  const struct {
    const wchar_t* text;
    bool ok;
    double value;
  } cases[] = {
      {L"1.25", true, 1.25}, {L"-0.5", true, -0.5}, {L"3", true, 3.0},     {L".5", true, 0.5},
      {L"", false, 0.0},     {L"1e5", false, 0.0},  {L"1.2.3", false, 0.0}, {L"x", false, 0.0},
  };
  for (const auto& c : cases) {
    double value = 99;
    EXPECT_EQ(Kite::ParseDecimalWide(c.text, &value), c.ok);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

TEST(StringUtilities, GroupThousands) {
  EXPECT_EQ(Kite::GroupThousands(0), L"0");
  EXPECT_EQ(Kite::GroupThousands(999), L"999");
  EXPECT_EQ(Kite::GroupThousands(1000), L"1,000");
  EXPECT_EQ(Kite::GroupThousands(1234567), L"1,234,567");
  // A negative number gives empty text, not "-5".
  EXPECT_EQ(Kite::GroupThousands(-5), L"");
}

// The text from an ampersand to the next semicolon is taken as one name, and an unknown name
// leaves just the ampersand: "x & y; z" loses " y;". With no semicolon the text stays as it is.
TEST(StringUtilities, DecodeXMLEntities) {
  const struct {
    const wchar_t* text;
    const wchar_t* decoded;
  } cases[] = {
      {L"a &amp; b", L"a & b"},
      {L"x & y; z", L"x & z"},
      {L"&lt;&gt;&quot;&apos;", L"<>\"'"},
      {L"a&nbsp;b&cr;c", L"a b\nc"},
      {L"&AMP;", L"&"},
      {L"tail &amp", L"tail &amp"},
      {L"&&amp;", L"&"},
      {L"&;", L"&"},
  };
  for (const auto& c : cases) EXPECT_EQ(Kite::DecodeXMLEntities(c.text), c.decoded) << c.text;
}

TEST(StringUtilities, CaseWidthAndTrim) {
  EXPECT_EQ(Kite::UpperCase("abc-\xe9"), "ABC-\xe9");
  EXPECT_EQ(Kite::LowerCase("ABC"), "abc");
  EXPECT_EQ(Kite::UpperCaseWide(L"abc"), L"ABC");
  // Each byte becomes the character of the same number; bytes above 127 must not be sign-extended
  // where char is signed.
  EXPECT_EQ(Kite::WidenBytes("\xC0\xFF"), std::wstring(L"\x00C0\x00FF"));
  // Narrow text comes back byte for byte; a character beyond 255 cannot be converted.
  EXPECT_EQ(Kite::NarrowStringCopy(Kite::WidenBytes("\xC0\xFFz")), "\xC0\xFFz");
  // One character that does not fit empties the whole result, the "a" included.
  EXPECT_EQ(Kite::NarrowStringCopy(L"a\x0416"), "");
  EXPECT_EQ(Kite::TrimSpaces(" \t a b \n"), "a b");
  EXPECT_EQ(Kite::TrimSpaces("   "), "");
}

TEST(StringUtilities, Formatting) {
  EXPECT_EQ(Kite::FormatString("%d-%s", 7, "x"), "7-x");
  // The result is 5002 characters long, so a shorter fixed buffer would show as cut text.
  const std::string long_text(5000, 'q');
  EXPECT_EQ(Kite::FormatString("<%s>", long_text.c_str()), "<" + long_text + ">");
  EXPECT_EQ(Kite::FormatStringWide(L"%d:%ls", 3, L"w"), L"3:w");
  const std::wstring long_wide(3000, L'w');
  EXPECT_EQ(Kite::FormatStringWide(L"[%ls]", long_wide.c_str()), L"[" + long_wide + L"]");
}

}  // namespace
