/*
 * Runs the fade-in of a screen and hands out typed access to its system and controller. A restart
 * resets the progress and may prepare a black image; each calculate then takes one step, which
 * creates an overlay control, asks it to redraw and moves the progress on. Drawing and stepping
 * take turns through the drawn flag, so the fade advances only after its last state was on screen.
 * At full progress the overlay is removed and the screen gets the mouse.
 */
#include "gui/screens/BasicScreen.hpp"

#include <algorithm>
#include <cmath>

#include "corva/kite/config_keys.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"

namespace corva::tidewell::gui {

namespace {

// Equality within the precision of a float: the fade-in ends exactly when the
// progress has been clamped to 1.
bool nearly_one(float value) { return std::fabs(value - 1.0f) <= 1.0f / 8388608.0f; }

}  // namespace

class BasicScreen_Impl_ {
 public:
  BasicScreen_Impl_(BasicScreen& screen, std::string id) : screen(screen), id(std::move(id)) {}

  void restart(bool for_modal) {
    modal = for_modal;
    if (!enabled) return;
    // Read again at each restart because step raises speed as it goes; without this a second fade
    // would begin at the final speed of the first.
    speed = kite::config_keys::screen_fader_speed.value();
    acceleration = kite::config_keys::screen_fader_accel.value();
    progress = 0.0f;
    drawn = false;
    finished = false;
    // The fade image is only drawn on the 3-D path, where a stretched
    // translucent picture costs nothing.
    if (!screen.screen_system().is_3d()) return;
    fade_image = std::make_unique<Kite::MemoryImage>();
    fade_image->Create(screen.screen_system().screen_width(), 1);
    const Kite::Rect line(0, 0, screen.screen_system().screen_width(), 1);
    fade_image->FillRect(line, Kite::Color(0, 0, 0, 255), 0);
    if (modal) {
      const int alpha = static_cast<int>(screen.fade_alpha() * 255.0f);
      fade_image->FillRect(line, Kite::Color(0, 0, 0, alpha), 0);
    }
  }

  void step() {
    if (finished) return;
    if (!overlay) make_overlay();
    if (nearly_one(progress)) {
      // The overlay has to go before the pointer is checked again, or it would still lie between
      // the pointer and the controls.
      overlay.reset();
      finished = true;
      // The screen takes the pointer now: the control under a still pointer lights.
      screen.screen_system().recheck_pointer();
      return;
    }
    overlay->request_redraw();
    // Frames in which the overlay was not drawn do not count, so a delay before the first draw
    // cannot use up the fade unseen.
    if (!drawn) return;
    drawn = false;
    const float dt = static_cast<float>(screen.screen_system().frame_time_ms()) / 1000.0f;
    // Speed grows before it is applied: with speed 2, acceleration 4 and a frame of 0.05 s it
    // becomes 2.2 and progress gains 0.11. The clamp lets the last step land on exactly 1.
    speed += acceleration * dt;
    progress = std::min(progress + dt * speed, 1.0f);
  }

  void make_overlay() {
    kite::ScreenControl& root = screen.control();
    overlay = std::make_unique<kite::FakeDrawingControl>(root);
    // The overlay takes the mouse: the screen cannot be clicked while it appears.
    overlay->set_input_transparent(false);
    // Only cursor events are caught; for others, such as keys, the function answers false.
    overlay->set_catch_function([](kite::events::Event& event, kite::Control&) -> kite::EventCatch {
      return dynamic_cast<kite::events::CursorEvent*>(&event) != nullptr;
    });
    overlay->set_process_function([](kite::events::Event&, kite::Control&) -> kite::EventProcessed { return true; });
    overlay->set_draw_function([this](Kite::Graphics* g) { draw_overlay(*g); });
    overlay->set_position({0, 0});
    overlay->set_dimensions(root.dimensions());
  }

  void draw_overlay(Kite::Graphics& g) {
    // Set even without an image, since step waits for it: otherwise the fade would never end and
    // the overlay would keep the mouse.
    drawn = true;
    if (!fade_image) return;
    kite::ScreenControl& root = screen.control();
    const auto position = root.position();
    const auto size = root.dimensions();
    // Rounds to the nearest step and inverts: progress 0 gives alpha 255, 0.25 gives 255 - 64 =
    // 191, and 1 gives 0.
    const int alpha = 255 - static_cast<int>(std::floor(progress * 255.0f + 0.5f));
    g.SetColor(Kite::Color(255, 255, 255, alpha));
    g.SetColorizeImages(true);
    // The image is one pixel high and is stretched over the whole root control.
    g.DrawImage(fade_image.get(), Kite::Rect(position.x, position.y, size.width, size.height),
                Kite::Rect(0, 0, fade_image->GetWidth(), 1));
    g.SetColorizeImages(false);
  }

  BasicScreen& screen;
  std::string id;
  std::unique_ptr<Kite::MemoryImage> fade_image;
  float speed = kite::config_keys::screen_fader_speed.value();
  float acceleration = kite::config_keys::screen_fader_accel.value();
  float progress = 0.0f;
  bool drawn = false;
  bool finished = false;
  bool modal = false;
  bool enabled = true;
  bool detached = false;
  std::unique_ptr<kite::FakeDrawingControl> overlay;
};

BasicScreen::BasicScreen(ScreenSystem& system, const std::string& skin_path) : BasicScreen(system, skin_path, "") {}

BasicScreen::BasicScreen(ScreenSystem& system, const std::string& skin_path, const std::string& id)
    : kite::BasicScreen(system, skin_path), impl_(std::make_unique<BasicScreen_Impl_>(*this, id)) {}

BasicScreen::~BasicScreen() {
  // The overlay is attached to the root control, so it is dropped here while the base class part
  // of the screen is still whole.
  impl_->overlay.reset();
  impl_->fade_image.reset();
}

void BasicScreen::calculate() {
  kite::BasicScreen::calculate();
  impl_->step();
}

void BasicScreen::on_after_detach() {
  kite::BasicScreen::on_after_detach();
  // Nothing in this class clears the flag again.
  impl_->detached = true;
}

void BasicScreen::restart_fader() { impl_->restart(false); }
void BasicScreen::restart_fader_modal() { impl_->restart(true); }

// The downcast holds because both constructors accept only the game's own ScreenSystem.
ScreenSystem& BasicScreen::screen_system() const { return static_cast<ScreenSystem&>(kite::BasicScreen::screen_system()); }
// Dereferenced without a check: the system must already have a session controller when this is
// called.
SessionControllerBase& BasicScreen::session_controller() const { return *screen_system().session_controller(); }
const std::string& BasicScreen::id() const { return impl_->id; }
bool BasicScreen::is_detached() const { return impl_->detached; }

void BasicScreen::set_fader_enabled(bool enabled) {
  // While this is false, a restart records the modal flag and leaves the rest of the fade state
  // alone.
  impl_->enabled = enabled;
  if (!enabled) impl_->fade_image.reset();
}

}  // namespace corva::tidewell::gui
