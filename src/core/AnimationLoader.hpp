#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

class AnimationRender;

// Loads an animation by name for the game data: the skin's animation loader
// of the application layer, with caching turned off, so every decor and sprite
// gets an animation of its own that the skin does not keep.
class AnimationLoader {
 public:
  virtual ~AnimationLoader() = default;

  // A new render, not mirrored, at time 0, given the animation of the file;
  // when the file cannot be loaded the render has no animation. Never empty.
  virtual std::shared_ptr<AnimationRender> load_render(const std::string& path) = 0;
};

// The process-wide loader. Until the application installs one, every render
// comes without animation and with an empty box.
AnimationLoader& animation_loader();
// Installs the loader; an empty pointer goes back to the one without animations.
void set_animation_loader(std::shared_ptr<AnimationLoader> loader);

}  // namespace corva::tidewell::core
