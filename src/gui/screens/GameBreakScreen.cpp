#include "gui/screens/GameBreakScreen.hpp"

#include <array>

#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/game-break";
const std::string button_style = "root/text-buttons/menu";

}  // namespace

class GameBreakScreen::Impl {
 public:
  // The buttons are made in the order continue, options, exit, restart:
  // the order the keyboard and the editor walk them.
  explicit Impl(GameBreakScreen& screen) {
    add_button(screen, "/continue", button_continue);
    add_button(screen, "/options", button_options);
    add_button(screen, "/exit", button_exit);
    add_button(screen, "/restart", button_restart);
  }

  void add_button(GameBreakScreen& screen, const char* suffix, ButtonId id) {
    const std::string path = skin_id + suffix;
    auto button = std::make_unique<kite::StringPushButton>(screen.control(), path, button_style, path);
    button->set_on_click([this, id] { report(id); });
    buttons.at(static_cast<std::size_t>(id)) = std::move(button);
  }

  void report(ButtonId id) const {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const ButtonHandler handler = button_handler) handler(id);
  }

  ButtonHandler button_handler;
  std::array<std::unique_ptr<kite::StringPushButton>, 4> buttons;  // by ButtonId
};

GameBreakScreen::GameBreakScreen(ScreenSystem& system)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {
  set_fader_enabled(false);
}

GameBreakScreen::~GameBreakScreen() = default;

void GameBreakScreen::set_button_handler(ButtonHandler handler) { impl_->button_handler = std::move(handler); }

void GameBreakScreen::on_escape() { impl_->report(button_continue); }

kite::StringPushButton& GameBreakScreen::button(ButtonId id) const {
  return *impl_->buttons.at(static_cast<std::size_t>(id));
}

std::unique_ptr<GameBreakScreen> create_game_break_screen(ScreenSystem& system) {
  return std::make_unique<GameBreakScreen>(system);
}

}  // namespace corva::tidewell::gui
