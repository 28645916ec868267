#pragma once

#include <memory>
#include <vector>

#include "corva/math/Point2.hpp"
#include "corva/math/Vector2.hpp"

namespace Kite {
class MemoryImage;
}

namespace corva::tidewell::gui {

// The outer outlines of a picture's opaque blobs: one clockwise polyline of
// pixel positions per 8-connected blob of pixels whose alpha passes the
// level's threshold (alpha >= min((level + 1) * 100, 255)), found from the
// blob's first pixel in row order. Holes give no outline. A picture cut into
// cells is traced over its first cell. The picture is read once, when
// constructed, and not kept.
class ImageContours {
 public:
  using Points = std::vector<math::Point2<int>>;

  ImageContours(Kite::MemoryImage& image, float level);
  ~ImageContours();
  ImageContours(const ImageContours&) = delete;
  ImageContours& operator=(const ImageContours&) = delete;

  int count() const;
  // The contour's points in tracing order; an index at or past count() is a
  // caller error, as for length and point_at.
  const Points& points(int contour) const;
  // The sum of the steps between consecutive points, the closing step back
  // to the first point not counted.
  float length(int contour) const;
  // The point at that distance along the contour from its first point; the
  // last point past the length.
  math::Vector2<float> point_at(int contour, float distance) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corva::tidewell::gui
