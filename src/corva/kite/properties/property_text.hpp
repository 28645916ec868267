#pragma once

#include <string>
#include <vector>

#include "corva/math/Point2.hpp"

namespace corva::properties {

// The text forms of property values, shared by every holder and updater.

// Reads integers from the start of the text, each followed by one separator
// character (any non-blank one; blanks before it are skipped), until no
// integer can be read: "1; 2", "1;2" and "1,2" all give 1 and 2.
void parse_int_list(const std::string& text, std::vector<int>& values);
// The first two integers of the list; fewer leave the point as it is and
// answer false.
bool parse_point2(const std::string& text, math::Point2<int>& point);
// The point parse_point2 reads; (0, 0) for a text without two integers.
math::Point2<int> to_point2(const std::string& text);

// The leading decimal integer (blanks skipped), 0 when there is none; values
// beyond the int range are clamped.
int leading_int(const std::string& text);
// The leading decimal floating number, 0 when there is none.
float leading_float(const std::string& text);
// The standard stream form of a float: six significant digits, the shorter of
// fixed and exponent notation, no trailing zeros ("0.5", "238", "0.02").
std::string float_text(float value);
std::string bool_text(bool value);
// Only the exact text "true" is true.
bool is_true_text(const std::string& text);

}  // namespace corva::properties
