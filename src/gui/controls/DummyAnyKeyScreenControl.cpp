/*
 * Runs a stored function when a select is released or the space key is pressed. Other key events
 * are caught as well but returned as not processed.
 */
#include "gui/controls/DummyAnyKeyScreenControl.hpp"

#include "corva/kite/screens/events.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr int space_key = 32;

template <class E>
bool is(kite::events::Event& event) {
  return dynamic_cast<E*>(&event) != nullptr;
}

}  // namespace

DummyAnyKeyScreenControl::DummyAnyKeyScreenControl(kite::Control& parent) { parent.add_child(*this); }

DummyAnyKeyScreenControl::~DummyAnyKeyScreenControl() = default;

void DummyAnyKeyScreenControl::set_on_any_key(std::function<void()> on_any_key) { on_any_key_ = std::move(on_any_key); }

// Wherever the cursor is.
kite::EventCatch DummyAnyKeyScreenControl::do_catch_event(kite::events::Event& event) {
  return is<kite::SelectPressEvent>(event) || is<kite::SelectReleaseEvent>(event) || is<kite::KeyEvent>(event);
}

kite::EventProcessed DummyAnyKeyScreenControl::do_process_event(kite::events::Event& event) {
  // Consumed without acting, so a click runs the function once, at its release.
  if (is<kite::SelectPressEvent>(event)) return true;
  const auto* key = dynamic_cast<kite::KeyPressEvent*>(&event);
  const bool goes_on = is<kite::SelectReleaseEvent>(event) || (key != nullptr && key->key() == space_key);
  if (!goes_on) return false;
  // A copy: the function may close the screen and so destroy this control.
  const std::function<void()> on_any_key = on_any_key_;
  // An unset function is skipped, yet the event still counts as processed. No member may be used
  // after this call.
  if (on_any_key) on_any_key();
  return true;
}

}  // namespace corva::tidewell::gui
