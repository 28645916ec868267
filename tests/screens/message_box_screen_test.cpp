// The message box: which buttons a button set shows and where, and what a
// click, Enter or Escape reports, on the real screen stack over the menu.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/main_menu_content.hpp"

namespace {

using corva::tidewell::gui::MessageBoxScreen;
using namespace screens_test;

// Opens message boxes above the real menu and collects what they report, in the order of the
// reports, so that a test can compare a whole sequence of clicks or keys.
class MessageBoxTest : public MainMenuTest {
 protected:
  MessageBoxScreen& Show(int button_set) {
    auto box = corva::tidewell::gui::create_message_box_screen(screens(), "root/exit-confirmation", button_set);
    box->set_result_handler([this](int value) { results.push_back(value); });
    // Taken before the box is handed to the controller; the reference is good for as long as the
    // box stays on the stack.
    MessageBoxScreen& shown = *box;
    screens().session_controller()->show_modal(std::move(box));
    Settle();
    return shown;
  }

  std::vector<int> results;
};

// A set is a sum of 1 for ok, 2 for cancel and 4 for custom, and the bit 8 adds nothing: 12 is 8 +
// 4 and shows custom alone. The number of visible buttons picks the layout, so ok lies at 140 for
// one button, 40 for two and 10 for three, even where ok itself is hidden, as in set 12.
TEST_F(MessageBoxTest, TheButtonSetChoosesTheVisibleButtonsAndTheLayoutForTheirNumber) {
  StartAtMenu();
  const struct {
    int set;
    bool ok, cancel, custom;
    int ok_x;  // the layout of the shown count places ok here
  } cases[] = {
      {3, true, true, false, 40},  {0, false, false, false, 0},  {7, true, true, true, 10},
      {8, false, false, false, 0}, {1, true, false, false, 140}, {12, false, false, true, 140},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    MessageBoxScreen box(screens(), "root/exit-confirmation", c.set);
    EXPECT_EQ(box.button(MessageBoxScreen::button_ok)->is_visible(), c.ok);
    EXPECT_EQ(box.button(MessageBoxScreen::button_cancel)->is_visible(), c.cancel);
    EXPECT_EQ(box.button(MessageBoxScreen::button_custom)->is_visible(), c.custom);
    EXPECT_EQ(box.button(MessageBoxScreen::button_ok)->position().x, c.ok_x);
    EXPECT_EQ(box.button(3), nullptr);
  }
}

TEST_F(MessageBoxTest, EachButtonReportsItsValueAndLeavesTheBoxOpen) {
  StartAtMenu();
  MessageBoxScreen& box = Show(7);
  ClickCard(left_of_three_x, button_row_y);
  ClickCard(middle_of_three_x, button_row_y);
  ClickCard(right_of_three_x, button_row_y);
  Settle();
  EXPECT_EQ(results, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(screens().top_screen(), &box) << "only the creator closes the box";
}

TEST_F(MessageBoxTest, EnterAndEscapeReportOkAndCancelEvenWithoutVisibleButtons) {
  StartAtMenu();
  // No button is visible here, so the reports can come from the keys alone.
  Show(0);
  Key(platform::VK_RETURN);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(results, (std::vector<int>{1, 2}));
}

TEST_F(MessageBoxTest, WithoutAHandlerAChoiceDoesNothing) {
  StartAtMenu();
  MessageBoxScreen& box = Show(3);
  box.set_result_handler(nullptr);
  ClickCard(left_of_two_x, button_row_y);
  Key(platform::VK_ESCAPE);
  Settle();
  EXPECT_EQ(screens().top_screen(), &box);
}

TEST_F(MessageBoxTest, AHandlerMayReplaceItselfWhileItRuns) {
  StartAtMenu();
  MessageBoxScreen& box = Show(3);
  box.set_result_handler([&](int value) {
    // Clearing the handler must not destroy the lambda that is still running, since the next line
    // reads its captures. The second Enter then finds no handler, which leaves one result for two
    // keys.
    box.set_result_handler(nullptr);
    results.push_back(value);
  });
  Key(platform::VK_RETURN);
  Key(platform::VK_RETURN);
  Settle();
  EXPECT_EQ(results, (std::vector<int>{1}));
}

}  // namespace
