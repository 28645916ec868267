/*
 * Pins down how a configuration value converts between its text and int, float, bool and string.
 * Numbers are read strictly: the whole text must be a number in range, or a domain error with a
 * fixed message is thrown. Reading a bool does not throw for the texts tried here, and assigning a
 * value replaces the text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "corva/kite/ConfigAttribute.hpp"

namespace {

using corva::kite::ConfigAttribute;

TEST(ConfigAttribute, IntAcceptsOnlyWholeDecimalIntegers) {
  struct Case {
    const char* text;
    int value;
  } accepted[] = {
      {"5", 5}, {"-12", -12}, {"+7", 7}, {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const auto& c : accepted) EXPECT_EQ(static_cast<int>(ConfigAttribute(c.text)), c.value) << c.text;

  // The refused texts cover blanks on either side, trailing characters, hexadecimal, a doubled
  // sign, a lone sign and 2147483648, one above the largest int.
  for (const char* text : {"", " 5", "5 ", "5a", "a5", "0x10", "1.5", "+-5", "-", "2147483648", "5\n"}) {
    try {
      static_cast<void>(static_cast<int>(ConfigAttribute(text)));
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const std::domain_error& error) {
      // The message is compared too, which is why the cast sits in a try block; an exception of
      // another type is not caught and fails the test.
      EXPECT_STREQ(error.what(), "Cannot convert value to Int");
    }
  }
}

TEST(ConfigAttribute, FloatAcceptsDecimalNumbersOnly) {
  struct Case {
    const char* text;
    float value;
  } accepted[] = {{"0.5", 0.5f}, {"-2", -2.0f},    {"+1.25", 1.25f},  {".5", 0.5f},
                  {"5.", 5.0f},  {"1e3", 1000.0f}, {"2.5E-1", 0.25f}, {"0.0199999996", 0.02f}};
  for (const auto& c : accepted) EXPECT_EQ(static_cast<float>(ConfigAttribute(c.text)), c.value) << c.text;

  // "inf", "nan" and "0x1p3" are forms the C library's strtof would take, and 1e50 is too large
  // for a float; all must be refused.
  for (const char* text : {"", " 1", "1 ", "abc", "1.5x", ".", "e5", "1e", "inf", "nan", "0x1p3", "1e50", "1,5"}) {
    try {
      static_cast<void>(static_cast<float>(ConfigAttribute(text)));
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const std::domain_error& error) {
      EXPECT_STREQ(error.what(), "Cannot convert value to float");
    }
  }
}

// The comparison is exact, so other case, a leading blank or another number such as 2 all give
// false.
TEST(ConfigAttribute, BoolIsTrueOnlyForTrueAndOne) {
  for (const char* text : {"true", "1"}) EXPECT_TRUE(static_cast<bool>(ConfigAttribute(text))) << text;
  for (const char* text : {"false", "0", "yes", "TRUE", " true", "", "2"})
    EXPECT_FALSE(static_cast<bool>(ConfigAttribute(text))) << text;
}

// Floats are written with up to nine significant digits and no trailing zeros. At 1e9 the exponent
// form takes over, and 123456789 becomes 123456792, the nearest value a float can hold.
TEST(ConfigAttribute, AssignmentTexts) {
  ConfigAttribute attribute;
  struct Case {
    float value;
    const char* text;
  } floats[] = {{0.02f, "0.0199999996"},
                {0.006f, "0.00600000005"},
                {1.6f, "1.60000002"},
                {50.0f, "50"},
                {0.5f, "0.5"},
                {-3.0f, "-3"},
                {1e-5f, "9.99999975e-06"},
                {1e9f, "1e+09"},
                {123456789.0f, "123456792"}};
  for (const auto& c : floats) {
    attribute = c.value;
    EXPECT_EQ(attribute.text(), c.text);
    // Nine significant digits bring the same float back.
    EXPECT_EQ(static_cast<float>(attribute), c.value);
  }
  attribute = -42;
  EXPECT_EQ(attribute.text(), "-42");
  attribute = true;
  EXPECT_EQ(attribute.text(), "true");
  attribute = false;
  EXPECT_EQ(attribute.text(), "false");
  attribute = std::string("x y");
  EXPECT_EQ(attribute.text(), "x y");
}

}  // namespace
