#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/AnimationLoader.hpp"

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::core {

// The game data's loader over the skin's animation loading: each render gets
// the animation that the skin's load_a3d_animation(path, true) gives, so the
// skin does not keep it.
class SkinAnimationLoader : public AnimationLoader {
 public:
  // The skin's load_a3d_animation (path, no-cache flag); empty when the file
  // cannot be loaded.
  using LoadA3dAnimation = std::function<std::shared_ptr<kite::a3d::Animation>(const std::string&, bool)>;

  explicit SkinAnimationLoader(LoadA3dAnimation load) : load_(std::move(load)) {}

  std::shared_ptr<AnimationRender> load_render(const std::string& path) override;

 private:
  LoadA3dAnimation load_;
};

}  // namespace corva::tidewell::core
