#pragma once

#include <string>
#include <utility>
#include <vector>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::core {

// Readers of the number pairs that level and perk settings keep as property
// texts ("0; 0", "2.5; 4.5").

// Reads floating numbers from the start of the text, each followed by one
// separator character (any one; blanks before it are skipped), until no
// number can be read: "0; 0" and "1.5,2" give two numbers each.
void parse_float_list(const std::string& text, std::vector<float>& values);
// The first two numbers of the list; with fewer, answers false and leaves
// the pair as it is.
bool parse_float_pair(const std::string& text, float (&pair)[2]);
// The pair parse_float_pair reads; (0, 0) for a text without two numbers.
std::pair<float, float> float_pair_from_text(const std::string& text);
// The point of two integers ("5; 5"); (0, 0) for a text without two.
math::Point2<int> point_from_text(const std::string& text);

}  // namespace corva::tidewell::core
