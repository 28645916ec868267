/*
 * Shows a box with a text and up to three buttons and passes the player's answer to a handler.
 * Clicks on ok and cancel take the same way as the enter and escape events, and all answers end in
 * one report. The box does not close itself, so popping it is left to the handler. Its look and
 * its wording come from separate skin paths, so one look serves many questions.
 */
#include "gui/screens/MessageBoxScreen.hpp"

#include <bit>
#include <map>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/text_fitting.hpp"
#include "corva/string_conversions.hpp"
#include "engine/Font.hpp"
#include "gui/common/path_breaks.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string button_style = "root/text-buttons/menu";

// The value is both the button's bit in the set and the answer reported. The suffix finds the
// button's layout as well as its label.
struct ButtonKind {
  int value;
  const char* suffix;
};
constexpr ButtonKind button_kinds[] = {{MessageBoxScreen::button_ok, "/ok"},
                                       {MessageBoxScreen::button_cancel, "/cancel"},
                                       {MessageBoxScreen::button_custom, "/custom"}};

constexpr unsigned known_buttons =
    MessageBoxScreen::button_ok | MessageBoxScreen::button_cancel | MessageBoxScreen::button_custom;

// The skin keeps one button layout per number of buttons shown.
std::string buttons_layout_path(const std::string& look, int button_set) {
  // Counting bits works because each button has a bit of its own; the mask keeps unknown bits from
  // asking for a layout that fits no set. Ok with cancel counts 2 and gives
  // root/message-box/buttons/button-numbers-2.
  const int shown = std::popcount(static_cast<unsigned>(button_set) & known_buttons);
  return look + "/buttons/button-numbers-" + std::to_string(shown);
}

}  // namespace

class MessageBoxScreen::Impl {
 public:
  // The look gives the places and the question gives the words. For root/exit-confirmation in the
  // look root/message-box, the ok button lies at root/message-box/buttons/button-numbers-2/ok and
  // takes its label from root/exit-confirmation/ok.
  Impl(MessageBoxScreen& screen, const std::string& question_id, int button_set, const std::string& look)
      : screen(screen),
        question_id(question_id),
        text(&screen.control(), look + "/text", question_id + "/text", kite::lang_property_manager_id,
             kite::common_property_manager_id) {
    const std::string layout = buttons_layout_path(look, button_set);
    for (const ButtonKind& kind : button_kinds) {
      auto button = std::make_shared<kite::StringPushButton>(screen.control(), layout + kind.suffix, button_style,
                                                             question_id + kind.suffix);
      button->set_on_click([this, value = kind.value] { click(value); });
      // Buttons outside the set are created too and only hidden, so the map holds every kind.
      button->set_visible((button_set & kind.value) != 0);
      buttons.emplace(kind.value, std::move(button));
    }
  }

  // Ok and cancel go through the screen's event methods, so a click and a key cannot come to
  // differ. The custom button has no such event and reports directly.
  void click(int value) {
    if (value == button_ok) return screen.on_enter();
    if (value == button_cancel) return screen.on_escape();
    report(value);
  }

  void report(int value) const {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const ResultHandler handler = result_handler) handler(value);
  }

  MessageBoxScreen& screen;
  const std::string question_id;
  ResultHandler result_handler;
  kite::TextSpotProp text;
  std::map<int, std::shared_ptr<kite::StringPushButton>> buttons;
};

const std::string MessageBoxScreen::question_look = "root/message-box";
const std::string MessageBoxScreen::notice_look = "root/notice-box";

MessageBoxScreen::MessageBoxScreen(ScreenSystem& system, const std::string& question_id, int button_set,
                                   const std::string& look)
    : BasicModalScreen(system, look), impl_(std::make_unique<Impl>(*this, question_id, button_set, look)) {}

MessageBoxScreen::~MessageBoxScreen() = default;

void MessageBoxScreen::set_result_handler(ResultHandler handler) { impl_->result_handler = std::move(handler); }

// Starts from the skin's text at each call, so new parameters replace the old ones instead of
// being looked for in a text already filled in.
void MessageBoxScreen::set_text_params(const TextParams& params) {
  const std::string text = narrow_string(kite::skin()->text(impl_->question_id + "/text"));
  kite::TextSpot& spot = impl_->text.spot();
  spot.set_text(widen_string(apply_text_params(text, params)));
  // A file's path given as a parameter wraps where it divides.
  if (Kite::Font* font = spot.font())
    spot.set_text(break_long_paths(spot.text(), spot.dimensions().width,
                                   [font](const std::wstring& line) { return font->StringWidth(line); }));
}

// Measures with the text's own font and width but leaves the shown text alone. Without a font
// nothing can be measured and the value comes back whole.
std::string MessageBoxScreen::one_line(const std::string& value) const {
  kite::TextSpot& spot = impl_->text.spot();
  if (spot.font() == nullptr) return value;
  return narrow_string(kite::cut_to_width(*spot.font(), widen_string(value), spot.dimensions().width));
}

std::wstring MessageBoxScreen::text() const { return impl_->text.spot().text(); }

void MessageBoxScreen::on_enter() { impl_->report(button_ok); }

// Cancel is reported even when the box shows no cancel button, so a handler must expect it from a
// box with ok alone.
void MessageBoxScreen::on_escape() { impl_->report(button_cancel); }

// The text is drawn last, so that the box does not cover it.
void MessageBoxScreen::on_draw(Kite::Graphics& g) {
  BasicModalScreen::on_draw(g);
  impl_->text.spot().draw(&g);
}

// Finds hidden buttons too, and gives null for a value that is no button. The screen keeps
// ownership, so the pointer must not outlive it.
kite::StringPushButton* MessageBoxScreen::button(int value) const {
  const auto found = impl_->buttons.find(value);
  return found != impl_->buttons.end() ? found->second.get() : nullptr;
}

std::unique_ptr<MessageBoxScreen> create_message_box_screen(ScreenSystem& system, const std::string& question_id,
                                                            int button_set, const std::string& look) {
  return std::make_unique<MessageBoxScreen>(system, question_id, button_set, look);
}

}  // namespace corva::tidewell::gui
