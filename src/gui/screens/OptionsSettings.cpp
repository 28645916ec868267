/*
 * Holds a working copy of the options between the configuration document and the engine.
 * Construction reads the document and fills its gaps, the setters change the copy, and apply()
 * compares copy and document to decide on a mode switch before writing the copy back. The document
 * thus doubles as the record of the last applied screen mode, so the comparison must come before
 * the writes.
 */
#include "gui/screens/OptionsSettings.hpp"

#include <algorithm>
#include <string>

#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/sound/sound_loader.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string full_screen_key = "screen/@full_screen";
const std::string acceleration_3d_key = "screen/@acceleration_3d";
const std::string custom_cursors_key = "screen/@custom_cursors";
const std::string sound_volume_key = "sound/@volume";
const std::string music_volume_key = "music/@volume";

// The user file is outside input: a volume beyond the percent range would
// reach the mixer and the sliders as it stands.
int clamped_volume(int percent) { return std::clamp(percent, 0, 100); }

// A missing key is written first and then read back like any other: a missing sound volume stores
// 50 and returns 50. The T{} is not the option's default.
template <typename T>
T read_setting(const std::string& key, const T& value_when_missing) {
  kite::ConfigDocument& document = kite::user_config();
  if (!document.has(key)) document.set(key, value_when_missing);
  return document.get(key, T{});
}

}  // namespace

struct OptionsSettings::Impl {
  // Spelled out: clang 14 (the fuzz build) does not make aggregates from parentheses.
  explicit Impl(kite::ScreenSystem& system) : screen_system(system) {}

  kite::ScreenSystem& screen_system;
  // Read in the order of the keys; the missing ones are written as they go.
  bool full_screen = read_setting(full_screen_key, false);
  // No setter changes this one; apply() hands it on and stores it as it was read.
  bool acceleration_3d = read_setting(acceleration_3d_key, true);
  bool custom_cursors = read_setting(custom_cursors_key, true);
  // Clamps only the copy: a stored 140 becomes 100 here, while the document keeps 140 until
  // apply().
  int sound_volume = clamped_volume(read_setting(sound_volume_key, 50));
  int music_volume = clamped_volume(read_setting(music_volume_key, 50));
};

OptionsSettings::OptionsSettings(kite::ScreenSystem& screen_system) : impl_(std::make_unique<Impl>(screen_system)) {
  kite::set_sound_volume(impl_->sound_volume);
  kite::set_music_volume(impl_->music_volume);
}

OptionsSettings::~OptionsSettings() = default;

bool OptionsSettings::full_screen() const { return impl_->full_screen; }
void OptionsSettings::set_full_screen(bool full_screen) { impl_->full_screen = full_screen; }
bool OptionsSettings::custom_cursors() const { return impl_->custom_cursors; }
void OptionsSettings::set_custom_cursors(bool custom_cursors) { impl_->custom_cursors = custom_cursors; }
int OptionsSettings::sound_volume() const { return impl_->sound_volume; }
int OptionsSettings::music_volume() const { return impl_->music_volume; }

void OptionsSettings::set_sound_volume(int percent) {
  impl_->sound_volume = clamped_volume(percent);
  kite::set_sound_volume(impl_->sound_volume);
}

void OptionsSettings::set_music_volume(int percent) {
  impl_->music_volume = clamped_volume(percent);
  kite::set_music_volume(impl_->music_volume);
}

void OptionsSettings::apply() {
  kite::ConfigDocument& document = kite::user_config();
  // With false stored and true in the copy, the mode changes; after the writes below both are
  // true, so later calls for a volume alone do not switch again.
  const bool mode_changed = document.get(full_screen_key, false) != impl_->full_screen ||
                            document.get(acceleration_3d_key, false) != impl_->acceleration_3d;
  // The first argument is the windowed flag, hence the negation.
  if (mode_changed) impl_->screen_system.set_screen_mode(!impl_->full_screen, impl_->acceleration_3d);
  impl_->screen_system.set_custom_cursors(impl_->custom_cursors);
  document.set(full_screen_key, impl_->full_screen);
  document.set(acceleration_3d_key, impl_->acceleration_3d);
  document.set(custom_cursors_key, impl_->custom_cursors);
  document.set(sound_volume_key, impl_->sound_volume);
  document.set(music_volume_key, impl_->music_volume);
}

}  // namespace corva::tidewell::gui
