#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/screens/BasicModalScreen.hpp"

namespace corva::kite {
class StringPushButton;
}

namespace corva::tidewell::logic {
class MissionBase;
}

namespace corva::tidewell::gui {

class MissionViewBase;
struct LevelStatistics;

// The card over a completed level: what the level earned, as a column of
// rows that fade in one after another (money, experience and, within the
// gold time, the expert line with its bonuses), a salute from the start and
// a medal once the expert line has appeared, the mission once more, done,
// and "ok" or "replay" (only when the gold time was missed). Without the
// gold time, after the column, the outline of the medal still to win and
// two lines say what gold needs (the level's gold time) and the time the
// level took; with it, "ok" stands alone in the middle of the card. It shows
// the figures it is given and pays or stores nothing; only its creator pops
// it.
class LevelCompleteScreen : public BasicModalScreen {
 public:
  using Handler = std::function<void()>;

  // The statistics are not owned and must outlive the card.
  // Without a mission the card shows none.
  LevelCompleteScreen(ScreenSystem& system, const LevelStatistics& statistics,
                      std::shared_ptr<logic::MissionBase> mission);
  ~LevelCompleteScreen() override;

  // Empty handlers make the choices do nothing.
  void set_continue_handler(Handler handler);
  void set_replay_handler(Handler handler);

  void calculate() override;
  void on_draw(Kite::Graphics& g) override;
  // Escape continues, as "ok" does; Enter does nothing.
  void on_escape() override;

  kite::StringPushButton& ok_button() const;
  kite::StringPushButton& replay_button() const;
  int row_count() const;
  // The row now appearing; the rows before it have appeared.
  int current_row() const;
  // Every row of the column has appeared.
  bool is_column_shown() const;
  // The text of a text or value row; empty for a picture row.
  std::wstring row_text(int row) const;
  bool is_medal_shown() const;
  // The lines that say what gold needs, without the gold time; none with it.
  std::vector<std::wstring> gold_hint() const;
  // Every task shown done; null for a card without a mission.
  MissionViewBase* mission_view() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<LevelCompleteScreen> create_level_complete_screen(ScreenSystem& system,
                                                                  const LevelStatistics& statistics,
                                                                  std::shared_ptr<logic::MissionBase> mission);

}  // namespace corva::tidewell::gui
