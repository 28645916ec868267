/*
 * Builds a modal card with two buttons and a text, and turns a click or Escape into a call of the
 * handler installed for it. The buttons refer to the handler slots in the Impl instead of copying
 * them, so a handler may be set or replaced after the card is built and the next click uses the
 * current one. Nothing here pops the card.
 */
#include "gui/screens/LevelFailedScreen.hpp"

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "gui/common/sound_cues.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/level-failed";
const std::string button_style = "root/text-buttons/menu";

// The click reads the slot through the captured reference, so the handler passed in must outlive
// the button and cannot be a temporary.
std::unique_ptr<kite::StringPushButton> make_button(LevelFailedScreen& screen, const char* suffix,
                                                    const LevelFailedScreen::Handler& handler) {
  const std::string path = skin_id + suffix;
  auto button = std::make_unique<kite::StringPushButton>(screen.control(), path, button_style, path);
  button->set_on_click([&handler] {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const LevelFailedScreen::Handler run = handler) run();
  });
  return button;
}

}  // namespace

class LevelFailedScreen::Impl {
 public:
  explicit Impl(LevelFailedScreen& screen)
      : ok(make_button(screen, "/ok", menu_handler)),
        replay(make_button(screen, "/replay", replay_handler)),
        description(&screen.control(), skin_id + "/description", skin_id + "/description",
                    kite::lang_property_manager_id, kite::common_property_manager_id) {}

  // The slots stand before the buttons because the buttons bind to them during construction; in
  // this order they also outlive the buttons at destruction.
  Handler menu_handler;
  Handler replay_handler;
  std::unique_ptr<kite::StringPushButton> ok;
  std::unique_ptr<kite::StringPushButton> replay;
  kite::TextSpotProp description;
};

LevelFailedScreen::LevelFailedScreen(ScreenSystem& system)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {
  set_fader_enabled(false);
}

LevelFailedScreen::~LevelFailedScreen() = default;

void LevelFailedScreen::set_menu_handler(Handler handler) { impl_->menu_handler = std::move(handler); }

void LevelFailedScreen::set_replay_handler(Handler handler) { impl_->replay_handler = std::move(handler); }

void LevelFailedScreen::on_activated() {
  BasicModalScreen::on_activated();
  play_sound("gold-time-finished");
}

void LevelFailedScreen::on_escape() {
  // Runs a copy for the same reason as the button's click does.
  if (const Handler handler = impl_->menu_handler) handler();
}

void LevelFailedScreen::on_draw(Kite::Graphics& g) {
  BasicModalScreen::on_draw(g);
  // Drawn after the base, so that the text lies over whatever the base paints.
  impl_->description.spot().draw(&g);
}

kite::StringPushButton& LevelFailedScreen::ok_button() const { return *impl_->ok; }

kite::StringPushButton& LevelFailedScreen::replay_button() const { return *impl_->replay; }

std::unique_ptr<LevelFailedScreen> create_level_failed_screen(ScreenSystem& system) {
  return std::make_unique<LevelFailedScreen>(system);
}

}  // namespace corva::tidewell::gui
