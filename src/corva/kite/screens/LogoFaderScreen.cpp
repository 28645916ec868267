/*
 * Shows a queue of logos one after another, each fading in, staying and fading out over a
 * background image. calculate moves the timer and the front logo one step on; on_draw draws that
 * logo and then changes the stage if the timer has run out. The drawn flag ties the two together,
 * so that a step waits for the draw of the step before. The finished callback runs when the queue
 * runs empty, whether by itself or by a skip.
 */
#include "corva/kite/screens/LogoFaderScreen.hpp"

#include <deque>

#include "corva/kite/screens/A3DLogoFaderObject.hpp"
#include "corva/kite/screens/ImageLogoFaderObject.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

namespace {

enum Stage : int { not_running = 0, fading_in = 1, shown = 2, fading_out = 3 };

// Lies over the whole screen and runs the skip on any click or key press,
// leaving the event to the others.
class CancelControl : public Control {
 public:
  CancelControl(Control& parent, std::function<void()> skip)
      : Control(parent, "", "lang_property_manager_id"), skip_(std::move(skip)) {}

  EventCatch do_catch_event(events::Event& event) override {
    return dynamic_cast<SelectPressEvent*>(&event) != nullptr || dynamic_cast<KeyPressEvent*>(&event) != nullptr;
  }
  EventProcessed do_process_event(events::Event&) override {
    skip_();
    return false;
  }

 private:
  std::function<void()> skip_;
};

}  // namespace

struct LogoFaderScreen::Impl {
  Impl(LogoFaderScreen& screen, Control& root) : cancel(root, [&screen] { screen.skip(); }) {}

  // The fade factor of the shown logo at this moment of its stage.
  float factor() const {
    float f = 1.0F;
    // The timer counts down from fade_time: with 2 seconds and 1.5 left, fading in gives 0.25 and
    // fading out 0.75. The last step can take the timer below zero; the cap at 1 covers this when
    // fading in, and on_draw draws no logo at a factor of 0 or less.
    if (stage == fading_in) f = (fade_time - timer) / fade_time;
    if (stage == fading_out) f = 1.0F - (fade_time - timer) / fade_time;
    return f > 1.0F ? 1.0F : f;
  }

  void finish() const {
    if (on_finished) on_finished();
  }

  std::deque<std::shared_ptr<LogoFaderObject>> logos;
  std::unique_ptr<Kite::MemoryImage> background;
  float show_time = 2.0F;
  float fade_time = 2.0F;
  float timer = 0.0F;
  // Starts true, so that the first calculate can make its step before a draw has happened.
  bool drawn = true;
  int stage = not_running;
  bool skippable = true;
  float frame_step = 0.032F;
  std::function<void()> on_finished;
  CancelControl cancel;
};

LogoFaderScreen::LogoFaderScreen(ScreenSystem& system) : BasicScreen(system, "") {
  // Comes before set_background_color, which stores its image in impl_.
  impl_ = std::make_unique<Impl>(*this, control());
  set_background_color(Kite::Color(0, 0, 0));
  const math::Dimensions2<int> window = toolkit_host().screen_size();
  control().set_position({0, 0});
  control().set_dimensions(window);
  impl_->cancel.set_dimensions(window);
}

LogoFaderScreen::~LogoFaderScreen() = default;

void LogoFaderScreen::calculate() {
  Impl& impl = *impl_;
  if (impl.logos.empty()) {
    // While the queue is empty, each call reports the end, so the callback can run repeatedly.
    impl.finish();
    return;
  }
  // Calls without a draw between them change nothing, so slow drawing stretches a fade instead of
  // jumping through it. At 0.032 a step, a fade of 2 seconds takes 63 steps.
  if (!impl.drawn) return;
  impl.drawn = false;
  if (impl.stage == not_running) {
    impl.stage = fading_in;
    impl.timer = impl.fade_time;
  }
  impl.logos.front()->update(impl.frame_step);
  impl.timer -= impl.frame_step;
}

void LogoFaderScreen::on_draw(Kite::Graphics& g) {
  Impl& impl = *impl_;
  impl.drawn = true;
  g.DrawImage(impl.background.get(), 0, 0);
  if (impl.stage == not_running || impl.logos.empty()) return;
  const float factor = impl.factor();
  if (factor > 0.0F) impl.logos.front()->draw(g, factor);
  // Next stage once the timer ran out.
  if (impl.timer > 0.0F) return;
  switch (impl.stage) {
    case fading_in: {
      const float own = impl.logos.front()->show_time(*this);
      impl.stage = shown;
      impl.timer = own >= 0.0F ? own : impl.show_time;
      break;
    }
    case shown:
      impl.stage = fading_out;
      impl.timer = impl.fade_time;
      break;
    // The fade-out has ended: the front logo is done, and the next one starts hidden with a full
    // fade time.
    default:
      impl.logos.pop_front();
      if (impl.logos.empty()) {
        // Reset before the callback, so that logos added from inside it begin with a fade-in at
        // the next calculate.
        impl.stage = not_running;
        impl.finish();
      } else {
        impl.stage = fading_in;
        impl.timer = impl.fade_time;
      }
  }
}

void LogoFaderScreen::add_logo(std::shared_ptr<LogoFaderObject> logo) { impl_->logos.push_back(std::move(logo)); }

void LogoFaderScreen::add_image_logo(std::shared_ptr<Kite::Image> image) {
  add_logo(std::make_shared<ImageLogoFaderObject>(std::move(image)));
}

void LogoFaderScreen::add_a3d_logo(std::shared_ptr<a3d::Animation> animation) {
  add_logo(std::make_shared<A3DLogoFaderObject>(std::move(animation)));
}

void LogoFaderScreen::set_show_time(float seconds) { impl_->show_time = seconds; }
void LogoFaderScreen::set_fade_time(float seconds) { impl_->fade_time = seconds; }
float LogoFaderScreen::fade_time() const { return impl_->fade_time; }
void LogoFaderScreen::set_frame_step(float seconds) { impl_->frame_step = seconds; }
void LogoFaderScreen::set_finished_callback(std::function<void()> callback) {
  impl_->on_finished = std::move(callback);
}
void LogoFaderScreen::set_skippable(bool skippable) { impl_->skippable = skippable; }

void LogoFaderScreen::set_background_color(const Kite::Color& color) {
  const math::Dimensions2<int> window = toolkit_host().screen_size();
  auto background = std::make_unique<Kite::MemoryImage>();
  background->Create(window.width, window.height);
  background->ClearBits();
  background->FillRect(Kite::Rect(0, 0, window.width, window.height), color, 0);
  // The new image replaces the old one only when it is filled, and the old one is freed here.
  impl_->background = std::move(background);
}

void LogoFaderScreen::skip() {
  if (!impl_->skippable) return;
  // With the queue empty, on_draw shows just the background, whatever the stage was.
  impl_->logos.clear();
  impl_->finish();
}

}  // namespace corva::kite
