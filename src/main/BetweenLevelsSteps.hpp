#pragma once

#include <functional>
#include <string>

namespace corva::kite {
class Control;
}
namespace corva::screens {
class Screen;
}
namespace corva::tidewell::gui {
class ScreenSystem;
}

namespace corva::tidewell {

// The player's part outside the levels, done through the screens' own
// actions once a screen has been on top for a moment after any change of
// screens has played (its fade-in over and a look at it, long enough for the
// hint a screen gives after half a second; the results card read to its
// last row): the
// first player named (or the one the player list has chosen, when it comes
// up), play on the main menu, going on with a saved game, yes
// to a question (a new game, a replay for money), the results left, the
// perks left as they are, play on the campaign map, start on the upgrades
// screen (which buys the next level's buildings), the level's task card
// closed, a pause notice dismissed. A failed level's card leads back to the
// map, whose play starts the level again. A screen that stays on top long
// after its action gets it again.
class BetweenLevelsSteps {
 public:
  using Click = std::function<void(int x, int y)>;

  // Updates a screen stays on top before it is acted on (a second)...
  static constexpr int settle_updates = 50;
  // ...and before it is acted on again when nothing came of it (10 s).
  static constexpr int retry_updates = 500;

  // The screen system is not owned and must outlive the steps.
  BetweenLevelsSteps(gui::ScreenSystem& screens, Click click, std::string player_name);

  // After each update of the game.
  void update();

 private:
  void act_on(corva::screens::Screen& screen);
  bool act_on_menus(corva::screens::Screen& screen);
  bool act_on_cards(corva::screens::Screen& screen);
  void act_between_levels(corva::screens::Screen& screen);
  void click_on(const kite::Control& control);

  gui::ScreenSystem& screens_;
  Click click_;
  std::string player_name_;
  const corva::screens::Screen* top_ = nullptr;
  int on_top_for_ = 0;
};

}  // namespace corva::tidewell
