/*
 * Converts property values between text and integers, integer lists, points, floats and booleans.
 * The integer readers share one scanner that works on a position in the text; the list reader
 * stops at a number outside the int range, while the single reader clamps it. Unreadable numbers
 * give 0 instead of an error.
 */
#include "corva/kite/properties/property_text.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

namespace corva::properties {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void skip_blanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && is_blank(text[pos])) {
    ++pos;
  }
}

// Reads blanks, an optional sign and decimal digits at `pos`, as a stream's
// integer extraction does. The magnitude saturates far beyond 32 bits, so a
// caller can tell an out-of-range number by its value.
bool read_integer(std::string_view text, std::size_t& pos, long long& value) {
  std::size_t at = pos;
  skip_blanks(text, at);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at >= text.size() || !is_digit(text[at])) {
    return false;
  }
  constexpr long long saturation = 1LL << 40;
  long long magnitude = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) {
    // Capping at 2^40 on each digit keeps the next multiplication by ten well inside long long,
    // however many digits follow.
    magnitude = std::min(saturation, magnitude * 10 + (text[at] - '0'));
  }
  pos = at;
  value = negative ? -magnitude : magnitude;
  return true;
}

bool fits_int(long long value) { return value >= INT_MIN && value <= INT_MAX; }

}  // namespace

void parse_int_list(const std::string& text, std::vector<int>& values) {
  values.clear();
  std::size_t pos = 0;
  long long value = 0;
  // A number out of range ends the list: "5,99999999999" gives only 5.
  while (read_integer(text, pos, value) && fits_int(value)) {
    values.push_back(static_cast<int>(value));
    skip_blanks(text, pos);
    if (pos >= text.size()) {
      break;
    }
    // Blanks alone do not separate: in "1 23" the 2 is taken as the separator, which leaves 1 and
    // 3.
    ++pos;  // the separator, whatever it is
  }
}

// Integers after the second are ignored, unlike in the updaters' pair conversion, which needs
// exactly two.
bool parse_point2(const std::string& text, math::Point2<int>& point) {
  std::vector<int> values;
  parse_int_list(text, values);
  if (values.size() < 2) {
    return false;
  }
  point = math::Point2<int>(values[0], values[1]);
  return true;
}

math::Point2<int> to_point2(const std::string& text) {
  math::Point2<int> point(0, 0);
  parse_point2(text, point);
  return point;
}

int leading_int(const std::string& text) {
  std::size_t pos = 0;
  long long value = 0;
  if (!read_integer(text, pos, value)) {
    return 0;
  }
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float leading_float(const std::string& text) {
  std::size_t pos = 0;
  skip_blanks(text, pos);
  // std::from_chars does not accept a leading plus sign.
  if (pos < text.size() && text[pos] == '+') {
    ++pos;
  }
  const std::string_view rest = std::string_view(text).substr(pos);
  // Only decimal forms: no "inf", "nan" or hexadecimal numbers.
  const std::size_t mantissa = !rest.empty() && rest[0] == '-' ? 1 : 0;
  const bool decimal = mantissa < rest.size() &&
                       (is_digit(rest[mantissa]) ||
                        (rest[mantissa] == '.' && mantissa + 1 < rest.size() && is_digit(rest[mantissa + 1])));
  float value = 0;
  // Text after the number is ignored, so "12abc" gives 12, while a value beyond float's range,
  // such as "1e99", gives 0.
  if (!decimal || std::from_chars(rest.data(), rest.data() + rest.size(), value).ec != std::errc()) {
    return 0;
  }
  return value;
}

std::string float_text(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  // std::to_chars writes no terminating null, so the end pointer sets the length. 1234567 becomes
  // "1.23457e+06".
  return std::string(buffer, result.ptr);
}

std::string bool_text(bool value) { return value ? "true" : "false"; }

bool is_true_text(const std::string& text) { return text == "true"; }

}  // namespace corva::properties
