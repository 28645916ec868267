// The unattended run's modes on the packed game, each level cut short (its
// mission completed, or its time run out, as soon as it has started) so
// that they take seconds: the first level alone and its card left up; a
// saved campaign taken up again at its last level and played to its end;
// the complete campaign started over in a loop; a level that keeps failing
// given up on after three attempts. A run succeeds only when no level it
// played was failed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "gui/desktop/GameDesktopCommon.hpp"
#include "gui/screens/LevelCompleteScreen.hpp"
#include "logic/MissionBase.hpp"
#include "screens/end_to_end_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;
using corva::tidewell::AutomaticPlayMode;
using corva::tidewell::AutomaticPlayRun;

constexpr int run_update_limit = 50 * 60 * 30;

class EndToEndRunModes : public EndToEndTest {
 protected:
  using CutShort = std::function<void(logic::MissionBase&)>;

  // Plays the mode until the run is over or `until` holds, each started
  // level's mission cut short. False when the limit came first.
  bool Play(AutomaticPlayMode mode, const CutShort& cut_short,
            const std::function<bool()>& until = [] { return false; }) {
    run = MakeRun(mode);
    return Drive(*run, run_update_limit, [&] {
      if (auto* level = InALevel(); level != nullptr && level->desktop() != nullptr)
        cut_short(*level->desktop()->mission());
      return until();
    });
  }

  core::CampaignPlayer& campaign() const {
    return *session().current_profile()->find_property<core::CampaignPlayer>();
  }

  // "<beach> <level>" of every level of the campaign, in order.
  std::vector<std::string> CampaignLevels() const {
    std::vector<std::string> levels;
    for (unsigned b = 0; b < session().beaches_size(); ++b) {
      const std::string& beach = session().beach_at(b)->id();
      for (unsigned l = 0; l < session().levels_size(beach); ++l)
        levels.push_back(beach + " " + session().level(beach, l).level_id());
    }
    return levels;
  }

  // Marina, named on the first start, has passed every level but the
  // campaign's last and holds the money for anything it needs; the run
  // finds her in the main menu.
  void ResumeAtTheLastLevel() {
    ASSERT_TRUE(NameNewPlayer());
    core::CampaignPlayer& player = campaign();
    player.set_story_shown();
    player.add_money(100000);
    const unsigned beaches = session().beaches_size();
    for (unsigned b = 0; b < beaches; ++b) {
      const std::string& beach = session().beach_at(b)->id();
      session().start_beach(beach);
      const unsigned levels = session().levels_size(beach);
      const bool last = b + 1 == beaches;
      for (unsigned l = 0; l < levels - (last ? 1 : 0); ++l)
        player.set_level_state(beach, session().level(beach, l).level_id(), core::level_state_passed);
      if (!last) player.set_beach_state(beach, core::beach_state_complete);
    }
    session().set_current_beach(session().beach_at(beaches - 1)->id());
    session().profiles().save();
  }

  static void Complete(logic::MissionBase& mission) { mission.complete(); }
  // An hour passes for the mission at once: far beyond the level's time.
  static void RunOutOfTime(logic::MissionBase& mission) {
    if (!mission.is_over()) mission.update(3600.0f);
  }

  std::unique_ptr<AutomaticPlayRun> run;
};

// The lines of the output, each cut before its money: "<beach> <level>:
// level complete" for a level's line, the whole line otherwise.
std::vector<std::string> Outcomes(const std::string& output) {
  std::vector<std::string> outcomes;
  std::istringstream in(output);
  const std::string level_line = "Automatic play of ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(level_line, 0) == 0) line = line.substr(level_line.size(), line.find(',') - level_line.size());
    outcomes.push_back(line);
  }
  return outcomes;
}

TEST_P(EndToEndRunModes, TheFirstLevelAloneEndsTheRunWithItsCardStillUp) {
  ASSERT_TRUE(Play(AutomaticPlayMode::first_level, Complete)) << lines.str();
  EXPECT_EQ(Outcomes(lines.str()), std::vector<std::string>{"driftwood-cove level-01: level complete"});
  EXPECT_NE(top<gui::LevelCompleteScreen>(), nullptr) << "left up for the screenshot";
  EXPECT_TRUE(run->succeeded());
}

TEST_P(EndToEndRunModes, AFailedFirstLevelIsTheRunsResult) {
  ASSERT_TRUE(Play(AutomaticPlayMode::first_level, RunOutOfTime)) << lines.str();
  EXPECT_EQ(Outcomes(lines.str()), std::vector<std::string>{"driftwood-cove level-01: level failed"});
  EXPECT_FALSE(run->succeeded());
}

// The level failed at its first attempt is complete at its second, and the
// campaign with it; a day was lost all the same.
TEST_P(EndToEndRunModes, ACampaignCompletedAfterAFailedAttemptIsNoSuccess) {
  ResumeAtTheLastLevel();
  const auto fail_first_attempt = [this](logic::MissionBase& mission) {
    if (lines.str().empty())
      RunOutOfTime(mission);
    else
      Complete(mission);
  };
  ASSERT_TRUE(Play(AutomaticPlayMode::campaign, fail_first_attempt)) << lines.str();
  const std::string last = CampaignLevels().back();
  EXPECT_EQ(Outcomes(lines.str()), (std::vector<std::string>{last + ": level failed", last + ": level complete",
                                                             "Automatic play: campaign complete"}));
  EXPECT_FALSE(run->succeeded());
}

TEST_P(EndToEndRunModes, ASavedCampaignIsTakenUpAgainAndPlayedToItsEnd) {
  ResumeAtTheLastLevel();
  ASSERT_TRUE(Play(AutomaticPlayMode::campaign, Complete)) << lines.str();
  const std::vector<std::string> expected{CampaignLevels().back() + ": level complete",
                                          "Automatic play: campaign complete"};
  EXPECT_EQ(Outcomes(lines.str()), expected);
  EXPECT_TRUE(run->succeeded());
}

TEST_P(EndToEndRunModes, TheLoopStartsTheCompleteCampaignOverForTheSamePlayer) {
  ResumeAtTheLastLevel();
  const std::string first_level = CampaignLevels().front() + ": level complete";
  const auto played_again = [&] {
    const std::vector<std::string> outcomes = Outcomes(lines.str());
    return outcomes.size() >= 2 && outcomes[outcomes.size() - 2] == "Automatic play: campaign complete" &&
           outcomes.back() == first_level;
  };
  ASSERT_TRUE(Play(AutomaticPlayMode::loop, Complete, played_again)) << lines.str();
  EXPECT_TRUE(played_again()) << lines.str();
  EXPECT_EQ(session().current_profile()->name(), "Marina");
  const std::string last_beach = session().beach_at(session().beaches_size() - 1)->id();
  EXPECT_EQ(campaign().beach_state(last_beach), core::beach_state_locked) << "a fresh campaign";
}

TEST_P(EndToEndRunModes, ALevelThatKeepsFailingIsGivenUpOnAfterThreeAttempts) {
  ASSERT_TRUE(Play(AutomaticPlayMode::campaign, RunOutOfTime)) << lines.str();
  const std::string first = CampaignLevels().front();
  EXPECT_EQ(Outcomes(lines.str()),
            (std::vector<std::string>{first + ": level failed", first + ": level failed", first + ": level failed",
                                      "Automatic play: " + first + " failed 3 times, campaign not complete"}));
  EXPECT_FALSE(run->succeeded());
}

INSTANTIATE_TEST_SUITE_P(Software, EndToEndRunModes, ::testing::Values(Display::software), DisplayName);

}  // namespace
}  // namespace screens_test
