#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class EditBox;
class StringPushButton;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// Asks for the name of a new player profile. The name is taken without the
// blanks at its ends, and accepted only when it is then not empty, fits the
// field and is shown as no existing profile's name is; the accepted name
// goes to the creator's name handler, which pops the card and acts. A cancel
// hands the handler the empty name, and only when cancel is allowed: the
// first profile of an installation cannot be refused. A line under the field
// says, for a few seconds, that a typed character cannot be used (the ANSI
// code page lacks it), and while the name is as long as the field allows,
// that it is.
class NewPlayerScreen : public BasicModalScreen {
 public:
  using NameHandler = std::function<void(const std::string&)>;

  // Raises the skin's error when "root/new-player/edit" has no "max_chars".
  NewPlayerScreen(ScreenSystem& system, bool cancel_allowed);
  ~NewPlayerScreen() override;

  void set_name_handler(NameHandler handler);

  // The focus goes to the name field.
  void on_shown() override;
  // Counts down the time the line says a character was refused.
  void calculate() override;
  // Enter and the ok button: the name reaches the handler only when it passes
  // the same checks that enable the ok button.
  void on_enter() override;
  // Escape and the cancel button.
  void on_escape() override;
  // The caption, then the line under the field.
  void on_draw(Kite::Graphics& g) override;

  kite::EditBox& edit() const;
  kite::StringPushButton& ok_button() const;
  kite::StringPushButton& cancel_button() const;
  // The line under the field; empty when it says nothing.
  const std::wstring& notice() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<NewPlayerScreen> create_new_player_screen(ScreenSystem& system, bool cancel_allowed);

}  // namespace corva::tidewell::gui
