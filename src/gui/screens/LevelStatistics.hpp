#pragma once

#include <cstdint>

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// One level's earnings as the level complete card shows them. The game
// screen fills the record when the level starts and when it is complete;
// the card only reads it.
struct LevelStatistics {
  std::int32_t start_money = 0;
  std::int32_t final_money = 0;
  // The level's finish reward, part of the money earned; 0 until finished.
  std::int32_t finish_money = 0;
  // The gold-time bonus; 0 unless the level was finished within its gold time.
  std::int32_t bonus_money = 0;
  std::int32_t start_experience = 0;
  std::int32_t final_experience = 0;
  // Granted for reaching the gold time for the first time; 0 otherwise.
  std::int32_t expert_experience = 0;
  // The mission time at completion and the level's gold time, in seconds.
  float time = 0;
  float gold_time = 0;
  // The level's stored result already carries the gold flag.
  bool was_gold = false;

  std::int32_t money_earned() const { return final_money - start_money; }
  std::int32_t experience_earned() const { return final_experience - start_experience; }
  // A level ended before any time passed (skipped) never counts as gold, nor
  // does any time on a level without a gold time.
  bool is_gold_time() const { return time > 0 && time <= gold_time; }

  // The current player's money and experience on the current beach as the
  // level starts, the level's gold time and whether its stored result is gold.
  void reset(const core::Session& session);
  // The level is complete after the mission time: what it earned (money since
  // the start, the level's finish reward, the experience of a first pass) and,
  // within the gold time, the gold bonus and, for a first gold, the expert
  // experience. Reads the campaign before the level's result is stored.
  void finish(const core::Session& session, float mission_time);
};

}  // namespace corva::tidewell::gui
