#pragma once

#include <cstddef>
#include <vector>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::kite {

// One frame of an image animation: where its pixels lie in the image, and
// where that rectangle goes inside the frame box.
struct AnimationFrame {
  math::Point2<int> offset;
  math::Rectangle2<int> rectangle;
};

// The frame table of an image animation, as the animation spot plays it.
class AnimationData {
 public:
  virtual ~AnimationData();
  virtual std::size_t frames_count() const = 0;
  // The frame box: (width, height).
  virtual const math::Point2<int>& frame_size() const = 0;
  // An index at or beyond the count gives an all-zero frame.
  virtual const AnimationFrame& frame(std::size_t index) const = 0;
};

// The fields and queries the two kinds of table share.
class AnimationFrameTable : public AnimationData {
 public:
  std::size_t frames_count() const override { return frames_.size(); }
  const math::Point2<int>& frame_size() const override { return frame_size_; }
  const AnimationFrame& frame(std::size_t index) const override;

 protected:
  std::vector<AnimationFrame> frames_;
  math::Point2<int> frame_size_;
};

}  // namespace corva::kite
