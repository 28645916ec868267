#pragma once

#include <memory>

#include "gui/screens/BasicScreen.hpp"

namespace corva::tidewell::gui {

// Plays the credits: one full-screen animation, loaded in the background the
// first time the screen ticks while the change-screen waiting screen covers
// it. The screen leaves when the animation has played to its end, or at once
// on a click, the space bar or Escape.
class CreditsScreen : public BasicScreen {
 public:
  // load_at_once starts loading now rather than on the first tick.
  CreditsScreen(ScreenSystem& system, bool load_at_once);
  ~CreditsScreen() override;

  // Releases the animation; showing the screen again loads it anew.
  void on_deactivated() override;
  void calculate() override;
  // The back action: pops the screen while it is on top.
  void on_escape() override;
  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<CreditsScreen> create_credits_screen(ScreenSystem& system, bool load_at_once);

}  // namespace corva::tidewell::gui
