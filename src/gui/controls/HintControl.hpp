#pragma once

#include <functional>
#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::gui {

class CustomAnimation3dButton;

// The hint button of a search level: an animated button over a background,
// a progress picture that fills from the bottom while the hint recharges and
// a light shown while the hint is ready. A press on the ready button calls
// the hint handler and starts the recharge (the button is disabled
// meanwhile); when the recharge time has passed the button is enabled again
// and the recharged handler is called. It only times the recharge: what a
// hint does is its owner's. Pictures and button under the skin path given
// ("/background-image", "/progress-image", "/light-image", "/hint-button").
// Presses on its area never reach the scene below. Main thread only.
class HintControl : public kite::BasicStatic {
 public:
  HintControl(kite::Control& parent, const std::string& skin_path);
  ~HintControl() override;

  // Also fills the progress: the hint is shown ready. A time of 0 or less
  // (or not a number) recharges at the next update.
  void set_recharge_time(float seconds);
  void set_on_hint(std::function<void()> handler);
  void set_on_recharged(std::function<void()> handler);
  // Recharges and advances the button's animation.
  void update(float dt);

  bool is_charged() const;
  bool is_recharging() const;
  float recharge_time() const;
  float recharge_elapsed() const;
  // The share of the progress picture shown, 0 to 1.
  float progress() const;
  CustomAnimation3dButton& button() const;

  bool is_layout_editable() override { return true; }
  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
