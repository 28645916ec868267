// The saved-game question: what each button, Escape and Enter report.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/main_menu_content.hpp"

namespace {

using corva::tidewell::gui::ConfirmSavedGameScreen;
using namespace screens_test;

// The handler installed here only records the reported ids and never closes the question, so one
// showing can take several clicks and keys in a row.
class ConfirmSavedGameTest : public MainMenuTest {
 protected:
  ConfirmSavedGameScreen& Show() {
    auto question = corva::tidewell::gui::create_confirm_saved_game_screen(screens());
    question->set_result_handler([this](ConfirmSavedGameScreen::ButtonId id) { results.push_back(id); });
    // The reference is taken before the move, because the pointer no longer holds the screen once
    // it has been handed to the session controller.
    ConfirmSavedGameScreen& shown = *question;
    screens().session_controller()->show_modal(std::move(question));
    Settle();
    return shown;
  }

  // Choices in the order they arrive; googletest builds a new fixture for each test, so the list
  // starts empty.
  std::vector<ConfirmSavedGameScreen::ButtonId> results;
};

TEST_F(ConfirmSavedGameTest, ButtonsReportOkCancelAndNewAndEscapeCancels) {
  StartAtMenu();
  ConfirmSavedGameScreen& question = Show();
  ClickCard(left_of_three_x, button_row_y);
  ClickCard(middle_of_three_x, button_row_y);
  ClickCard(right_of_three_x, button_row_y);
  Key(platform::VK_ESCAPE);
  Key(platform::VK_RETURN);
  Settle();
  // Five inputs leave four entries: Escape adds the second button_cancel and Enter adds none. The
  // whole list is compared, so a doubled or reordered report fails too.
  EXPECT_EQ(results, (std::vector<ConfirmSavedGameScreen::ButtonId>{
                         ConfirmSavedGameScreen::button_ok, ConfirmSavedGameScreen::button_cancel,
                         ConfirmSavedGameScreen::button_new, ConfirmSavedGameScreen::button_cancel}))
      << "Enter chooses nothing";
  EXPECT_EQ(screens().top_screen(), &question) << "only the creator closes the question";
}

TEST_F(ConfirmSavedGameTest, WithoutAHandlerAChoiceDoesNothing) {
  StartAtMenu();
  ConfirmSavedGameScreen& question = Show();
  // Show() has already set the recording handler, so it is cleared here before the first click.
  question.set_result_handler(nullptr);
  ClickCard(left_of_three_x, button_row_y);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(screens().top_screen(), &question);
}

}  // namespace
