#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace Kite {
class Image;
}

namespace corva::tidewell::gui {

// One task of a mission as the mission views show it: a background, an icon,
// a count that blinks when it changes and, once the task is done, a complete
// icon that swells and shrinks once and ends in a particle burst. The slot
// becomes a child of its parent; its layout is read under the skin path P,
// the shared pictures under "root/task-slot-control". Main thread only.
class MissionTaskSlotControl : public kite::BasicStatic {
 public:
  MissionTaskSlotControl(kite::Control& parent, const std::string& skin_path);
  ~MissionTaskSlotControl() override;

  // The icon takes the image's size.
  void set_icon(std::shared_ptr<Kite::Image> image);
  // A changed text blinks.
  void set_text(const std::wstring& text);
  void hide_background();
  // Once only: hides the text, starts the pulse of the complete icon and
  // plays the cue "mission-task-complete"; later calls change nothing.
  void set_complete();

  bool is_complete() const;
  bool is_pulsing() const;
  float pulse_scale() const;
  const std::wstring& text() const;
  bool has_particles() const;

  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;
  void on_moved() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
