#pragma once

#include <memory>

namespace corva::kite {
class ScreenSystem;
}

namespace corva::tidewell::gui {

// The working copy of the player's five options (full screen, 3-D
// acceleration, custom cursors, sound and music volume) that the options
// dialog edits. Built from the user configuration document, writing the
// keys that are missing there; the volumes reach the engine at once, the
// screen mode and cursors on apply, which also stores all five back into
// the document (the application layer saves it). Volumes are percents,
// always kept within 0 to 100.
class OptionsSettings {
 public:
  explicit OptionsSettings(kite::ScreenSystem& screen_system);
  ~OptionsSettings();
  OptionsSettings(const OptionsSettings&) = delete;
  OptionsSettings& operator=(const OptionsSettings&) = delete;

  bool full_screen() const;
  void set_full_screen(bool full_screen);
  bool custom_cursors() const;
  void set_custom_cursors(bool custom_cursors);
  int sound_volume() const;
  // Sets the engine's sound volume at once.
  void set_sound_volume(int percent);
  int music_volume() const;
  // Sets the engine's music volume at once.
  void set_music_volume(int percent);

  // Switches the screen mode when the full-screen or 3-D flag differs from
  // the document's, switches the cursors, and stores the five values.
  void apply();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
