#pragma once

#include <memory>
#include <string>

#include "core/SpriteDescriptor.hpp"
#include "gui/desktop/view_creator_callbacks.hpp"

namespace corva::tidewell::core {
class SpritesDescriptor;
}

namespace corva::tidewell::gui {

// Makes a SpriteRenderer for every sprite of a sprites list that has an
// animation (or a runtime name, under which the game gives it one later),
// and hands out the renderers and the sprites' obstacles. It makes them
// again whenever the list reads its sprite count (each load, each edit of
// the count), for as long as the creator lives.
class SpritesViewCreator {
 public:
  explicit SpritesViewCreator(std::shared_ptr<core::SpritesDescriptor> descriptor);
  // A new list over the holder of that name in that property manager; the
  // parameters replace their placeholders in the sprites' file names.
  SpritesViewCreator(const std::string& manager_id, const std::string& holder_name,
                     const core::SpriteSubstitutions& parameters);
  ~SpritesViewCreator();
  SpritesViewCreator(const SpritesViewCreator&) = delete;
  SpritesViewCreator& operator=(const SpritesViewCreator&) = delete;

  void set_renderer_callback(RendererCallback callback);
  void set_obstacle_callback(ObstacleCallback callback);

  // Loads the list, which makes the views at least once.
  void create();
  const std::shared_ptr<core::SpritesDescriptor>& descriptor() const;

 private:
  struct Impl;
  // Shared only so that the list's change callback can tell once the
  // creator is gone: the list may outlive it (the session keeps a beach's).
  std::shared_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
