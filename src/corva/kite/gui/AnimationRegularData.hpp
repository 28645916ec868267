#pragma once

#include "corva/kite/gui/AnimationData.hpp"

namespace Kite {
class Image;
}  // namespace Kite

namespace corva::kite {

// The frame table of a uniform cel grid: equal cels running down each column
// first, each drawn at offset (0, 0).
class AnimationRegularData : public AnimationFrameTable {
 public:
  // The image's size and its cel grid (columns, rows).
  explicit AnimationRegularData(const Kite::Image& image);
  // total: (width, height); grid: (columns, rows).
  AnimationRegularData(const math::Point2<int>& total, const math::Point2<int>& grid);

  // A grid without columns or rows gives no frames and an empty frame box.
  void build_grid(const math::Point2<int>& total, const math::Point2<int>& grid);
};

}  // namespace corva::kite
