#include "gui/screens/CreditsScreen.hpp"

#include "animation/AnimationRender.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/characters/AsyncFunctionsManager.hpp"
#include "gui/controls/DummyAnyKeyScreenControl.hpp"
#include "gui/screens/ScreenChangeLoadingScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string screen_path = "root/credits";

using RenderSlot = std::shared_ptr<kite::a3d::AnimationRender>;

}  // namespace

struct CreditsScreen::Impl {
  Impl(CreditsScreen& screen, bool load_at_once)
      : screen(screen),
        ok(screen.control(), screen_path + "/ok", "root/text-buttons/menu", screen_path + "/ok"),
        any_key(screen.control()) {
    ok.set_on_click([&screen] { screen.on_escape(); });
    ok.hide();
    any_key.set_position({0, 0});
    any_key.set_dimensions(screen.control().dimensions());
    any_key.set_on_any_key([&screen] { screen.on_escape(); });
    if (load_at_once) start_loading();
  }

  // The job reads nothing of the screen: the file name is taken here and
  // the render comes back through a slot of its own, which the completion
  // (on the main thread, after the job) moves into the screen. A screen
  // destroyed meanwhile drops the job without its completion.
  void start_loading() {
    loaded = false;
    kite::Skin& skin = *kite::properties_skin();
    const std::string file = core::data_path(skin.value(screen_path + "/background-animation", "path", ""));
    auto slot = std::make_shared<RenderSlot>();
    runner.start(
        [slot, file] {
          auto render = std::make_shared<kite::a3d::AnimationRender>();
          // A file that does not load leaves the render empty, which counts
          // as finished: the screen then closes after the waiting screen.
          render->set_animation(kite::properties_skin()->get_a3d_animation(file, true));
          *slot = std::move(render);
        },
        [this, slot] {
          animation = std::move(*slot);
          loaded = true;
        });
  }

  void show_waiting_screen() {
    SessionControllerBase& controller = screen.session_controller();
    controller.show_modal(create_screen_change_loading_screen(screen.screen_system(), controller.change_screen_context()));
    waiting = true;
  }

  void update(float dt) {
    runner.update(dt);
    if (!loaded) {
      if (waiting) return;
      show_waiting_screen();
      start_loading();
      return;
    }
    if (waiting) {
      screen.screen_system().pop_screen();
      waiting = false;
      return;
    }
    if (!animation) return;
    animation->update(dt);
    if (animation->is_finished()) screen.on_escape();
  }

  CreditsScreen& screen;
  kite::StringPushButton ok;
  RenderSlot animation;
  AsyncFunctionsManager runner;
  bool loaded = false;
  bool waiting = false;
  DummyAnyKeyScreenControl any_key;
};

CreditsScreen::CreditsScreen(ScreenSystem& system, bool load_at_once)
    : BasicScreen(system, screen_path), impl_(std::make_unique<Impl>(*this, load_at_once)) {}

CreditsScreen::~CreditsScreen() = default;

void CreditsScreen::on_deactivated() {
  BasicScreen::on_deactivated();
  impl_->animation.reset();
  impl_->loaded = false;
}

void CreditsScreen::calculate() {
  BasicScreen::calculate();
  impl_->update(static_cast<float>(screen_system().frame_time_ms()) / 1000.0f);
}

void CreditsScreen::on_escape() {
  // Only a pop of this screen: never the waiting screen above it, and once
  // even when the pop waits for the change effect.
  ScreenSystem& system = screen_system();
  if (system.top_screen() == this && !system.pop_queued()) system.pop_screen();
}

void CreditsScreen::on_draw(Kite::Graphics& g) {
  if (impl_->loaded && impl_->animation) impl_->animation->render(g);
}

std::unique_ptr<CreditsScreen> create_credits_screen(ScreenSystem& system, bool load_at_once) {
  return std::make_unique<CreditsScreen>(system, load_at_once);
}

}  // namespace corva::tidewell::gui
