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
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/Session.hpp"
#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/CountMission.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerMoodKind.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/Item.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/Seller.hpp"
#include "logic/TaskListMission.hpp"
#include "screens/game_desktop_fixture.hpp"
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

std::string Progress(const logic::MissionBase& mission);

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
         << (desktop->mission()->is_completed() ? "complete" : "open") << " (" << Progress(*desktop->mission()) << ")";
    return line.str();
  }

  // The buildings the level asks for, as the upgrades screen buys them
  // before it lets the level start: a player never plays it without them.
  void OwnTheRequiredBuildings(const std::string& beach) {
    const core::LevelCommonSettings& settings = session().current_level()->common_settings();
    std::vector<std::string> required(settings.required_buildings_size());
    required.resize(settings.required_buildings(required.data(), static_cast<unsigned>(required.size())));
    std::vector<core::BuildingUpgrade> offers;
    session().available_building_upgrades(beach, offers);
    for (const core::BuildingUpgrade& offer : offers)
      if (std::ranges::find(required, offer.building_id()) != required.end())
        session().buy_building_upgrade(beach, offer);
  }

  std::shared_ptr<Visitors> visitors = std::make_shared<Visitors>();
  std::shared_ptr<MissionCounts> counts = std::make_shared<MissionCounts>();
};

// How far each task of the mission has come: "count/target" a task; the
// counting missions show only their target (the served count is the trace's).
std::string Progress(const logic::MissionBase& mission) {
  std::ostringstream text;
  if (const auto* money = dynamic_cast<const logic::MoneyMission*>(&mission))
    text << money->earned() << "/" << money->target();
  if (const auto* count = dynamic_cast<const logic::CountMission*>(&mission))
    text << "of " << count->target();
  if (const auto* tasks = dynamic_cast<const logic::TaskListMission*>(&mission))
    for (int i = 0; i < tasks->task_slot_count(); ++i)
      text << (i ? " " : "") << tasks->task(i).count << "/" << tasks->task(i).target;
  if (const auto* composite = dynamic_cast<const logic::CompositeMission*>(&mission))
    for (int i = 0; i < composite->mission_count(); ++i) text << (i ? ", " : "") << Progress(*composite->mission(i));
  return text.str();
}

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
