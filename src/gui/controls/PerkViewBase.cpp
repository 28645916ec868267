/*
 * Catches select presses and reports one to the refused handler when it hits a closed purchase
 * button, asking the derived view for its buttons and whether the perk is full.
 */
#include "gui/controls/PerkViewBase.hpp"

#include <utility>

#include "corva/kite/screens/events.hpp"

namespace corva::tidewell::gui {

PerkViewBase::PerkViewBase(core::Session& session, const core::PerkSettings& perk_settings)
    : session_(session), perk_settings_(perk_settings) {}

PerkViewBase::~PerkViewBase() = default;

void PerkViewBase::set_on_refused(std::function<void()> handler) { on_refused_ = std::move(handler); }

kite::EventCatch PerkViewBase::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr;
}

// A closed button takes no events itself: the view, behind it, hears the press.
kite::EventProcessed PerkViewBase::do_process_event(kite::events::Event& event) {
  auto* press = dynamic_cast<kite::SelectPressEvent*>(&event);
  // A press that another control has already processed is left alone, so one click is not answered
  // twice.
  if (press == nullptr || press->processed_by() != nullptr || !on_refused_ || is_full()) return false;
  for (kite::Control* button : purchase_buttons()) {
    // Open buttons are passed over, since they take their clicks themselves, and so are hidden
    // ones.
    if (button->is_enabled() || !button->is_visible() || !button->hit_test(press->position())) continue;
    on_refused_();
    return true;
  }
  return false;
}

}  // namespace corva::tidewell::gui
