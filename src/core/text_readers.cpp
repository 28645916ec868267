/*
 * Parses numbers out of property texts. The float readers build on one another, from list to pair
 * to returned pair, while point_from_text leaves its text to the property library.
 */
#include "core/text_readers.hpp"

#include <locale>
#include <sstream>

#include "corva/kite/properties/property_text.hpp"

namespace corva::tidewell::core {

void parse_float_list(const std::string& text, std::vector<float>& values) {
  values.clear();
  std::istringstream in(text);
  // The classic locale keeps "." as the decimal point whatever the global locale is.
  in.imbue(std::locale::classic());
  float value = 0;
  char separator = 0;
  while (in >> value) {
    values.push_back(value);
    if (!(in >> separator)) {
      break;
    }
  }
}

bool parse_float_pair(const std::string& text, float (&pair)[2]) {
  std::vector<float> values;
  parse_float_list(text, values);
  if (values.size() < 2) {
    return false;
  }
  pair[0] = values[0];
  pair[1] = values[1];
  return true;
}

std::pair<float, float> float_pair_from_text(const std::string& text) {
  // These zeros are the fallback, as a failed parse leaves the pair untouched.
  float pair[2] = {0, 0};
  parse_float_pair(text, pair);
  return {pair[0], pair[1]};
}

math::Point2<int> point_from_text(const std::string& text) { return properties::to_point2(text); }

}  // namespace corva::tidewell::core
