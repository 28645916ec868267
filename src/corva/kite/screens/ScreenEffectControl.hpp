#pragma once

#include "corva/kite/screens/Control.hpp"

namespace corva::kite {

class ScreenEffect;

// The full-screen control that hosts a running screen effect: it updates and
// draws the effect, and catches and consumes every event, so that the
// controls beneath find each event processed while the effect runs.
class ScreenEffectControl : public Control {
 public:
  explicit ScreenEffectControl(ScreenEffect* effect = nullptr) : effect_(effect) {}

  EventCatch do_catch_event(events::Event& event) override;
  EventProcessed do_process_event(events::Event& event) override;
  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;

  ScreenEffect* effect() const { return effect_; }
  void set_effect(ScreenEffect* effect) { effect_ = effect; }

 private:
  ScreenEffect* effect_;  // not owned
};

}  // namespace corva::kite
