#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::kite {
class ScreenSystem;
}

namespace corva::tidewell::gui {

// The mouse cursor of a search level: a transparent control over the scene
// that shows the engine's custom cursor, drawn as the animation named by
// set_cursor ("hand-normal", "hand-take" or the id of the item the player
// holds), while the pointer moves over the scene, and the standard pointer
// while another control takes the moves. Its skin node gives its place and,
// under "/cursors/<name>", the "path" of each cursor's animation. Main thread
// only.
class ItemCursorControl : public kite::BasicStatic {
 public:
  static constexpr int standard_cursor = 0;
  static constexpr int custom_cursor = 12;

  // Built without a parent; the desktop adds it on top of its children.
  ItemCursorControl(const std::string& skin_path, kite::ScreenSystem& screen_system);
  // Clears the custom cursor's image.
  ~ItemCursorControl() override;

  // Loads the named cursor's animation (from the language data folder, else
  // the data folder) and makes it the custom cursor's image. The same name
  // again loads nothing; a name without an animation changes nothing and is
  // tried again next time.
  void set_cursor(const std::string& name);
  // The name of the animation in use; empty before the first that loaded.
  const std::string& cursor_name() const;

  // The application shows the custom cursor.
  void activate();
  void deactivate() {}
  // The application shows the standard pointer.
  void reset_cursor();

  // Cursor moves only.
  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  // Switches between the two cursors; never consumes the move.
  kite::EventProcessed do_process_event(kite::events::Event& event) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
