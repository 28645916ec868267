/*
 * Asks the properties skin for the animation under the language data path, and under the common
 * data path only when that gives nothing.
 */
#include "gui/characters/AnimationLoaderByPath.hpp"

#include "animation/Animation.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"

namespace corva::tidewell::gui {

AnimationLoaderByPath::AnimationLoaderByPath(bool keep_out_of_cache) : keep_out_of_cache_(keep_out_of_cache) {}

std::shared_ptr<kite::a3d::Animation> AnimationLoaderByPath::load(const std::string& name) {
  kite::Skin* skin = kite::properties_skin();
  // With no skin the caller gets null, the same answer as for an animation not found.
  if (skin == nullptr) return nullptr;
  if (auto animation = skin->get_a3d_animation(core::lang_data_path(name), keep_out_of_cache_)) return animation;
  return skin->get_a3d_animation(core::data_path(name), keep_out_of_cache_);
}

}  // namespace corva::tidewell::gui
