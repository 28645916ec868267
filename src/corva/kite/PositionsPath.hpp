#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "corva/math/Point2.hpp"

namespace Kite {
class Image;
}

namespace corva::io {
class IStream;
class OStream;
}  // namespace corva::io

namespace corva::kite {

// An ordered list of integer points, usually read from an image: every pixel
// that is not fully zero becomes a point. A path drawn in one colour runs in
// scan order (rows from the top, left to right); one drawn in several colours
// runs in the order of an ordering rule, by default from the smallest ARGB
// value to the largest, pixels of one colour in scan order.
class PositionsPath {
 public:
  using Point = math::Point2<std::int32_t>;

  // A pixel found while the path is built from an image.
  struct PixelPoint {
    std::uint32_t colour = 0;
    Point position;
  };
  using OrderingRule = std::function<bool(const PixelPoint&, const PixelPoint&)>;
  static bool compare_colours(const PixelPoint& a, const PixelPoint& b) { return a.colour < b.colour; }

  PositionsPath();
  explicit PositionsPath(Kite::Image* image, const OrderingRule& rule = compare_colours);
  PositionsPath(const PositionsPath& other);
  PositionsPath& operator=(const PositionsPath& other);
  ~PositionsPath();

  // Rebuilds the path from the image (none: an empty path).
  void load(Kite::Image* image, const OrderingRule& rule = compare_colours);

  std::int32_t size() const;
  bool empty() const;
  // Raises a runtime error for an index that is not a point of the path.
  const Point& position(std::int32_t index) const;
  // The size of the image the path came from (0 by 0 when none).
  std::int32_t width() const;
  std::int32_t height() const;

  void push_back(const Point& point);
  void push_front(const Point& point);
  void append(const Point* points, std::size_t count);
  // Removes the points; the image size stays.
  void clear();
  // The moves below hold what they give at the ends of the int range.
  void translate(const Point& offset);
  // About the centre, each coordinate rounded half up.
  void rotate(float angle, const Point& centre);
  void scale(float factor_x, float factor_y, const Point& centre);
  void mirror_horizontally();
  void mirror_vertically();
  // Every point within origin .. origin + size, both ends included.
  bool is_inside(const Point& origin, const Point& size) const;

 private:
  friend void write_positions_path(io::OStream& stream, const PositionsPath& path);
  friend void read_positions_path(io::IStream& stream, PositionsPath& path);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// 0, width, height, count, then count pairs (x, y); all int32.
void write_positions_path(io::OStream& stream, const PositionsPath& path);
// A count of -2 is followed by the count itself. A stream that fails or holds
// an impossible count leaves the path empty.
void read_positions_path(io::IStream& stream, PositionsPath& path);

}  // namespace corva::kite
