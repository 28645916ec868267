/*
 * Draws a button with the animation stored for its current state, all states sharing one clock.
 * Setting an animation records its box at time 0 and lays it out at once, and a resize lays out
 * every entry again, so drawing only reads the stored place and scale. The clock moves only
 * through advance_time, and it can go back to zero when the button is pressed, released, activated
 * or deactivated.
 */
#include "gui/controls/CustomAnimation3dButton.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "animation/Animation.hpp"
#include "engine/Color.hpp"
#include "gui/controls/box_fit.hpp"

namespace corva::tidewell::gui {

namespace {

// Each material keeps its own draw mode.
constexpr std::int32_t material_draw_mode = -1;

}  // namespace

struct CustomAnimation3dButton::Impl {
  std::vector<StateAnimation> states;  // by button state
  float time = 0.0F;
  bool reset_time_on_state_change = false;
  bool no_upscale = false;
};

// The cap applies to the fit alone, so a scale_factor above 1 still enlarges the result.
// Subtracting the scaled origin cancels the box's own offset: with scale 1, origin_x -10 and a box
// 50 wide in a button 100 wide, x is 10 + 25 = 35, and the box's left edge lands at 25.
void CustomAnimation3dButton::StateAnimation::layout(int width, int height, bool no_upscale) {
  if (!animation) return;
  const auto box = animation->dimensions(0.0F);
  const float box_width = box.right - box.left;
  const float box_height = box.bottom - box.top;
  float fit = fit_factor(width, height, box_width, box_height);
  if (no_upscale && fit > 1.0F) fit = 1.0F;
  scale = scale_factor * fit;
  x = -origin_x * scale + (static_cast<float>(width) - box_width * scale) * 0.5F;
  y = -origin_y * scale + (static_cast<float>(height) - box_height * scale) * 0.5F;
}

CustomAnimation3dButton::CustomAnimation3dButton() : impl_(std::make_unique<Impl>()) {}

CustomAnimation3dButton::CustomAnimation3dButton(kite::Control& parent)
    : BasicButton(parent, ""), impl_(std::make_unique<Impl>()) {}

CustomAnimation3dButton::~CustomAnimation3dButton() = default;

void CustomAnimation3dButton::set_state_animation(unsigned state, std::shared_ptr<kite::a3d::Animation> animation,
                                                  float scale_factor, float alpha) {
  auto& states = impl_->states;
  // Setting state 3 in an empty list makes four entries, of which 0 to 2 draw nothing. Growing may
  // move the entries, so a pointer got earlier from state_animation must not be kept across this
  // call.
  if (state >= states.size()) states.resize(static_cast<std::size_t>(state) + 1);
  auto& entry = states[state];
  entry = StateAnimation{};
  if (!animation) return;
  // The box is read before the move below, which leaves the argument empty.
  const auto box = animation->dimensions(0.0F);
  entry.animation = std::move(animation);
  entry.alpha = alpha;
  entry.scale_factor = scale_factor;
  entry.origin_x = box.left;
  entry.origin_y = box.top;
  const auto size = dimensions();
  entry.layout(size.width, size.height, impl_->no_upscale);
}

void CustomAnimation3dButton::advance_time(float dt) { impl_->time += dt; }

void CustomAnimation3dButton::reset_time() { impl_->time = 0.0F; }

void CustomAnimation3dButton::set_reset_time_on_state_change(bool reset) {
  impl_->reset_time_on_state_change = reset;
}

void CustomAnimation3dButton::disable_upscale() { impl_->no_upscale = true; }

float CustomAnimation3dButton::time() const { return impl_->time; }

const CustomAnimation3dButton::StateAnimation* CustomAnimation3dButton::state_animation(unsigned state) const {
  return state < impl_->states.size() ? &impl_->states[state] : nullptr;
}

void CustomAnimation3dButton::on_draw(Kite::Graphics& g) {
  const auto* entry = state_animation(static_cast<unsigned>(state_index()));
  if (entry == nullptr || !entry->animation) return;
  // Turns 0 to 1 into 0 to 255, dropping the fraction: 0.5 gives 127.
  const auto alpha = static_cast<int>(entry->alpha * 255.0F);
  entry->animation->render_at(g, entry->x, entry->y, impl_->time, entry->scale, Kite::Color(255, 255, 255, alpha),
                              material_draw_mode);
}

void CustomAnimation3dButton::on_resized() {
  BasicButton::on_resized();
  const auto size = dimensions();
  for (auto& entry : impl_->states) entry.layout(size.width, size.height, impl_->no_upscale);
}

void CustomAnimation3dButton::on_pressed() {
  BasicButton::on_pressed();
  state_changed();
}

void CustomAnimation3dButton::on_released() {
  BasicButton::on_released();
  state_changed();
}

void CustomAnimation3dButton::on_activated() {
  BasicButton::on_activated();
  state_changed();
}

void CustomAnimation3dButton::on_deactivated() {
  BasicButton::on_deactivated();
  state_changed();
}

// The callers do not compare the old state with the new one, so each of the four events restarts
// the clock when the flag is set. With the flag off, the next state's animation continues from the
// shared time.
void CustomAnimation3dButton::state_changed() {
  if (impl_->reset_time_on_state_change) impl_->time = 0.0F;
}

}  // namespace corva::tidewell::gui
