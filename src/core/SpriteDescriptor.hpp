#pragma once

#include <map>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::tidewell::core {

class AnimationRender;

// Placeholder texts of sprite animation file names and what replaces them
// (the building views put a building's animation file for "%building-animation%").
using SpriteSubstitutions = std::map<std::string, std::string>;

// One decorative animated object of a scene, read from its node and bound to
// it: an edit of "animation_file" loads the new animation at once, an edit of
// "position" moves the sprite.
class SpriteDescriptor {
 public:
  // The absolute base position that means "unset".
  static constexpr int unset_coordinate = -2147483647 - 1;

  // Reads the sprite at once; a missing property takes its default.
  SpriteDescriptor(const std::string& manager_id, const std::string& node_path,
                   const SpriteSubstitutions& substitutions);
  ~SpriteDescriptor();
  SpriteDescriptor(const SpriteDescriptor&) = delete;
  SpriteDescriptor& operator=(const SpriteDescriptor&) = delete;

  // The stored position plus the list's offset.
  math::Point2<int> position() const;
  // The absolute base position when it is set, else position().
  math::Point2<int> base_position() const;
  // The render's box as it was when the animation file was last set.
  const math::Rectangle2<int>& bounds() const;
  // The render's current box, each value truncated toward zero; all 0 without
  // render. Never makes a render.
  math::Rectangle2<int> animation_box() const;
  // Empty when there is none.
  std::shared_ptr<AnimationRender> animation() const;
  // The animation file without extension, followed by "-obstacle".
  const std::string& obstacle_file() const;
  const std::string& runtime_name() const;
  bool mirrored() const;
  bool is_static() const;

  // Set when the list was rebuilt without this sprite.
  bool is_removed() const;
  void mark_removed();

  // A render the game gives the sprite (found by its runtime name).
  void set_animation(std::shared_ptr<AnimationRender> render);
  void release_animation();
  void set_offset(const math::Point2<int>& offset);
  // Whether the visual editor may pick the sprite (never, while it is static);
  // a sprite starts not editable.
  void set_editable(bool editable);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
