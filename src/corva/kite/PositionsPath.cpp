/*
 * Builds, edits and stores a list of integer points. Loading collects the non-zero pixels in scan
 * order, sorts them only when their colours differ, then drops the colours. Rotation and scaling
 * share one route: each point becomes a float offset from a centre, is mapped, and is rounded back
 * to integers. Mirroring works from the stored image size instead. The writer and reader use the
 * same field order, and the reader checks the count against the data left before it takes any
 * points.
 */
#include "corva/kite/PositionsPath.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite {

namespace {

using Point = PositionsPath::Point;

constexpr std::int32_t count_follows = -2;

// The image as plain 32-bit pixels: a memory image's own, so that a clear
// pixel with colour bits still counts; any other image drawn onto a cleared
// copy of its size.
std::vector<PositionsPath::PixelPoint> pixels_of(Kite::Image& image, bool& several_colours) {
  Kite::MemoryImage copy;
  auto* memory = dynamic_cast<Kite::MemoryImage*>(&image);
  if (memory == nullptr) {
    copy.Create(image.GetWidth(), image.GetHeight());
    Kite::Graphics graphics(&copy);
    graphics.DrawImage(&image, 0, 0);
    memory = &copy;
  }
  const std::uint32_t* bits = memory->GetBits();
  const std::int32_t width = memory->GetWidth(), height = memory->GetHeight();
  std::vector<PositionsPath::PixelPoint> found;
  several_colours = false;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t colour = bits[static_cast<std::size_t>(y) * width + x];
      if (colour == 0) continue;
      // Comparing with the last point found is enough: if there is a second colour, two neighbours
      // in the list must differ somewhere.
      if (!found.empty() && found.back().colour != colour) several_colours = true;
      found.push_back({colour, Point(x, y)});
    }
  return found;
}

// Coordinates come from files as any int: what they give beyond the int
// range is held at its ends.
Point rounded(float centre_x, float centre_y, float x, float y) {
  // With centre 10 and offset 2.6 the sum is 13.1, and the coordinate becomes 13.
  return Point(Kite::TruncateToInt(centre_x + x + 0.5f), Kite::TruncateToInt(centre_y + y + 0.5f));
}

// The first and last coordinates swap: with size 10, 0 becomes 9 and 3 becomes 6. The 64-bit
// subtraction cannot overflow, and a double holds its result exactly.
std::int32_t mirrored(std::int32_t size, std::int32_t coordinate) {
  return Kite::TruncateToInt(static_cast<double>(std::int64_t{size} - coordinate - 1));
}

// Origin 5 and size 10 accept 5 to 15. The sum is 64-bit because it can pass the int range; a
// negative size accepts nothing.
bool within(std::int32_t origin, std::int32_t size, std::int32_t value) {
  return origin <= value && value <= std::int64_t{origin} + size;
}

}  // namespace

struct PositionsPath::Impl {
  std::vector<Point> points;
  std::int32_t width = 0;
  std::int32_t height = 0;

  // Moves every point by the function of its offset from the centre.
  template <class Map>
  void map_about(const Point& centre, Map map) {
    const float cx = static_cast<float>(centre.x), cy = static_cast<float>(centre.y);
    for (Point& p : points) {
      const float vx = static_cast<float>(p.x) - cx, vy = static_cast<float>(p.y) - cy;
      const auto [x, y] = map(vx, vy);
      p = rounded(cx, cy, x, y);
    }
  }
};

PositionsPath::PositionsPath() : impl_(std::make_unique<Impl>()) {}

PositionsPath::PositionsPath(Kite::Image* image, const OrderingRule& rule) : PositionsPath() { load(image, rule); }

PositionsPath::PositionsPath(const PositionsPath& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

PositionsPath& PositionsPath::operator=(const PositionsPath& other) {
  *impl_ = *other.impl_;
  return *this;
}

PositionsPath::~PositionsPath() = default;

void PositionsPath::load(Kite::Image* image, const OrderingRule& rule) {
  impl_->points.clear();
  if (image == nullptr) return;
  impl_->width = image->GetWidth();
  impl_->height = image->GetHeight();
  bool several_colours = false;
  std::vector<PixelPoint> found = pixels_of(*image, several_colours);
  // The stable sort keeps scan order among pixels the rule ranks equal. With a single colour the
  // rule is not called, even one given by the caller.
  if (several_colours) std::stable_sort(found.begin(), found.end(), rule);
  impl_->points.reserve(found.size());
  for (const PixelPoint& pixel : found) impl_->points.push_back(pixel.position);
}

std::int32_t PositionsPath::size() const { return static_cast<std::int32_t>(impl_->points.size()); }
bool PositionsPath::empty() const { return impl_->points.empty(); }
std::int32_t PositionsPath::width() const { return impl_->width; }
std::int32_t PositionsPath::height() const { return impl_->height; }

// The reference points into the list, so adding points or clearing can leave it dangling.
const Point& PositionsPath::position(std::int32_t index) const {
  if (index < 0 || index >= size())
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent positions-path's position");
  return impl_->points[static_cast<std::size_t>(index)];
}

void PositionsPath::push_back(const Point& point) { impl_->points.push_back(point); }
void PositionsPath::push_front(const Point& point) { impl_->points.insert(impl_->points.begin(), point); }
// The source must not be part of this path's own list, since the insertion may move it.
void PositionsPath::append(const Point* points, std::size_t count) {
  impl_->points.insert(impl_->points.end(), points, points + count);
}
void PositionsPath::clear() { impl_->points.clear(); }

void PositionsPath::translate(const Point& offset) {
  for (Point& p : impl_->points) p = Point(Kite::SaturatingAdd(p.x, offset.x), Kite::SaturatingAdd(p.y, offset.y));
}

// The angle is in radians and turns x towards y: a quarter turn takes offset (10, 0) to (0, 10).
void PositionsPath::rotate(float angle, const Point& centre) {
  const float c = std::cos(angle), s = std::sin(angle);
  impl_->map_about(centre, [c, s](float x, float y) { return std::pair{x * c - y * s, y * c + x * s}; });
}

void PositionsPath::scale(float factor_x, float factor_y, const Point& centre) {
  impl_->map_about(centre, [=](float x, float y) { return std::pair{x * factor_x, y * factor_y}; });
}

// The width comes from the image or stream, not from the points; at width 0, x becomes -x - 1.
void PositionsPath::mirror_horizontally() {
  for (Point& p : impl_->points) p.x = mirrored(impl_->width, p.x);
}

void PositionsPath::mirror_vertically() {
  for (Point& p : impl_->points) p.y = mirrored(impl_->height, p.y);
}

// True for an empty path, which has no point outside.
bool PositionsPath::is_inside(const Point& origin, const Point& size) const {
  return std::all_of(impl_->points.begin(), impl_->points.end(), [&](const Point& p) {
    return within(origin.x, size.x, p.x) && within(origin.y, size.y, p.y);
  });
}

void write_positions_path(io::OStream& stream, const PositionsPath& path) {
  stream.write_int32(0);
  stream.write_int32(path.impl_->width);
  stream.write_int32(path.impl_->height);
  stream.write_int32(path.size());
  for (const Point& p : path.impl_->points) {
    stream.write_int32(p.x);
    stream.write_int32(p.y);
  }
}

void read_positions_path(io::IStream& stream, PositionsPath& path) {
  std::vector<Point>& points = path.impl_->points;
  points.clear();
  std::int32_t reserved = 0, count = 0;
  // The size is read straight into the path, so it can stay changed when a later read fails and
  // leaves no points.
  if (!io::read_int32(stream, reserved) || !io::read_int32(stream, path.impl_->width) ||
      !io::read_int32(stream, path.impl_->height) || !io::read_int32(stream, count))
    return;
  if (count == count_follows && !io::read_int32(stream, count)) return;
  constexpr std::uint64_t point_bytes = 8;
  // The sign is tested before the cast, which would turn a negative count into a huge one; a
  // second -2 is refused here too. A count of 3 needs 24 bytes.
  if (count < 0 || !stream.fits_remaining(static_cast<std::uint64_t>(count) * point_bytes)) {
    stream.reject("positions path: " + std::to_string(count) + " points do not fit the data");
    return;
  }
  // A stream that cannot tell its length grows the list as points arrive.
  constexpr std::size_t reserved_at_most = 65536;
  points.reserve(std::min(static_cast<std::size_t>(count), reserved_at_most));
  for (std::int32_t i = 0; i < count; ++i) {
    Point p;
    if (!io::read_int32(stream, p.x) || !io::read_int32(stream, p.y)) {
      // A list cut short is dropped whole, not kept in part.
      points.clear();
      return;
    }
    points.push_back(p);
  }
}

}  // namespace corva::kite
