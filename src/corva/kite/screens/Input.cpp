/*
 * Stores the last cursor position and one byte per key code for the event code to query; setting a
 * code outside the array is ignored, and reading one answers false.
 */
#include "corva/kite/screens/Input.hpp"

namespace corva::kite {

Input::Input() : state_(new State) {}
Input::~Input() = default;

math::Point2<int> Input::cursor() const { return state_->cursor; }
void Input::set_cursor(const math::Point2<int>& cursor) { state_->cursor = cursor; }

bool Input::is_key_down(int key) const {
  return key >= 0 && key < static_cast<int>(state_->keys.size()) && state_->keys[key] == 1;
}

void Input::set_key(int key, bool down) {
  if (key >= 0 && key < static_cast<int>(state_->keys.size())) state_->keys[key] = down ? 1 : 0;
}

}  // namespace corva::kite
