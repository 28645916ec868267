#pragma once

#include <string>

#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"
#include "engine/Color.hpp"

namespace corva::kite {

// Two decimal integers joined by a semicolon and a blank, x (width) first: "10; 20".
std::string point_text(const math::Point2<int>& point);
std::string point_text(const math::Vector2<int>& vector);
std::string point_text(const math::Dimensions2<int>& dimensions);
// Red, green, blue and alpha joined the same way.
std::string color_text(const Kite::Color& color);

// Width and height from the first two integers of the text; fewer leave the
// dimensions as they are and answer false.
bool parse_dimensions(const std::string& text, math::Dimensions2<int>& dimensions);
// Red, green and blue from the first three integers as they are, alpha from
// the fourth or 255; fewer than three leave the colour and answer false.
bool parse_color(const std::string& text, Kite::Color& color);
// Up to `count` unsigned integers, each followed by one separator; answers how
// many were read.
int parse_unsigned_values(const std::string& text, unsigned* values, int count);

}  // namespace corva::kite
