#pragma once

#include <cstdint>
#include <memory>

namespace Kite {
class Image;
}

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

// A character's animation loaded in the background, complete before it is
// handed to a controller, which turns it into a spot of its sprites.
struct SubjectAnimationData {
  virtual ~SubjectAnimationData() = default;
};

// An image sequence: a sprite sheet whose frame layout the skin keeps.
struct SubjectAnimationImageData : SubjectAnimationData {
  std::shared_ptr<Kite::Image> image;
  bool mirrored = false;
};

// An ".a3d" animation.
struct SubjectAnimation3dData : SubjectAnimationData {
  std::shared_ptr<kite::a3d::Animation> animation;
  bool mirrored = false;
};

struct SubjectAnimation {
  static constexpr std::int32_t image_kind = 0;
  static constexpr std::int32_t animation3d_kind = 1;

  // image_kind with SubjectAnimationImageData, animation3d_kind with
  // SubjectAnimation3dData.
  std::int32_t kind = image_kind;
  std::shared_ptr<SubjectAnimationData> data;
};

}  // namespace corva::tidewell::gui
