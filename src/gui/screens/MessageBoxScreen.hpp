#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/screens/BasicModalScreen.hpp"
#include "gui/common/text_params.hpp"

namespace corva::kite {
class StringPushButton;
}

namespace corva::tidewell::gui {

// The one modal yes/no question of the game. The question id names the skin
// node of the question's text and button labels; the look and the button
// layout come from "root/message-box" (or the notice's look). The box only reports the chosen
// button; it never closes itself: the creator's handler pops it, then acts.
class MessageBoxScreen : public BasicModalScreen {
 public:
  // The reported values, which are also the bits of the button set.
  static constexpr int button_ok = 1;
  static constexpr int button_cancel = 2;
  static constexpr int button_custom = 4;

  using ResultHandler = std::function<void(int)>;

  // The skin node of the box's look and button layouts.
  static const std::string question_look;
  // A notice's: a taller card for a longer text, with only the ok button.
  static const std::string notice_look;

  // Bits above the custom button's are ignored.
  MessageBoxScreen(ScreenSystem& system, const std::string& question_id, int button_set,
                   const std::string& look = question_look);
  ~MessageBoxScreen() override;

  // An empty handler makes every choice do nothing.
  void set_result_handler(ResultHandler handler);
  // Shows the question's text with its placeholders replaced.
  void set_text_params(const TextParams& params);
  // A placeholder's value that must not be broken over two lines (a
  // player's name): cut with "..." to the width of the text's lines.
  std::string one_line(const std::string& value) const;
  // The question's text as the box shows it.
  std::wstring text() const;

  // Enter and the ok button report ok, Escape and the cancel button cancel,
  // whether or not those buttons are shown.
  void on_enter() override;
  void on_escape() override;
  void on_draw(Kite::Graphics& g) override;

  // The button of a reported value; all three exist, only those of the
  // button set are visible. Null for any other value.
  kite::StringPushButton* button(int value) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<MessageBoxScreen> create_message_box_screen(ScreenSystem& system, const std::string& question_id,
                                                            int button_set,
                                                            const std::string& look = MessageBoxScreen::question_look);

}  // namespace corva::tidewell::gui
