#pragma once

#include <limits>
#include <type_traits>
#include <utility>

#include "corva/math/Dimensions2.hpp"
#include "corva/math/Point2.hpp"

namespace corva::math {

namespace rectangle_detail {

// a + b, or a - b when subtracting; for integers held at the ends of T's
// range, since edges and sizes come from files as any value.
template <class T>
constexpr T combined(T a, T b, bool subtracting) {
  if constexpr (std::is_integral_v<T>) {
    T result{};
    if (!(subtracting ? __builtin_sub_overflow(a, b, &result) : __builtin_add_overflow(a, b, &result))) return result;
    return std::cmp_less(b, T{}) == subtracting ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  } else {
    return subtracting ? a - b : a + b;
  }
}

}  // namespace rectangle_detail

// A rectangle whose right and bottom edges are exclusive. Integer edges and
// sizes worked out from others are held at the ends of their range.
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
      : left(position.x),
        top(position.y),
        right(rectangle_detail::combined(position.x, width, false)),
        bottom(rectangle_detail::combined(position.y, height, false)) {}

  constexpr Point2<T> position() const { return {left, top}; }
  constexpr Dimensions2<T> dimensions() const {
    return {rectangle_detail::combined(right, left, true), rectangle_detail::combined(bottom, top, true)};
  }

  // Keeps the top-left corner.
  Rectangle2& set_dimensions(const Dimensions2<T>& size) {
    right = rectangle_detail::combined(left, size.width, false);
    bottom = rectangle_detail::combined(top, size.height, false);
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

// Whether the two share an area: touching edges do not count, and a box of
// no width or height covers nothing.
template <class T>
constexpr bool overlaps(const Rectangle2<T>& a, const Rectangle2<T>& b) {
  const auto empty = [](const Rectangle2<T>& box) { return box.right <= box.left || box.bottom <= box.top; };
  if (empty(a) || empty(b)) return false;
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The area the two share; 0 when they share none.
template <class T>
constexpr double overlap_area(const Rectangle2<T>& a, const Rectangle2<T>& b) {
  const auto shared = [](T low_a, T high_a, T low_b, T high_b) {
    return static_cast<double>(high_a < high_b ? high_a : high_b) - static_cast<double>(low_a > low_b ? low_a : low_b);
  };
  const double width = shared(a.left, a.right, b.left, b.right);
  const double height = shared(a.top, a.bottom, b.top, b.bottom);
  return width > 0 && height > 0 ? width * height : 0;
}

// Whether the inner one lies wholly in the outer one.
template <class T>
constexpr bool lies_within(const Rectangle2<T>& inner, const Rectangle2<T>& outer) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The size of a float box given by its minimum and maximum corners.
constexpr Dimensions2<float> box_size(const Rectangle2<float>& box) {
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace corva::math
