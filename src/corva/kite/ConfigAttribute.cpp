/*
 * Converts a configuration attribute between its text and int, float or bool. Assignments replace
 * the text. The number reads check the whole text against a small grammar and also parse it with
 * from_chars; unless both accept it to the last character, a domain error is raised. None of this
 * depends on the locale.
 */
#include "corva/kite/ConfigAttribute.hpp"

#include <charconv>

#include "corva/Exception.hpp"

namespace corva::kite {

namespace {

// The locations under which conversion failures are reported.
constexpr SourceLocation int_location{"..\\src\\corva\\kite\\ConfigAttribute", 49,
                                      "corva::kite::ConfigAttribute::operator int"};
constexpr SourceLocation float_location{"..\\src\\corva\\kite\\ConfigAttribute", 73,
                                        "corva::kite::ConfigAttribute::operator float"};

// Unlike std::isdigit, this is defined for negative char values, which windows-1251 letters have
// where char is signed.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; answers how many there were.
std::size_t skip_digits(const std::string& text, std::size_t& position) {
  const std::size_t start = position;
  while (position < text.size() && is_digit(text[position])) ++position;
  return position - start;
}

void skip_sign(const std::string& text, std::size_t& position) {
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
}

// An optional sign and at least one digit, nothing else.
bool is_integer(const std::string& text) {
  std::size_t position = 0;
  skip_sign(text, position);
  // The order matters: skip_digits moves position before it is compared. "-12" ends at 3, its
  // size, and passes; "-" has no digits, and "12 " stops one short.
  return skip_digits(text, position) > 0 && position == text.size();
}

// Sign, digits with an optional point and fraction (at least one digit in
// all), and an optional exponent with at least one digit.
bool is_decimal_number(const std::string& text) {
  std::size_t position = 0;
  skip_sign(text, position);
  std::size_t digits = skip_digits(text, position);
  if (position < text.size() && text[position] == '.') {
    ++position;
    digits += skip_digits(text, position);
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass but "." does not.
  if (digits == 0) return false;
  if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
    ++position;
    skip_sign(text, position);
    if (skip_digits(text, position) == 0) return false;
  }
  return position == text.size();
}

// from_chars takes no leading "+".
const char* number_start(const std::string& text) { return text.data() + (!text.empty() && text[0] == '+' ? 1 : 0); }

}  // namespace

ConfigAttribute& ConfigAttribute::operator=(const std::string& text) {
  text_ = text;
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(int value) {
  text_ = std::to_string(value);
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  text_.assign(buffer, result.ptr);
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(bool value) {
  text_ = value ? "true" : "false";
  return *this;
}

ConfigAttribute::operator int() const {
  int value = 0;
  const char* end = text_.data() + text_.size();
  const auto result = std::from_chars(number_start(text_), end, value);
  // Each test catches something of its own: the grammar refuses "+-5", which from_chars would take
  // once the plus is skipped, and the error code refuses "3000000000", which is well formed but
  // too large for a 32-bit int.
  if (!is_integer(text_) || result.ec != std::errc() || result.ptr != end)
    raise_domain_error(int_location, "Cannot convert value to Int");
  return value;
}

ConfigAttribute::operator float() const {
  float value = 0;
  const char* end = text_.data() + text_.size();
  const auto result = std::from_chars(number_start(text_), end, value);
  // from_chars alone would accept "inf" and "nan"; the grammar keeps them out. "1e99" fits the
  // grammar but fails as out of range.
  if (!is_decimal_number(text_) || result.ec != std::errc() || result.ptr != end)
    raise_domain_error(float_location, "Cannot convert value to float");
  return value;
}

}  // namespace corva::kite
