// The automatic player ("game/@user_emulator_enabled") plays every normal
// level of the sample campaign from a fresh profile (with the buildings the
// level requires) to its end, watched
// frame by frame. The result of each level (complete or failed, the money,
// the customers served and the mission's progress, the same every ten
// seconds of play, and at the end what the counting missions count and how
// many customers came) is a golden trace,
// tests/screens/golden/automatic_play_<beach>_<level>.txt, which every run
// must give again. Each level runs in a process of its own.
//
// After an intended change: CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R AutomaticPlay
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelFinishSettings.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/Session.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerMoodKind.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/Item.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/mission_progress.hpp"
#include "screens/support/visitors.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;

constexpr float frame_seconds = 0.05f;
constexpr int frames_a_trace_line = 200;
// Far beyond the longest level's time: a level that never ends fails here.
constexpr float play_limit_seconds = 1200.0f;

// What the counting missions count, kept by the test: the customers who
// finished happy (and those who finished unhappy, read as they finish: a
// customer gone from the game has no mood left to read) and the items
// customers took, by name.
class MissionCounts : public logic::GameActionListener {
 public:
  void on_game_action(const logic::GameAction& action) override {
    if (action.kind() == logic::customer_finish_operate) {
      const auto& customer = action.data<logic::GameActionCustomerFinishOperate>().customer;
      const bool happy = customer->mood_kind() != logic::mood_dissatisfied && !customer->is_scared();
      finished_happy += happy;
      finished_unhappy += !happy;
    }
    if (action.kind() == logic::customer_took_item)
      ++took[action.data<logic::GameActionCustomerTookItem>().item->name()];
  }
  bool is_finished() override { return false; }

  std::string Text() const {
    std::ostringstream text;
    text << finished_happy << " finished happy; took";
    for (const auto& [name, n] : took) text << " " << name << " " << n;
    return text.str();
  }

  int finished_happy = 0;
  int finished_unhappy = 0;
  std::map<std::string, int> took;
};

// The offers of the current level's required buildings among those the
// beach has on sale now, as the upgrades screen's start finds them.
std::vector<core::BuildingUpgrade> RequiredBuildingOffers(const core::Session& session, const std::string& beach) {
  const core::LevelCommonSettings& settings = session.current_level()->common_settings();
  std::vector<std::string> required(settings.required_buildings_size());
  required.resize(settings.required_buildings(required.data(), static_cast<unsigned>(required.size())));
  std::vector<core::BuildingUpgrade> offers;
  session.available_building_upgrades(beach, offers);
  std::erase_if(offers, [&required](const core::BuildingUpgrade& offer) {
    return std::ranges::find(required, offer.building_id()) == required.end();
  });
  return offers;
}

class AutomaticPlay : public GameDesktopFixture, public ::testing::WithParamInterface<LevelId> {
 protected:
  void SetUp() override {
    GameDesktopFixture::SetUp();
    Configure("game", "user_emulator_enabled=\"true\"");
  }
  void TearDown() override {
    GameDesktopFixture::TearDown();
    visitors.reset();
    counts.reset();
  }

  std::string Totals() const {
    std::ostringstream line;
    line << "money " << campaign()->money() << " served " << visitors->served << " mission "
         << (desktop->mission()->is_completed() ? "complete" : "open") << " (" << MissionProgress(*desktop->mission()) << ")";
    return line.str();
  }

  // The buildings the level asks for, as the upgrades screen buys them
  // before it lets the level start: a player never plays it without them.
  void OwnTheRequiredBuildings(const std::string& beach) {
    for (const core::BuildingUpgrade& offer : RequiredBuildingOffers(session(), beach))
      session().buy_building_upgrade(beach, offer);
  }

  std::shared_ptr<Visitors> visitors = std::make_shared<Visitors>();
  std::shared_ptr<MissionCounts> counts = std::make_shared<MissionCounts>();
};

std::string GoldenPath(const LevelId& level) {
  return (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/screens/golden" /
          ("automatic_play_" + level.beach + "_" + std::to_string(level.index + 1) + ".txt"))
      .string();
}

TEST_P(AutomaticPlay, PlaysTheLevelToItsEnd) {
  const LevelId& level = GetParam();
  StartGame();
  ChooseLevel(level);
  OwnTheRequiredBuildings(level.beach);
  MakeDesktop();
  desktop->start_level();
  desktop->add_listener(visitors);
  desktop->add_listener(counts);
  std::ostringstream trace;
  trace << level.beach << " level " << level.index + 1 << ", played by the automatic player\n";
  int frames = 0;
  while (completed + failed == 0 && frames * frame_seconds < play_limit_seconds) {
    Frame(frame_seconds);
    if (++frames % frames_a_trace_line == 0) trace << frames * frame_seconds << "s " << Totals() << "\n";
  }
  trace << "end at " << frames * frame_seconds << "s: "
        << (completed ? "level complete" : failed ? "level failed" : "still playing") << ", " << Totals() << "\n";
  // Whether the level asked more than its customers could give: how many
  // came and how many went off unhappy (unserved, or served too late).
  trace << visitors->customers.size() << " customers came, " << counts->finished_unhappy << " left unhappy, "
        << counts->Text() << "\n";
  EXPECT_EQ(completed + failed, 1) << "the level ends once\n" << trace.str();

  const std::string path = GoldenPath(level);
  if (test_support::UpdatingGolden()) {
    test_support::write_file(path, trace.str());
    return;
  }
  EXPECT_EQ(trace.str(), test_support::read_file(path))
      << "differs from " << path << "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
}

std::string LevelName(const ::testing::TestParamInfo<LevelId>& info) {
  std::string name;
  bool upper = true;
  for (const char c : info.param.beach) {
    if (c == '-') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name + "Level" + std::to_string(info.param.index + 1);
}

// The normal levels; driftwood-cove's third is a search level.
INSTANTIATE_TEST_SUITE_P(SampleCampaign, AutomaticPlay,
                         ::testing::Values(LevelId{"driftwood-cove", 0}, LevelId{"driftwood-cove", 1},
                                           LevelId{"driftwood-cove", 3}, LevelId{"driftwood-cove", 4},
                                           LevelId{"lantern-bay", 0}, LevelId{"lantern-bay", 1},
                                           LevelId{"lantern-bay", 2}, LevelId{"lantern-bay", 3}),
                         LevelName);

// The money a level's golden trace says the automatic player earned in
// winning it; a level the trace shows lost stops the campaign there.
int MoneyEarnedWinning(const LevelId& level) {
  std::istringstream trace(test_support::read_file(GoldenPath(level)));
  const std::string won = ": level complete, money ";
  for (std::string line; std::getline(trace, line);)
    if (const auto at = line.find(won); line.starts_with("end at ") && at != std::string::npos)
      return std::stoi(line.substr(at + won.size()));
  ADD_FAILURE() << "the automatic player does not win " << level.beach << " level " << level.index + 1;
  return 0;
}

// A campaign player reaches each level with what the levels before paid
// (the money each earned, as its trace shows, and its reward; a search
// level's coins counted as nothing) less the buildings the levels asked
// for, and no perks or decors bought. The upgrades screen's start buys the
// next level's required buildings or, short of money, only offers a
// replay: every level's buildings must be on sale and affordable in turn.
class SampleCampaignEconomy : public GameDesktopFixture {};

TEST_F(SampleCampaignEconomy, AWinnerAffordsEveryLevelsRequiredBuildingsInTurn) {
  StartGame();
  std::int64_t money = 0;
  for (unsigned b = 0; b < session().beaches_size(); ++b) {
    const std::string beach = session().beach_at(b)->id();
    for (unsigned i = 0; i < session().levels_size(beach); ++i) {
      const LevelId level{beach, i};
      ChooseLevel(level);
      const core::LevelCommonSettings& settings = session().current_level()->common_settings();
      const std::vector<core::BuildingUpgrade> offers = RequiredBuildingOffers(session(), beach);
      EXPECT_EQ(offers.size(), settings.required_buildings_size()) << beach << " level " << i + 1 << ": not on sale";
      for (const core::BuildingUpgrade& offer : offers) {
        EXPECT_LE(offer.price(), money) << beach << " level " << i + 1 << " needs " << offer.building_id();
        money -= offer.price();
        session().buy_building_upgrade(beach, offer);
      }
      if (session().level(beach, i).kind() == core::level_normal) money += MoneyEarnedWinning(level);
      money += settings.finish_settings().inc_money();
    }
  }
}

// Every timed action of the seller is held for one play of its pictures,
// in whichever direction he faces: a play of 0 s or an endless one (no
// frames, a frame rate of 0) would be a content fault.
class SellerActionPlayerContent : public GameDesktopFixture {};

TEST_F(SellerActionPlayerContent, EveryTimedSellerActionPlaysForAWhileInEveryDirection) {
  StartGame();
  StartLevel({"driftwood-cove", 0});
  const auto animation = gui::subject_animation_controller(*desktop->game().seller());
  ASSERT_NE(animation, nullptr);
  for (int action = gui::seller_action_welcome; action < gui::seller_action_count; ++action)
    for (int direction = 0; direction < gui::direction_count; ++direction) {
      const float play = animation->play_time(action, direction);
      EXPECT_TRUE(std::isfinite(play) && play > 0)
          << gui::name_of(static_cast<gui::SellerAnimationActionId>(action)) << " facing " << direction << ": " << play;
    }
}

}  // namespace
}  // namespace screens_test
