#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicRadioButton.hpp"

namespace corva::tidewell::gui {

// A radio button (a tab) drawn from a picture chosen by its checked and
// visual state, and a caption rendered in a font, colour and scale that
// follow the same states. Pictures and styles are read through the given
// property manager, so that they can differ per language. Main thread only.
class ImageTextRadioButton : public kite::BasicRadioButton {
 public:
  ImageTextRadioButton(kite::Control& parent, const std::string& skin_path, const std::string& manager_id);
  ~ImageTextRadioButton() override;

  void on_draw(Kite::Graphics& g) override;
  void on_pressed() override;
  void on_released() override;
  void on_activated() override;
  void on_deactivated() override;
  // A disabled tab shows its "disabled" pictures at once.
  void on_enabled_changed() override;
  void on_checked() override;
  void on_unchecked() override;

  // The name of the state the pictures were last built for ("normal",
  // "normal-active", "selected" or "disabled").
  std::string visual_state_name() const;
  // The pictures drawn now; null when none loaded (no picture file, no font).
  Kite::Image* button_image() const;
  Kite::Image* caption() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
