#pragma once

#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"

namespace corva::math {

// A rectangle whose right and bottom edges are exclusive.
template <class T>
struct Rectangle2 {
  T left{};
  T top{};
  T right{};
  T bottom{};

  constexpr Rectangle2() = default;
  constexpr Rectangle2(T left_, T top_, T right_, T bottom_) : left(left_), top(top_), right(right_), bottom(bottom_) {}
  constexpr Rectangle2(const Point2<T>& position, const Dimensions2<T>& size)
      : Rectangle2(position, size.width, size.height) {}
  constexpr Rectangle2(const Point2<T>& position, T width, T height)
      : left(position.x), top(position.y), right(position.x + width), bottom(position.y + height) {}

  constexpr Point2<T> position() const { return {left, top}; }
  constexpr Dimensions2<T> dimensions() const { return {right - left, bottom - top}; }

  // Keeps the top-left corner.
  Rectangle2& set_dimensions(const Dimensions2<T>& size) {
    right = left + size.width;
    bottom = top + size.height;
    return *this;
  }

  constexpr bool contains(const Point2<T>& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

  // Grows the rectangle as far as needed to take in p (p may lie on its
  // right or bottom edge afterwards).
  constexpr Rectangle2& extend(const Point2<T>& p) {
    if (p.x < left) left = p.x;
    if (p.y < top) top = p.y;
    if (p.x > right) right = p.x;
    if (p.y > bottom) bottom = p.y;
    return *this;
  }
};

template <class T>
constexpr bool operator==(const Rectangle2<T>& a, const Rectangle2<T>& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The size of a float box given by its minimum and maximum corners.
constexpr Dimensions2<float> box_size(const Rectangle2<float>& box) {
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace corva::math
