/*
 * Converts points, vectors, sizes and colours to the semicolon-separated text of properties and
 * reads sizes, colours and unsigned lists back. Writing goes through pair_text() and reading
 * through int_list(), so the format is settled in one place for each direction.
 */
#include "corva/kite/kite_property_text.hpp"

#include <algorithm>
#include <vector>

#include "corva/kite/properties/property_text.hpp"

namespace corva::kite {

namespace {

std::string pair_text(int first, int second) { return std::to_string(first) + "; " + std::to_string(second); }

std::vector<int> int_list(const std::string& text) {
  std::vector<int> values;
  // The parser's answer is not used; callers judge by how many numbers arrived.
  properties::parse_int_list(text, values);
  return values;
}

}  // namespace

std::string point_text(const math::Point2<int>& point) { return pair_text(point.x, point.y); }

std::string point_text(const math::Vector2<int>& vector) { return pair_text(vector.x, vector.y); }

std::string point_text(const math::Dimensions2<int>& dimensions) {
  return pair_text(dimensions.width, dimensions.height);
}

std::string color_text(const Kite::Color& color) {
  // Two pairs make four numbers: opaque red becomes "255; 0; 0; 255".
  return pair_text(color.red, color.green) + "; " + pair_text(color.blue, color.alpha);
}

bool parse_dimensions(const std::string& text, math::Dimensions2<int>& dimensions) {
  const std::vector<int> values = int_list(text);
  // Surplus numbers are ignored, so "10; 20; 30" gives 10 by 20.
  if (values.size() < 2) {
    return false;
  }
  dimensions = math::Dimensions2<int>(values[0], values[1]);
  return true;
}

bool parse_color(const std::string& text, Kite::Color& color) {
  const std::vector<int> values = int_list(text);
  if (values.size() < 3) {
    return false;
  }
  color = Kite::Color(values[0], values[1], values[2], values.size() > 3 ? values[3] : 255);
  return true;
}

int parse_unsigned_values(const std::string& text, unsigned* values, int count) {
  const std::vector<int> read = int_list(text);
  const int taken = std::min(count, static_cast<int>(read.size()));
  for (int i = 0; i < taken; ++i) {
    // A negative number wraps: -1 becomes the largest unsigned value.
    values[i] = static_cast<unsigned>(read[i]);
  }
  return taken;
}

}  // namespace corva::kite
