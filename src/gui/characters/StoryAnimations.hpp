#pragma once

#include <memory>
#include <string>

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

// The ".a3d" animations of the story scenes, loaded in the background by
// file path so that the story screen shows them without a pause. Requests
// wait in line while a load runs and are loaded one after another, so a
// path asked for is always loaded in the end. A file that cannot be loaded
// counts as loaded, with an empty animation. One process-wide instance; every
// call on the game thread.
class StoryAnimations {
 public:
  // Installs a new instance; a previous one is destroyed afterwards.
  static void create();
  // Takes the instance out and destroys it (waiting for a running load).
  static void destroy();
  // Null before create and after destroy.
  static StoryAnimations* instance();

  ~StoryAnimations();
  StoryAnimations(const StoryAnimations&) = delete;
  StoryAnimations& operator=(const StoryAnimations&) = delete;

  // Nothing for an empty path or one already loaded or being loaded.
  void load(const std::string& path);
  // Completes a finished load and starts the next waiting one.
  void update(float dt);

  bool is_loaded(const std::string& path) const;
  bool is_loading(const std::string& path) const;
  // Empty while not loaded, or when the file could not be loaded.
  std::shared_ptr<kite::a3d::Animation> animation(const std::string& path) const;
  void unload(const std::string& path);

 private:
  StoryAnimations();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
