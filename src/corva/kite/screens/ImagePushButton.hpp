#pragma once

#include <array>
#include <string>

#include "corva/kite/screens/PushButtonLook.hpp"

namespace corva::kite {

// A push button that shows one image per state, stretched to the control.
// The images belong to the skin's resources.
class ImagePushButton : public StateChangeButton {
 public:
  ImagePushButton();
  // Takes "<path>/normal", "/active", "/selected" and "/disabled" from the skin.
  ImagePushButton(Control& parent, const std::string& skin_path);

  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;

  // Also shown at once; the other setters show at the next state change.
  void set_normal_image(Kite::Image* image);
  void set_active_image(Kite::Image* image);
  void set_selected_image(Kite::Image* image);
  void set_disabled_image(Kite::Image* image);

  Kite::Image* current_image() const { return current_; }

 protected:
  void on_state_changed(ButtonChange change) override;

 private:

  std::array<Kite::Image*, 4> images_{};  // by state index
  Kite::Image* current_ = nullptr;
};

}  // namespace corva::kite
