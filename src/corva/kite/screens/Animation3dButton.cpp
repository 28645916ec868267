/*
 * Keeps one animation per state index and a single clock for them. on_draw looks up the current
 * state's animation and renders it at the clock's time; advance moves the clock, and a state
 * change sets it back to 0 only when that was asked for.
 */
#include "corva/kite/screens/Animation3dButton.hpp"

#include "animation/Animation.hpp"
#include "engine/Color.hpp"

namespace corva::kite {

namespace {
// Each material keeps its own draw mode.
constexpr std::int32_t material_draw_mode = -1;
}  // namespace

Animation3dButton::Animation3dButton() = default;

Animation3dButton::Animation3dButton(Control& parent) : StateChangeButton(parent, "") {}

Animation3dButton::~Animation3dButton() = default;

void Animation3dButton::on_draw(Kite::Graphics& g) {
  if (auto animation = current_animation()) {
    animation->render_at(g, 0.0F, 0.0F, clock_, 1.0F, Kite::Color(255, 255, 255, 255), material_draw_mode);
  }
}

void Animation3dButton::set_state_animation(int index, std::shared_ptr<a3d::Animation> animation) {
  if (index < 0) return;
  const auto slot = static_cast<std::size_t>(index);
  // Setting index 3 on an empty list makes four slots, the first three empty.
  if (slot >= animations_.size()) animations_.resize(slot + 1);
  animations_[slot] = std::move(animation);
}

void Animation3dButton::set_reset_time_on_state_change(bool reset) { reset_on_state_change_ = reset; }

void Animation3dButton::advance(float seconds) { clock_ += seconds; }

std::shared_ptr<a3d::Animation> Animation3dButton::current_animation() const {
  // A negative index becomes huge in the cast, so it fails the range test like one past the end.
  const auto state = static_cast<std::size_t>(state_index());
  return state < animations_.size() ? animations_[state] : nullptr;
}

void Animation3dButton::on_state_changed(ButtonChange) {
  if (reset_on_state_change_) clock_ = 0.0F;
}

}  // namespace corva::kite
