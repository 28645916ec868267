/*
 * Advances a clock in calculate and draws the context's animation at that time in on_draw, so the
 * picture moves on while the screen waits to be popped.
 */
#include "gui/screens/ScreenChangeLoadingScreen.hpp"

#include "animation/Animation.hpp"
#include "engine/Color.hpp"
#include "gui/screens/ChangerScreenContext.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

struct ScreenChangeLoadingScreen::Impl {
  // Shared with the context, so the animation stays alive here even if the context goes first.
  std::shared_ptr<kite::a3d::Animation> animation;
  float time = 0.0f;
};

ScreenChangeLoadingScreen::ScreenChangeLoadingScreen(ScreenSystem& system,
                                                     const std::shared_ptr<ChangerScreenContext>& context)
    : BasicScreen(system, "root/change-screen-loading"), impl_(std::make_unique<Impl>()) {
  if (context) impl_->animation = context->animation;
}

ScreenChangeLoadingScreen::~ScreenChangeLoadingScreen() = default;

void ScreenChangeLoadingScreen::calculate() {
  BasicScreen::calculate();
  // Frame time comes in milliseconds and the clock runs in seconds: a 20 ms tick adds 0.02. It
  // advances with or without an animation, so time() works in both cases.
  impl_->time += static_cast<float>(screen_system().frame_time_ms()) / 1000.0f;
}

void ScreenChangeLoadingScreen::on_draw(Kite::Graphics& g) {
  if (!impl_->animation) return;
  impl_->animation->render_at(g, 0.0f, 0.0f, impl_->time, 1.0f, Kite::Color(255, 255, 255, 255), -1);
}

float ScreenChangeLoadingScreen::time() const { return impl_->time; }

std::unique_ptr<ScreenChangeLoadingScreen> create_screen_change_loading_screen(
    ScreenSystem& system, const std::shared_ptr<ChangerScreenContext>& context) {
  return std::make_unique<ScreenChangeLoadingScreen>(system, context);
}

}  // namespace corva::tidewell::gui
