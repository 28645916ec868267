/*
 * Shows one text over the level and waits for the player's first input, caught by a control as
 * large as the screen. The input handler just sets a flag; the next calculate() sees it, queues
 * the pop and then runs the close handler. Closing thus happens during an update and not in the
 * middle of input handling.
 */
#include "gui/screens/GamePauseScreen.hpp"

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "gui/controls/DummyAnyKeyScreenControl.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/game-pause";

}  // namespace

class GamePauseScreen::Impl {
 public:
  explicit Impl(GamePauseScreen& screen)
      : screen(screen),
        any_key(screen.control()),
        text(&screen.control(), skin_id + "/text", skin_id + "/text", kite::lang_property_manager_id,
             kite::common_property_manager_id) {
    any_key.set_position({0, 0});
    // The control has to span the screen, or a click beside it would not close the notice.
    any_key.set_dimensions(screen.control().dimensions());
    any_key.set_on_any_key([this] { key_pressed = true; });
  }

  // The pop is only queued: should the stack carry it out later than the
  // next update, that update must neither pop the screen beneath nor resume
  // the level a second time.
  void close_once() {
    if (!key_pressed || closed) return;
    closed = true;
    screen.screen_system().pop_screen();
    // The handler is copied first, so that one that replaces itself stays alive while it runs.
    if (const std::function<void()> handler = close_handler) handler();
  }

  GamePauseScreen& screen;
  DummyAnyKeyScreenControl any_key;
  kite::TextSpotProp text;
  std::function<void()> close_handler;
  bool key_pressed = false;
  bool closed = false;
};

GamePauseScreen::GamePauseScreen(ScreenSystem& system)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {
  set_fader_enabled(false);
}

GamePauseScreen::~GamePauseScreen() = default;

// A handler set after close_once() has closed the screen is not run any more.
void GamePauseScreen::set_close_handler(std::function<void()> handler) { impl_->close_handler = std::move(handler); }

void GamePauseScreen::calculate() {
  BasicModalScreen::calculate();
  impl_->close_once();
}

void GamePauseScreen::on_draw(Kite::Graphics& g) { impl_->text.spot().draw(&g); }

std::unique_ptr<GamePauseScreen> create_game_pause_screen(ScreenSystem& system) {
  return std::make_unique<GamePauseScreen>(system);
}

}  // namespace corva::tidewell::gui
