/*
 * Wraps an engine render around the animation that load_ returns and hands it out as an
 * AnimationRender; an empty animation is passed on as it is.
 */
#include "core/SkinAnimationLoader.hpp"

#include "animation/AnimationRender.hpp"
#include "core/A3dAnimationRender.hpp"

namespace corva::tidewell::core {

std::shared_ptr<AnimationRender> SkinAnimationLoader::load_render(const std::string& path) {
  auto render = std::make_shared<kite::a3d::AnimationRender>();
  render->set_animation(load_(path, true));
  return std::make_shared<A3dAnimationRender>(std::move(render));
}

}  // namespace corva::tidewell::core
