/*
 * Draws a toggle button by choosing one animation from a list indexed by visual state. Input
 * handlers call the plain button's handler first, then pick an unchecked look, which is shifted to
 * its checked twin when the value is set. The chosen animation is cached as the current one and
 * drawn while the button is enabled. All states share one clock, so changing state does not
 * restart the time passed to the animation.
 */
#include "gui/controls/Animation3dCheckButton.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "animation/Animation.hpp"
#include "corva/Exception.hpp"
#include "engine/Color.hpp"

namespace corva::tidewell::gui {

namespace {

// Each material keeps its own draw mode.
constexpr std::int32_t material_draw_mode = -1;

using State = Animation3dCheckButton::State;

// The state of the given look, for the button's value.
State state_for(bool checked, State unchecked_state) {
  // The checked states follow the unchecked ones in the same order, 4 apart: normal_active (1)
  // becomes checked_active (5). The look passed in must therefore be one of the first four.
  return static_cast<State>(unchecked_state + (checked ? State::checked_normal : State::normal_normal));
}

}  // namespace

std::string name_of(Animation3dCheckButton::State state) {
  // The order must match the State enum, whose values index this array.
  static const std::array<const char*, 8> names = {"normal-normal",   "normal-active",  "normal-selected",
                                                   "normal-disabled", "checked-normal", "checked-active",
                                                   "checked-selected", "checked-disabled"};
  // A negative state becomes a very large unsigned number, so the single upper-bound test below
  // rejects it too.
  const auto index = static_cast<unsigned>(state);
  if (index >= names.size()) {
    raise_runtime_error(CORVA_HERE, ("Attempt to take non-existent check button name by its id: '" +
                                     std::to_string(static_cast<int>(state)) + "'")
                                        .c_str());
  }
  return names[index];
}

struct Animation3dCheckButton::Impl {
  float time = 0.0F;
  std::vector<std::shared_ptr<kite::a3d::Animation>> state_animations;  // by State
  std::shared_ptr<kite::a3d::Animation> current;  // drawn while enabled
  bool checked = false;
  std::function<void(bool)> on_checked_changed;
  math::Vector2<int> animation_offset;

  // Null for a state beyond the list as well as for an empty entry, so states without an animation
  // are allowed.
  std::shared_ptr<kite::a3d::Animation> animation_of(State state) const {
    const auto index = static_cast<std::size_t>(state);
    return index < state_animations.size() ? state_animations[index] : nullptr;
  }
  // Caches the pointer: an animation replaced later in the list appears only at the next show,
  // apart from the normal state's.
  void show(State unchecked_state) { current = animation_of(state_for(checked, unchecked_state)); }
};

Animation3dCheckButton::Animation3dCheckButton(kite::Control& parent)
    : BasicButton(parent, ""), impl_(std::make_unique<Impl>()) {}

Animation3dCheckButton::~Animation3dCheckButton() = default;

void Animation3dCheckButton::set_state_animation(unsigned state, std::shared_ptr<kite::a3d::Animation> animation) {
  auto& animations = impl_->state_animations;
  if (state >= animations.size()) animations.resize(static_cast<std::size_t>(state) + 1);
  // Copied before the next line moves the pointer away.
  if (state == State::normal_normal) impl_->current = animation;
  animations[state] = std::move(animation);
}

void Animation3dCheckButton::set_checked(bool checked) {
  // Also ends the recursion when a handler sets the same value again.
  if (checked == impl_->checked) return;
  impl_->checked = checked;
  // The value and the look are updated before the handler runs, so it sees the button in its new
  // state.
  impl_->show(is_activated() ? State::normal_active : State::normal_normal);
  if (impl_->on_checked_changed) impl_->on_checked_changed(checked);
}

bool Animation3dCheckButton::is_checked() const { return impl_->checked; }

void Animation3dCheckButton::set_on_checked_changed(std::function<void(bool)> handler) {
  impl_->on_checked_changed = std::move(handler);
}

void Animation3dCheckButton::advance_time(float dt) { impl_->time += dt; }

void Animation3dCheckButton::set_animation_offset(const math::Vector2<int>& offset) {
  impl_->animation_offset = offset;
}

float Animation3dCheckButton::time() const { return impl_->time; }

std::shared_ptr<kite::a3d::Animation> Animation3dCheckButton::drawn_animation() const {
  // Disabling leaves the cached animation alone, so enabling the button again brings back the look
  // last chosen.
  if (is_enabled()) return impl_->current;
  return impl_->animation_of(state_for(impl_->checked, State::normal_disabled));
}

void Animation3dCheckButton::on_draw(Kite::Graphics& g) {
  const auto animation = drawn_animation();
  if (!animation) return;
  animation->render_at(g, static_cast<float>(impl_->animation_offset.x), static_cast<float>(impl_->animation_offset.y),
                       impl_->time, 1.0F, Kite::Color(255, 255, 255, 255), material_draw_mode);
}

void Animation3dCheckButton::on_pressed() {
  BasicButton::on_pressed();
  impl_->show(State::normal_selected);
}

void Animation3dCheckButton::on_released() {
  BasicButton::on_released();
  if (is_activated()) {
    // The toggled value always differs from the old one, so set_checked never returns early here
    // and the selected look is replaced.
    set_checked(!impl_->checked);
  } else {
    impl_->show(State::normal_normal);
  }
}

void Animation3dCheckButton::on_activated() {
  BasicButton::on_activated();
  // Covers a press that left the button and came back before release: it looks selected again.
  impl_->show(is_pressed() ? State::normal_selected : State::normal_active);
}

void Animation3dCheckButton::on_deactivated() {
  BasicButton::on_deactivated();
  // Applies even while the press is still held; releasing then does not toggle.
  impl_->show(State::normal_normal);
}

}  // namespace corva::tidewell::gui
