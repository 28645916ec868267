#pragma once

#include <functional>
#include <memory>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class StaticImage;
class StringPushButton;
class TextSpot;
}  // namespace corva::kite

namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::gui {

class MissionViewBase;

// The card shown when a level starts: the level's picture, its description
// and its mission, with one "ok". It tells its creator when it is first
// drawn (the level behind it may then be shown) and when the player closes
// it; only the creator pops it.
class LevelTaskScreen : public BasicModalScreen {
 public:
  using Handler = std::function<void()>;

  // The picture and the description are those of the session's current
  // beach and level; without a mission the card shows none.
  LevelTaskScreen(ScreenSystem& system, std::shared_ptr<logic::MissionBase> mission);
  ~LevelTaskScreen() override;

  void set_close_handler(Handler handler);
  // Runs at the first draw after it is installed, once.
  void set_first_draw_handler(Handler handler);

  // Every showing makes a fresh mission view.
  void on_shown() override;
  void calculate() override;
  void on_draw(Kite::Graphics& g) override;
  // Escape closes the card as "ok" does; Enter does nothing.
  void on_escape() override;

  kite::StringPushButton& ok_button() const;
  kite::StaticImage& picture() const;
  kite::TextSpot& description() const;
  // Null until the card is shown, and for a card without a mission.
  MissionViewBase* mission_view() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<LevelTaskScreen> create_level_task_screen(ScreenSystem& system,
                                                          std::shared_ptr<logic::MissionBase> mission);

}  // namespace corva::tidewell::gui
