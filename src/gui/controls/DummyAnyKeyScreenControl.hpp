#pragma once

#include <functional>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::gui {

// An invisible control that lets a screen go on when the player clicks
// anywhere or presses the space bar: a left press is swallowed, the release
// (or space) calls the installed function. Other keys go on unconsumed.
class DummyAnyKeyScreenControl : public kite::Control {
 public:
  // Becomes a child of the parent.
  explicit DummyAnyKeyScreenControl(kite::Control& parent);
  ~DummyAnyKeyScreenControl() override;

  // An empty function still consumes the clicks and the space bar.
  void set_on_any_key(std::function<void()> on_any_key);

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;

 private:
  std::function<void()> on_any_key_;
};

}  // namespace corva::tidewell::gui
