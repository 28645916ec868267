#pragma once

#include <memory>

#include "animation/Controller.hpp"
#include "animation/TextureAnimation.hpp"

namespace corva::kite::a3d {

// Shows, in its map, the frame that its texture animation gives at the local
// time. Its time range is the animation's.
class TextureAnimationController : public g::Controller {
 public:
  void update(float time) override;
  // Its owner must be a Map, and every frame the animation can show one of
  // the map's frames (when it has frames).
  std::string problem_with(const g::ControlledObj& owner) const override;

  const std::shared_ptr<TextureAnimation>& animation() const { return animation_; }
  // Takes the animation and its time range.
  void set_animation(std::shared_ptr<TextureAnimation> animation);

  // Controller record, then the animation as a counted reference.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 private:
  std::shared_ptr<TextureAnimation> animation_;
};

}  // namespace corva::kite::a3d
