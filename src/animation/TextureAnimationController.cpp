/*
 * Turns the local time into a frame index through a texture animation, which other controllers may
 * share, and sets that frame on the owning map.
 */
#include "animation/TextureAnimationController.hpp"

#include "animation/Map.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::kite::a3d {

void TextureAnimationController::update(float time) {
  if (!enabled() || !animation_) return;
  // The unchecked cast relies on problem_with having confirmed that the owner is a Map.
  static_cast<Map*>(owner())->set_frame(animation_->frame_at(local_time(time)));
}

std::string TextureAnimationController::problem_with(const g::ControlledObj& owner) const {
  const Map* map = dynamic_cast<const Map*>(&owner);
  if (!map) return owner_problem<Map>(owner);
  if (!animation_) return "it has no texture animation";
  const std::int32_t highest = animation_->highest_frame();
  // For a map with 4 frames, a highest frame of 3 passes, while 4 or -1 is refused. A map without
  // frames accepts any.
  if (!map->frames.empty() && (highest < 0 || static_cast<std::size_t>(highest) >= map->frames.size()))
    return "its texture animation shows frame " + std::to_string(highest) + " of a map with " +
           std::to_string(map->frames.size()) + " frames";
  return {};
}

void TextureAnimationController::set_animation(std::shared_ptr<TextureAnimation> animation) {
  animation_ = std::move(animation);
  // A null animation leaves the previous range in place.
  if (animation_) set_range(animation_->start_time(), animation_->end_time());
}

void TextureAnimationController::save(io::OStream& stream) const {
  Controller::save(stream);
  stream << animation_;
}

void TextureAnimationController::load(io::IStream& stream) {
  Controller::load(stream);
  std::shared_ptr<TextureAnimation> animation;
  stream >> animation;
  set_animation(std::move(animation));
}

}  // namespace corva::kite::a3d
