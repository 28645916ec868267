/*
 * Passes each tick and each draw to the hosted effect, doing nothing while there is none, and
 * answers true to every event so nothing reaches controls beneath.
 */
#include "corva/kite/screens/ScreenEffectControl.hpp"

#include "corva/kite/screens/ScreenEffect.hpp"

namespace corva::kite {

EventCatch ScreenEffectControl::do_catch_event(events::Event&) { return true; }
EventProcessed ScreenEffectControl::do_process_event(events::Event&) { return true; }

void ScreenEffectControl::on_update(float dt) {
  if (effect_ != nullptr) effect_->update(dt);
}

void ScreenEffectControl::on_draw(Kite::Graphics& g) {
  if (effect_ != nullptr) effect_->draw(g);
}

}  // namespace corva::kite
