#include "gui/screens/NewPlayerScreen.hpp"

#include <algorithm>
#include <cstdint>

#include "core/Profiles.hpp"
#include "core/player_name.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/EditBox.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/string_conversions.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/button_alone_on_card.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/new-player";
const std::string button_style = "root/text-buttons/menu";
// How long the line says that a character was refused: long enough to read
// it while typing on.
constexpr std::uint64_t refusal_shown_ms = 5000;

// The skin's limit, never below 0: the field cannot take a negative length.
int max_name_chars() {
  return std::max(0, static_cast<int>(kite::toolkit_skin().float_variator(skin_id + "/edit", "max_chars")));
}

}  // namespace

class NewPlayerScreen::Impl {
 public:
  Impl(NewPlayerScreen& screen, bool cancel_allowed)
      : screen(screen),
        cancel_allowed(cancel_allowed),
        max_chars(max_name_chars()),
        edit(screen.control().widget(), skin_id + "/edit"),
        ok(screen.control(), skin_id + "/ok", button_style, skin_id + "/ok"),
        cancel(screen.control(), skin_id + "/cancel", button_style, skin_id + "/cancel"),
        notice(&screen.control(), skin_id + "/notice", "", kite::lang_property_manager_id,
               kite::common_property_manager_id) {
    edit.set_max_chars(max_chars);
    edit.set_on_change([this] { on_name_changed(); });
    edit.set_on_refused([this] { on_character_refused(); });
    ok.set_on_click([&screen] { screen.on_enter(); });
    cancel.set_on_click([&screen] { screen.on_escape(); });
    if (!cancel_allowed) show_ok_alone();
    ok.disable();
  }

  // Without a cancel button the ok button, with its pill, stands alone in
  // the middle of the card.
  void show_ok_alone() {
    cancel.hide();
    show_button_alone_on_card(screen.control(), ok);
  }

  // The name as it would be saved: without the blanks at its ends.
  static std::string name_of(const std::wstring& text) { return core::shown_player_name(narrow_string(text)); }

  // Not blank, within the field's limit, and shown as no profile's name is.
  bool is_acceptable(const std::wstring& text) const {
    const std::string name = name_of(text);
    if (name.empty() || static_cast<int>(text.size()) > max_chars) return false;
    return !screen.session_controller().profiles().contains_shown(name);
  }

  void on_name_changed() {
    ok.set_enabled(is_acceptable(edit.text()));
    show_notice();
  }

  void on_character_refused() {
    refusal_left_ms = refusal_shown_ms;
    show_notice();
  }

  void update(std::uint64_t elapsed_ms) {
    if (refusal_left_ms == 0) return;
    refusal_left_ms -= std::min(refusal_left_ms, elapsed_ms);
    if (refusal_left_ms == 0) show_notice();
  }

  // The line under the field says why typing did nothing: a character was
  // refused (for a few seconds), or the name is as long as it can be.
  void show_notice() {
    std::wstring line;
    if (refusal_left_ms > 0) {
      line = kite::skin()->text(skin_id + "/refused-character");
    } else if (max_chars > 0 && static_cast<int>(edit.text().size()) >= max_chars) {
      line = kite::skin()->text_with_substitutions(skin_id + "/name-limit", {{L"%count%", std::to_wstring(max_chars)}});
    }
    notice.spot().set_text(line);
  }

  void report(const std::string& name) const {
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const NameHandler handler = name_handler) handler(name);
  }

  NewPlayerScreen& screen;
  const bool cancel_allowed;
  const int max_chars;
  NameHandler name_handler;
  kite::EditBox edit;
  kite::StringPushButton ok;
  kite::StringPushButton cancel;
  kite::TextSpotProp notice;
  std::uint64_t refusal_left_ms = 0;  // while above 0, the line says a character was refused
};

NewPlayerScreen::NewPlayerScreen(ScreenSystem& system, bool cancel_allowed)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this, cancel_allowed)) {}

NewPlayerScreen::~NewPlayerScreen() = default;

void NewPlayerScreen::set_name_handler(NameHandler handler) { impl_->name_handler = std::move(handler); }

void NewPlayerScreen::on_shown() {
  BasicModalScreen::on_shown();
  impl_->edit.set_focus();
}

void NewPlayerScreen::on_enter() {
  // The text is checked here, not read from the ok button: Enter may come
  // before the field's change has been polled, and an empty or taken name
  // must never make a nameless profile or log into another player's one.
  const std::wstring text = impl_->edit.text();
  if (impl_->is_acceptable(text)) impl_->report(Impl::name_of(text));
}

void NewPlayerScreen::calculate() {
  BasicModalScreen::calculate();
  impl_->update(screen_system().frame_time_ms());
}

void NewPlayerScreen::on_draw(Kite::Graphics& g) {
  BasicModalScreen::on_draw(g);
  impl_->notice.spot().draw(&g);
}

void NewPlayerScreen::on_escape() {
  if (impl_->cancel_allowed) impl_->report(std::string());
}

kite::EditBox& NewPlayerScreen::edit() const { return impl_->edit; }
kite::StringPushButton& NewPlayerScreen::ok_button() const { return impl_->ok; }
kite::StringPushButton& NewPlayerScreen::cancel_button() const { return impl_->cancel; }
const std::wstring& NewPlayerScreen::notice() const { return impl_->notice.spot().text(); }

std::unique_ptr<NewPlayerScreen> create_new_player_screen(ScreenSystem& system, bool cancel_allowed) {
  return std::make_unique<NewPlayerScreen>(system, cancel_allowed);
}

}  // namespace corva::tidewell::gui
