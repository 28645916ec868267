/*
 * A plain pair of sizes compared field by field; no sign is checked, so a negative width or height
 * stays as given.
 */
#pragma once

namespace corva::math {

// A size: width and height.
template <class T>
struct Dimensions2 {
  T width{};
  T height{};

  constexpr Dimensions2() = default;
  constexpr Dimensions2(T width_, T height_) : width(width_), height(height_) {}
};

template <class T>
constexpr bool operator==(const Dimensions2<T>& a, const Dimensions2<T>& b) {
  return a.width == b.width && a.height == b.height;
}

}  // namespace corva::math
