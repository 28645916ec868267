#include "gui/screens/SurveyScreen.hpp"

#include "corva/kite/App.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SharedImage.hpp"
#include "gui/controls/DummyAnyKeyScreenControl.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr float shown_seconds = 10.0f;

}  // namespace

struct SurveyScreen::Impl {
  explicit Impl(SurveyScreen& screen)
      : picture(screen.screen_system().application().AcquireSharedImage("survey", "", nullptr)),
        any_key(screen.control()) {
    any_key.set_on_any_key([&screen] { screen.on_escape(); });
    any_key.set_position({0, 0});
    any_key.set_dimensions(screen.control().dimensions());
  }

  // Destroyed in reverse order: the control first, then the handler and the picture.
  Kite::SharedImageHandle picture;
  std::function<void()> on_close;
  DummyAnyKeyScreenControl any_key;
  float time_left = shown_seconds;
};

SurveyScreen::SurveyScreen(ScreenSystem& system)
    : BasicScreen(system, "root/survey"), impl_(std::make_unique<Impl>(*this)) {}

SurveyScreen::~SurveyScreen() = default;

void SurveyScreen::calculate() {
  BasicScreen::calculate();
  // Counting stops once the time is used up, so the timer fires once even
  // when the clock lands exactly on zero.
  if (impl_->time_left <= 0.0f) return;
  impl_->time_left -= static_cast<float>(screen_system().frame_time_ms()) / 1000.0f;
  if (impl_->time_left <= 0.0f) on_escape();
}

void SurveyScreen::on_escape() {
  if (impl_->on_close) impl_->on_close();
}

void SurveyScreen::on_draw(Kite::Graphics& g) {
  if (Kite::MemoryImage* picture = impl_->picture) g.DrawImage(picture, 0, 0);
}

void SurveyScreen::set_on_close(std::function<void()> handler) { impl_->on_close = std::move(handler); }

std::unique_ptr<SurveyScreen> create_survey_screen(ScreenSystem& system) {
  return std::make_unique<SurveyScreen>(system);
}

}  // namespace corva::tidewell::gui
