#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class ImageCheckButton;
class Slidebar;
class StringPushButton;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// The options dialog: full screen and custom cursors as check boxes, the
// sound and music volumes as sliders from 0 to 100. Every change takes
// effect and is stored in the user configuration at once, so there is
// nothing to cancel; the sound slider plays a measuring sound whenever it is
// let go. The check boxes and sliders appear once the "Options" resource
// group has loaded, in the first updates. The dialog closes through the
// opener's close handler.
class OptionsScreen : public BasicModalScreen {
 public:
  explicit OptionsScreen(ScreenSystem& system);
  ~OptionsScreen() override;

  // An empty handler makes ok, Enter and Escape do nothing.
  void set_close_handler(std::function<void()> handler);

  void calculate() override;
  void on_draw(Kite::Graphics& g) override;
  // Enter, Escape and the ok button alike run the close handler.
  void on_enter() override;
  void on_escape() override;

  kite::StringPushButton& ok_button() const;
  kite::StringPushButton& credits_button() const;
  // Null until the resource group has loaded.
  kite::ImageCheckButton* full_screen_box() const;
  kite::ImageCheckButton* custom_cursors_box() const;
  kite::Slidebar* sound_slider() const;
  kite::Slidebar* music_slider() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<OptionsScreen> create_options_screen(ScreenSystem& system);

}  // namespace corva::tidewell::gui
