#pragma once

#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::core {

// One playing instance of an animation, as the game data uses it: decors and
// sprites keep one each and the interface draws them. The animation library's
// render stands behind it; a render whose file did not load has no animation
// and draws nothing.
class AnimationRender {
 public:
  virtual ~AnimationRender() = default;

  virtual bool has_animation() const = 0;
  virtual void set_mirrored(bool mirrored) = 0;
  // The bounding box on the screen at the current time: minimum x and y in
  // left and top, maximum x and y in right and bottom.
  virtual math::Rectangle2<float> out_box() const = 0;

  // The out box with each value truncated toward zero; values outside the int
  // range (or not numbers) are cut to the nearest int (0), never undefined.
  math::Rectangle2<int> truncated_out_box() const;
};

}  // namespace corva::tidewell::core
