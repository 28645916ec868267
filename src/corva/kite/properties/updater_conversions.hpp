#pragma once

// The conversions the two updater families share; included by their sources only.

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "corva/kite/properties/property_text.hpp"
#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"
#include "engine/Color.hpp"

namespace corva::properties::conversions {

template <class T>
std::optional<T> from_text(const std::string& text);

template <>
inline std::optional<std::string> from_text<std::string>(const std::string& text) {
  return text;
}
template <>
inline std::optional<int> from_text<int>(const std::string& text) {
  return leading_int(text);
}
template <>
inline std::optional<unsigned> from_text<unsigned>(const std::string& text) {
  return static_cast<unsigned>(leading_int(text));
}
template <>
inline std::optional<float> from_text<float>(const std::string& text) {
  return leading_float(text);
}
template <>
inline std::optional<bool> from_text<bool>(const std::string& text) {
  return is_true_text(text);
}

// Points, vectors and dimensions take exactly two integers.
template <class Pair>
std::optional<Pair> pair_from_text(const std::string& text) {
  std::vector<int> values;
  parse_int_list(text, values);
  if (values.size() != 2) {
    return std::nullopt;
  }
  return Pair(values[0], values[1]);
}
template <>
inline std::optional<math::Point2<int>> from_text<math::Point2<int>>(const std::string& text) {
  return pair_from_text<math::Point2<int>>(text);
}
template <>
inline std::optional<math::Vector2<int>> from_text<math::Vector2<int>>(const std::string& text) {
  return pair_from_text<math::Vector2<int>>(text);
}
template <>
inline std::optional<math::Dimensions2<int>> from_text<math::Dimensions2<int>>(const std::string& text) {
  return pair_from_text<math::Dimensions2<int>>(text);
}

// Red, green and blue from the first three integers and alpha from the fourth
// (255 without one), each cut to its low byte; nothing for fewer than three
// integers or more than `most`.
inline std::optional<Kite::Color> byte_color(const std::string& text, std::size_t most) {
  std::vector<int> values;
  parse_int_list(text, values);
  if (values.size() < 3 || values.size() > most) {
    return std::nullopt;
  }
  auto byte = [](int value) { return value & 0xFF; };
  return Kite::Color(byte(values[0]), byte(values[1]), byte(values[2]), values.size() > 3 ? byte(values[3]) : 255);
}

// The value of a text for an updater of T; colours take at most
// `most_colour_integers` integers.
template <class T>
std::optional<T> converted(const std::string& text, std::size_t most_colour_integers) {
  if constexpr (std::is_same_v<T, Kite::Color>) {
    return byte_color(text, most_colour_integers);
  } else {
    return from_text<T>(text);
  }
}

}  // namespace corva::properties::conversions
