#include "gui/screens/NewPlayerScreen.hpp"

#include <algorithm>

#include "core/Profiles.hpp"
#include "corva/kite/screens/EditBox.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/string_conversions.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/button_alone_on_card.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/new-player";
const std::string button_style = "root/text-buttons/menu";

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
        cancel(screen.control(), skin_id + "/cancel", button_style, skin_id + "/cancel") {
    edit.set_max_chars(max_chars);
    edit.set_on_change([this] { ok.set_enabled(is_acceptable(edit.text())); });
    ok.set_on_click([&screen] { screen.on_enter(); });
    cancel.set_on_click([&screen] { screen.on_escape(); });
    if (!cancel_allowed) show_ok_alone();
    ok.disable();
  }

  // Without a cancel button the ok button stands alone on the card's
  // one-pill picture, where the skin places it.
  void show_ok_alone() {
    cancel.hide();
    lone_card = show_button_alone_on_card(screen.control(), skin_id, ok, skin_id + "/ok");
  }

  bool is_acceptable(const std::wstring& text) const {
    if (text.empty() || static_cast<int>(text.size()) > max_chars) return false;
    return !screen.session_controller().profiles().contains(narrow_string(text));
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
  std::shared_ptr<Kite::Image> lone_card;  // the background without a cancel pill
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
  if (impl_->is_acceptable(text)) impl_->report(narrow_string(text));
}

void NewPlayerScreen::on_escape() {
  if (impl_->cancel_allowed) impl_->report(std::string());
}

kite::EditBox& NewPlayerScreen::edit() const { return impl_->edit; }
kite::StringPushButton& NewPlayerScreen::ok_button() const { return impl_->ok; }
kite::StringPushButton& NewPlayerScreen::cancel_button() const { return impl_->cancel; }

std::unique_ptr<NewPlayerScreen> create_new_player_screen(ScreenSystem& system, bool cancel_allowed) {
  return std::make_unique<NewPlayerScreen>(system, cancel_allowed);
}

}  // namespace corva::tidewell::gui
