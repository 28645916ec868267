#include "engine/Rect.hpp"

#include <algorithm>

namespace Kite {

namespace {

// Edges are computed in Wide so that x + width cannot overflow; the result's
// extent never exceeds either input's, so it fits the rectangle again.
template <typename Wide, typename R>
R intersect(const R& a, const R& b) {
  const Wide left = std::max<Wide>(a.x, b.x);
  const Wide top = std::max<Wide>(a.y, b.y);
  const Wide right = std::min(Wide(a.x) + a.width, Wide(b.x) + b.width);
  const Wide bottom = std::min(Wide(a.y) + a.height, Wide(b.y) + b.height);
  if (right - left < 0 || bottom - top < 0) return R();
  return R(left, top, right - left, bottom - top);
}

}  // namespace

Rect Rect::Intersection(const Rect& other) const { return intersect<std::int64_t>(*this, other); }

Rect Rect::Union(const Rect& other) const {
  if (width <= 0 || height <= 0) return other;
  if (other.width <= 0 || other.height <= 0) return *this;
  const int left = std::min(x, other.x), top = std::min(y, other.y);
  return {left, top, std::max(x + width, other.x + other.width) - left,
          std::max(y + height, other.y + other.height) - top};
}

DRect DRect::Intersection(const DRect& other) const { return intersect<double>(*this, other); }

}  // namespace Kite
