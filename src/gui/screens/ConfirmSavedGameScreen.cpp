/*
 * Builds a modal card from three text buttons and one text, and turns the player's answer into a
 * ButtonId for a single result handler. The clicks and Escape meet in Impl::report(), so both take
 * the same path to the handler and both do nothing while none is set.
 */
#include "gui/screens/ConfirmSavedGameScreen.hpp"

#include <array>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/confirm-saved-game";
const std::string button_style = "root/text-buttons/menu";

}  // namespace

class ConfirmSavedGameScreen::Impl {
 public:
  // The list must follow the values of ButtonId, ok 0, cancel 1 and new 2, because button() uses
  // the id as the index into this array.
  explicit Impl(ConfirmSavedGameScreen& screen)
      : buttons{make_button(screen, "/ok", button_ok), make_button(screen, "/cancel", button_cancel),
                make_button(screen, "/new", button_new)},
        text(&screen.control(), skin_id + "/text", skin_id + "/text", kite::lang_property_manager_id,
             kite::common_property_manager_id) {}

  // The click handler holds this and its own copy of the id, so the button must not outlive the
  // Impl, which owns it.
  std::unique_ptr<kite::StringPushButton> make_button(ConfirmSavedGameScreen& screen, const char* suffix, ButtonId id) {
    const std::string path = skin_id + suffix;
    auto button = std::make_unique<kite::StringPushButton>(screen.control(), path, button_style, path);
    button->set_on_click([this, id] { report(id); });
    return button;
  }

  void report(ButtonId id) const {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const ResultHandler handler = result_handler) handler(id);
  }

  ResultHandler result_handler;
  std::array<std::unique_ptr<kite::StringPushButton>, 3> buttons;  // by ButtonId
  kite::TextSpotProp text;
};

ConfirmSavedGameScreen::ConfirmSavedGameScreen(ScreenSystem& system)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {}

ConfirmSavedGameScreen::~ConfirmSavedGameScreen() = default;

void ConfirmSavedGameScreen::set_result_handler(ResultHandler handler) { impl_->result_handler = std::move(handler); }

void ConfirmSavedGameScreen::on_escape() { impl_->report(button_cancel); }

// The base draws first, so the text lands on top of the card.
void ConfirmSavedGameScreen::on_draw(Kite::Graphics& g) {
  BasicModalScreen::on_draw(g);
  impl_->text.spot().draw(&g);
}

// A value outside 0 to 2 makes at() throw std::out_of_range rather than read past the array.
kite::StringPushButton& ConfirmSavedGameScreen::button(ButtonId id) const {
  return *impl_->buttons.at(static_cast<std::size_t>(id));
}

std::unique_ptr<ConfirmSavedGameScreen> create_confirm_saved_game_screen(ScreenSystem& system) {
  return std::make_unique<ConfirmSavedGameScreen>(system);
}

}  // namespace corva::tidewell::gui
