/*
 * Pins down how property texts become typed values and how an updater passes them on. The first
 * half feeds the parsing and formatting helpers directly, with stress on where reading stops and
 * what a failed parse leaves behind. The second half drives the same kinds of text through
 * updaters, which either write into a variable and then run an optional callback, or call a
 * setter. The two kinds differ on surplus numbers, so the expectations for one cannot be carried
 * over to the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/kite/properties/property_text.hpp"

namespace corva::properties {
namespace {

TEST(PropertyTextTest, IntegerListsReadOneSeparatorAfterEachNumber) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  for (const Case& c : {
           Case{"", {}},
           Case{"1; 2", {1, 2}},
           Case{"1;2", {1, 2}},
           Case{"1,2", {1, 2}},
           Case{"-3;4", {-3, 4}},
           Case{"10 20", {10, 0}},  // the blank is skipped and "2" taken as the separator
           Case{"1.5; 2", {1, 5, 2}},
           Case{"  7 ;  +8 ;", {7, 8}},
           Case{"x1", {}},
           Case{"1;;2", {1}},
           Case{"99999999999;1", {}},  // out of the int range ends the list
       }) {
    // The 42 put in beforehand must vanish in each case, even for the empty text, so the parser
    // replaces the list instead of appending to it.
    std::vector<int> values{42};
    parse_int_list(c.text, values);
    EXPECT_EQ(values, c.values) << '"' << c.text << '"';
  }
}

TEST(PropertyTextTest, PointsNeedTwoIntegers) {
  math::Point2<int> point(9, 9);
  EXPECT_FALSE(parse_point2("5", point));
  // A failed parse leaves the caller's point as it was; the third number in the next text is
  // simply ignored.
  EXPECT_EQ(point, math::Point2<int>(9, 9));
  EXPECT_TRUE(parse_point2("5; 6; 7", point));
  EXPECT_EQ(point, math::Point2<int>(5, 6));
  EXPECT_EQ(to_point2("-1;-2"), math::Point2<int>(-1, -2));
}

TEST(PropertyTextTest, ScalarTextsFollowTheStreamForms) {
  EXPECT_EQ(float_text(238.0f), "238");
  EXPECT_EQ(float_text(0.5f), "0.5");
  EXPECT_EQ(float_text(0.02f), "0.02");
  // Six significant digits are kept, so 1234567 is rounded and switches to exponent form.
  EXPECT_EQ(float_text(1234567.0f), "1.23457e+06");
  EXPECT_EQ(leading_int("  -17px"), -17);
  // A lone number out of range is clamped to the int maximum, while in a list it ends the reading.
  EXPECT_EQ(leading_int("99999999999"), 2147483647);
  EXPECT_EQ(leading_float(" 1.5;2"), 1.5f);
  EXPECT_EQ(leading_float(".25"), 0.25f);
  EXPECT_EQ(leading_float("inf"), 0.0f);
  // Hexadecimal is not understood: the 0 is read and the x stops it.
  EXPECT_EQ(leading_float("0x10"), 0.0f);
}

TEST(PropertyTextTest, LayerRecordTexts) {
  EXPECT_EQ(kite::point_text(math::Point2<int>(10, -20)), "10; -20");
  EXPECT_EQ(kite::point_text(math::Dimensions2<int>(3, 4)), "3; 4");
  EXPECT_EQ(kite::color_text(Kite::Color(1, 2, 3, 4)), "1; 2; 3; 4");
  Kite::Color color(9, 9, 9, 9);
  EXPECT_FALSE(kite::parse_color("1; 2", color));
  EXPECT_EQ(color, Kite::Color(9, 9, 9, 9));
  EXPECT_TRUE(kite::parse_color("300; 2; 3", color));
  EXPECT_EQ(color, Kite::Color(300, 2, 3, 255));  // whole integers
  unsigned values[3] = {};
  // The result is the number of values stored; the last argument caps it, so the 4 in the next
  // text is dropped.
  EXPECT_EQ(kite::parse_unsigned_values("4, 5", values, 3), 2);
  EXPECT_EQ(kite::parse_unsigned_values("1;2;3;4", values, 3), 3);
  EXPECT_EQ(values[2], 3u);
}

TEST(ValueUpdaterTest, AVariableTakesTheConvertedValueAndTheCallbackFollows) {
  bool flag = true;
  int calls = 0;
  auto bool_updater = make_value_updater(&flag, [&] { ++calls; });
  // Only the spelling matters here: "True" with a capital converts to false, and that still counts
  // as a conversion, so the callback runs.
  bool_updater->update("True");
  EXPECT_FALSE(flag);
  EXPECT_EQ(calls, 1);

  math::Point2<int> point(1, 1);
  auto point_updater = make_value_updater(&point, [&] { ++calls; });
  // A surplus number makes the updater refuse the text, and then neither the point nor the call
  // count changes.
  point_updater->update("7; 8; 9");
  EXPECT_EQ(point, math::Point2<int>(1, 1));
  EXPECT_EQ(calls, 1);
  point_updater->update("7; 8");
  EXPECT_EQ(point, math::Point2<int>(7, 8));

  unsigned count = 0;
  // The minus sign is accepted and wraps modulo 2^32, giving 4294967295.
  make_value_updater(&count)->update("-1");
  EXPECT_EQ(count, 4294967295u);
  std::string text;
  make_value_updater(&text)->update("as it is; ");
  EXPECT_EQ(text, "as it is; ");
}

TEST(ValueUpdaterTest, AVariableColourTakesThreeOrFourLowBytes) {
  Kite::Color color(5, 5, 5, 5);
  auto updater = make_value_updater(&color);
  updater->update("1; 2");
  EXPECT_EQ(color, Kite::Color(5, 5, 5, 5));
  // Each channel keeps its low byte: 300 - 256 = 44 and -1 becomes 255. The absent alpha becomes
  // 255.
  updater->update("300; -1; 2");
  EXPECT_EQ(color, Kite::Color(44, 255, 2, 255));
  updater->update("1; 2; 3; 4; 5");
  EXPECT_EQ(color, Kite::Color(44, 255, 2, 255));
  updater->update("1; 2; 3; 4");
  EXPECT_EQ(color, Kite::Color(1, 2, 3, 4));
}

TEST(PropertyValueUpdaterTest, ASetterIsCalledOnlyWithAConvertedValue) {
  std::vector<Kite::Color> colors;
  auto color_updater = make_property_value_updater<const Kite::Color&>([&](const Kite::Color& c) { colors.push_back(c); });
  color_updater->update("256; 0; 0; 128");
  color_updater->update("1; 2");
  // Unlike the variable updater above, the setter version accepts five numbers and uses the first
  // four; the text with two numbers leads to no call.
  color_updater->update("1; 2; 3; 4; 5");
  EXPECT_EQ(colors, (std::vector<Kite::Color>{Kite::Color(0, 0, 0, 128), Kite::Color(1, 2, 3, 4)}));

  std::vector<math::Dimensions2<int>> sizes;
  auto size_updater = make_property_value_updater<const math::Dimensions2<int>&>(
      [&](const math::Dimensions2<int>& d) { sizes.push_back(d); });
  size_updater->update("7; 8; 9");
  size_updater->update("7; 8");
  EXPECT_EQ(sizes, (std::vector<math::Dimensions2<int>>{{7, 8}}));

  float speed = 0;
  make_property_value_updater<float>([&](float value) { speed = value; })->update("abc");
  EXPECT_EQ(speed, 0.0f);
  make_property_value_updater<float>([&](float value) { speed = value; })->update("2.5");
  EXPECT_EQ(speed, 2.5f);
}

}  // namespace
}  // namespace corva::properties
