// The first three levels of each beach are won by a new player: the
// program's unattended run ("coralvane -autoplay -autoplay_pace") plays each
// at a person's pace (an action at most every two seconds, each a second
// after its chance opened, none while the seller walks the errand before;
// the seller with his own speed and hands) and wins it with at least 15 % of
// the level's time to spare; unpaced ("coralvane -autoplay") it still cannot
// win a resort level in the first third of the time. The first level is won
// by a slow beginner too: at a beginner's pace ("coralvane -autoplay
// -autoplay_slow": an action at most every four seconds, each two seconds
// after its chance) with at least 10 % of its time to spare. The night level is
// left out of that bound: its finder knows where every find lies and takes
// them all in seconds, so a bound on it would leave a person, who has to
// spot them in the dark, no time at all. Each play is the packed game on the
// software display (threads off, the manual clock, the game's seed), a
// player standing before the level as the campaign brings her there, in a
// process of its own; the line of figures it prints is what the tuning of
// those levels reads.
// One more, left out of every run (disabled), plays one attempt at a day of
// the environment's choosing with a seed of its choosing: the table of
// scripts/balance_table.sh is made of such attempts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/Session.hpp"
#include "gui/controllers/PlayPace.hpp"
#include "gui/desktop/GameDesktopCommon.hpp"
#include "logic/MissionBase.hpp"
#include "platform/crt_random.hpp"
#include "screens/campaign_stand_fixture.hpp"
#include "screens/support/mission_progress.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;
using corva::tidewell::AutomaticPlayMode;
using corva::tidewell::AutomaticPlayRun;

// Far beyond the longest of the levels with its card (game time, in updates of 20 ms).
constexpr int play_update_limit = 50 * 60 * 10;
constexpr float least_share_to_spare = 0.15f;
// Lower than a person's: the beginner's pace is already the slow end the
// first level is made for, and a tenth of its time (some twenty seconds,
// five or six of the beginner's actions) is the room a real beginner needs
// for the clicks lost to reading the tutorial's balloons or to a wrong pick.
constexpr float least_share_to_spare_at_a_beginners_pace = 0.10f;
constexpr float unpaced_share_too_soon = 1.0f / 3.0f;

struct Outcome {
  bool complete = false;
  float elapsed = 0;  // the mission's time at its end
  float limit = 0;    // the level's time limit
  std::string progress;
  std::string line;  // the run's line: money earned, customers served

  float share_to_spare() const { return limit > 0 ? (limit - elapsed) / limit : 0; }
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << std::fixed << std::setprecision(1) << (outcome.complete ? "complete" : "not complete") << " at "
             << outcome.elapsed << " s of " << outcome.limit << " s (" << 100 * outcome.share_to_spare()
             << " % to spare), mission " << outcome.progress << "; " << outcome.line;
}

class AutomaticPlayPace : public CampaignStandTest {
 protected:
  // With a seed, the game's draws start from it once the level's screen is up.
  Outcome Play(gui::PlayPace pace, const LevelId& level, std::optional<unsigned> seed = std::nullopt) {
    AutomaticPlayRun::enable_automatic_player(pace);
    StandBefore(level);
    Outcome outcome;
    const auto run = MakeRun(AutomaticPlayMode::first_level);
    const bool over = Drive(*run, play_update_limit, [&] {
      const auto* screen = InALevel();
      if (screen && seed) {
        platform::crt_srand(*seed);
        seed.reset();
      }
      if (!screen || !screen->desktop()) return false;
      const corva::tidewell::logic::MissionBase& mission = *screen->desktop()->mission();
      outcome.elapsed = mission.elapsed_time();
      outcome.limit = session().current_level()->common_settings().level_time();
      outcome.progress = MissionProgress(mission);
      return false;
    });
    EXPECT_TRUE(over) << "still playing after " << play_update_limit << " updates";
    outcome.line = lines.str();
    outcome.complete = outcome.line.find(": level complete") != std::string::npos;
    std::cout << level.beach << " level " << level.index + 1 << ", " << gui::name_of(pace) << ": " << outcome;
    return outcome;
  }

  void ExpectWonAtAPersonsPace(const LevelId& level) { ExpectWon(gui::PlayPace::person, level, least_share_to_spare); }

  void ExpectWon(gui::PlayPace pace, const LevelId& level, float least_share) {
    const Outcome outcome = Play(pace, level);
    EXPECT_TRUE(outcome.complete) << outcome;
    EXPECT_GE(outcome.share_to_spare(), least_share) << outcome;
  }

  void ExpectNotWonTooSoonUnpaced(const LevelId& level) {
    const Outcome outcome = Play(gui::PlayPace::unpaced, level);
    EXPECT_FALSE(outcome.complete && outcome.elapsed <= outcome.limit * unpaced_share_too_soon) << outcome;
  }
};

const LevelId cove_1{"driftwood-cove", 0}, cove_2{"driftwood-cove", 1}, cove_3{"driftwood-cove", 2};
const LevelId bay_1{"lantern-bay", 0}, bay_2{"lantern-bay", 1}, bay_3{"lantern-bay", 2};

TEST_P(AutomaticPlayPace, DriftwoodCoveLevel1IsWonAtAPersonsPace) { ExpectWonAtAPersonsPace(cove_1); }
TEST_P(AutomaticPlayPace, DriftwoodCoveLevel2IsWonAtAPersonsPace) { ExpectWonAtAPersonsPace(cove_2); }
TEST_P(AutomaticPlayPace, DriftwoodCoveLevel3IsWonAtAPersonsPace) { ExpectWonAtAPersonsPace(cove_3); }
TEST_P(AutomaticPlayPace, LanternBayLevel1IsWonAtAPersonsPace) { ExpectWonAtAPersonsPace(bay_1); }
TEST_P(AutomaticPlayPace, LanternBayLevel2IsWonAtAPersonsPace) { ExpectWonAtAPersonsPace(bay_2); }
TEST_P(AutomaticPlayPace, LanternBayLevel3IsWonAtAPersonsPace) { ExpectWonAtAPersonsPace(bay_3); }

TEST_P(AutomaticPlayPace, DriftwoodCoveLevel1IsWonAtABeginnersPace) {
  ExpectWon(gui::PlayPace::beginner, cove_1, least_share_to_spare_at_a_beginners_pace);
}

TEST_P(AutomaticPlayPace, DriftwoodCoveLevel1IsNotWonSoonUnpaced) { ExpectNotWonTooSoonUnpaced(cove_1); }
TEST_P(AutomaticPlayPace, DriftwoodCoveLevel2IsNotWonSoonUnpaced) { ExpectNotWonTooSoonUnpaced(cove_2); }
TEST_P(AutomaticPlayPace, LanternBayLevel1IsNotWonSoonUnpaced) { ExpectNotWonTooSoonUnpaced(bay_1); }
TEST_P(AutomaticPlayPace, LanternBayLevel2IsNotWonSoonUnpaced) { ExpectNotWonTooSoonUnpaced(bay_2); }
TEST_P(AutomaticPlayPace, LanternBayLevel3IsNotWonSoonUnpaced) { ExpectNotWonTooSoonUnpaced(bay_3); }

// One attempt for the balance table: the day "<beach> <number>" of
// CORAL_BALANCE_DAY, at the pace of CORAL_BALANCE_PACE ("person" or
// "beginner"), the game's draws from the seed CORAL_BALANCE_SEED.
TEST_P(AutomaticPlayPace, DISABLED_OneAttemptForTheBalanceTable) {
  const char* day = std::getenv("CORAL_BALANCE_DAY");
  const char* pace = std::getenv("CORAL_BALANCE_PACE");
  const char* seed = std::getenv("CORAL_BALANCE_SEED");
  ASSERT_TRUE(day && pace && seed) << "CORAL_BALANCE_DAY, CORAL_BALANCE_PACE and CORAL_BALANCE_SEED are needed";
  std::istringstream words(day);
  LevelId level;
  unsigned number = 0;
  ASSERT_TRUE(words >> level.beach >> number && number > 0) << "CORAL_BALANCE_DAY: " << day;
  level.index = number - 1;
  std::cout << "seed " << seed << ": ";
  Play(gui::play_pace_named(pace), level, static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
}

INSTANTIATE_TEST_SUITE_P(Software, AutomaticPlayPace, ::testing::Values(Display::software), DisplayName);

}  // namespace
}  // namespace screens_test
