#pragma once

// The content the main menu and its question cards read, written into the
// test's program folder, and a fixture that runs the real start-up sequence
// (loading, then the menu) on it.

#include <string>

#include "screens/support/screens_test_support.hpp"

namespace screens_test {

// Where the cards put their buttons on the 1024 x 768 screen: every card is
// 400 x 300, centred, with its buttons 40 pixels high.
inline constexpr int card_left = 312;
inline constexpr int card_top = 234;

// Points near the left end of the card buttons of a three-button row (a
// text button may be only as wide as its label) and of a two-button row.
inline constexpr int button_row_y = 240;
inline constexpr int left_of_three_x = 30;
inline constexpr int middle_of_three_x = 160;
inline constexpr int right_of_three_x = 290;
inline constexpr int left_of_two_x = 60;

// The main menu's three buttons, 200 x 60 at x 412, and the log-off button.
inline constexpr int menu_button_x = 512;
inline constexpr int play_button_y = 330;
inline constexpr int options_button_y = 430;
inline constexpr int exit_button_y = 530;
inline constexpr int logoff_button_x = 100;
inline constexpr int logoff_button_y = 720;

// A program folder with fonts, layouts and texts for the loading screen, the
// main menu, the message box, the saved-game question, the player cards and
// the options card.
Content main_menu_content();

class MainMenuTest : public GameTest {
 protected:
  // Writes the content, starts the application and runs until the menu has
  // appeared and faded in. With a player name, that profile exists and was
  // the last logged in before the start.
  void StartAtMenu(const std::string& player = "Marina", Content content = main_menu_content());
  // Writes the content and the pictures it names and starts the application
  // without the profiles an earlier test of the process saved.
  void StartFresh(const Content& content);
  // Runs drawn frames until the menu lies at the bottom of the stack.
  void RunToMenu();
  // Runs drawn frames: queued stack changes run and fade-ins end.
  void Settle();
  // Clicks a point of a card whose buttons are laid out relative to it.
  void ClickCard(int x, int y) { Click(card_left + x, card_top + y); }
  void Type(const std::wstring& text);
};

}  // namespace screens_test
