// A saved player whose record names what the game does not know, played
// through the real screens of the packed game after a new start: the player
// is told once, as for a damaged file, and the campaign map, the perks, the
// upgrades and a level of each beach all come up and play.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Session.hpp"
#include "corva/kite/app_paths.hpp"
#include "gui/controls/MoneyControl.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/ConfirmSavedGameScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "gui/screens/UpgradesScreen_Impl_.hpp"
#include "platform/window_messages.hpp"
#include "screens/packed_campaign_fixture.hpp"
#include "session/record_bytes.hpp"
#include "support/TempFolder.hpp"

namespace screens_test {
namespace unknown_ids {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

const std::string cove = "driftwood-cove";
const std::string bay = "lantern-bay";

// What a byte changed in the saved record names instead of what the game knows.
struct Damage {
  const char* what;
  std::vector<std::string (*)(const std::string&)> changes;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

std::string float_shack(const std::string& bytes) {
  return session_test::with_id_byte_changed(bytes, "float-shack", 1, 3, ';');
}
// The beach of the cove's building upgrades.
std::string cove_buildings(const std::string& bytes) {
  return session_test::with_id_byte_changed(bytes, cove, 2, 13, ';');
}
std::string current_beach(const std::string& bytes) { return session_test::with_id_byte_changed(bytes, cove, 1, 0, 'D'); }
// The state of the bay, the beach after the one played.
std::string bay_state(const std::string& bytes) { return session_test::with_id_byte_changed(bytes, bay, 2, 5, ';'); }
std::string seen_decor(const std::string& bytes) {
  return session_test::with_id_byte_changed(bytes, "cove-flower-bed", 1, 12, ';');
}

class SavedPlayerNamingUnknownIds : public PackedCampaignTest, public ::testing::WithParamInterface<Damage> {
 protected:
  std::string level(const std::string& beach, unsigned index) const {
    return session().level(beach, index).level_id();
  }

  // Marina has passed the cove's first three days, bought a flower bed and
  // seen it offered, and has money to spend; the bay, the next beach, is
  // still locked.
  void PlayTheFirstDays() {
    campaign().set_story_shown();
    for (unsigned i = 0; i < 3; ++i) {
      campaign().set_level_state(cove, level(cove, i), core::level_state_passed);
      campaign().set_level_result(cove, level(cove, i),
                                  std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
    }
    campaign().add_money(2000);
    campaign().add_seen_decor_upgrade("cove-flower-bed");
    session().set_current_beach(cove);
  }

  // A new run of the program finds Marina's record damaged.
  void RestartWithTheRecordDamaged() {
    const std::string path = corva::kite::product_path("saves/profiles.dat");
    RestartPackedGame([&] {
      std::string bytes = test_support::read_file(path);
      for (const auto change : GetParam().changes) bytes = change(bytes);
      test_support::write_file(path, bytes);
    });
  }

  // The notice over the main menu, answered.
  void AnswerTheNotice() {
    ASSERT_TRUE(RunUntil([this] { return top<gui::MessageBoxScreen>() != nullptr; }, 20000, true))
        << "the player is told";
    Settle();
    Press(platform::VK_RETURN);
    Settle();
    ASSERT_NE(top<gui::MainMenuScreen>(), nullptr);
  }

  // The map's perks, opened by the money's button and closed again.
  void VisitThePerks() {
    ClickOn(top<gui::CampaignScreen>()->money()->perks_button());
    ASSERT_TRUE(RunUntil([this] { return top<gui::PerksScreen>() != nullptr; }, 5000, true));
    Settle();
    ClickOn(top<gui::PerksScreen>()->ok_button());
    ASSERT_TRUE(RunUntil([this] { return top<gui::CampaignScreen>() != nullptr; }, 5000, true));
    Settle();
  }

  // Play from the map, through the upgrades where something can be bought
  // and the day's task card, into the level.
  void PlayTheCurrentLevel() {
    ClickOn(*top<gui::CampaignScreen>()->play_button());
    ASSERT_TRUE(RunUntil([this] { return top<gui::UpgradesScreen>() || top<gui::LevelTaskScreen>(); }, 30000, true));
    Settle();
    if (auto* upgrades = top<gui::UpgradesScreen>()) {
      passed_the_upgrades = true;
      ClickOn(upgrades->impl().start_button);
    }
    ASSERT_NO_FATAL_FAILURE(PlayFromTheTaskCard());
    RunFor(2000, true);
  }

  bool passed_the_upgrades = false;
};

TEST_P(SavedPlayerNamingUnknownIds, IsToldOnceAndPlaysEveryScreenAndALevelOfEachBeach) {
  StartAsNewPlayer();
  PlayTheFirstDays();
  const int money = campaign().money();
  RestartWithTheRecordDamaged();
  ASSERT_NO_FATAL_FAILURE(AnswerTheNotice());
  EXPECT_TRUE(std::filesystem::exists(corva::kite::product_path("saves/profiles.dat.bad")));
  EXPECT_EQ(campaign().money(), money) << "the rest of the player is kept";
  EXPECT_EQ(campaign().level_state(cove, level(cove, 2)), core::level_state_passed);

  ASSERT_NO_FATAL_FAILURE(OpenTheMap());
  ASSERT_NO_FATAL_FAILURE(VisitThePerks());
  ASSERT_NO_FATAL_FAILURE(PlayTheCurrentLevel());
  EXPECT_TRUE(passed_the_upgrades) << "the money buys something on the cove";
  EXPECT_EQ(session().current_beach_id(), cove);

  // The bay's first level, after a new start that tells nothing more.
  RestartPackedGame();
  ASSERT_TRUE(RunUntil([this] { return top<gui::MainMenuScreen>() != nullptr; }, 20000, true));
  Settle();
  EXPECT_EQ(top<gui::MessageBoxScreen>(), nullptr) << "told once";
  session().start_beach(bay);
  session().set_current_beach(bay);
  ASSERT_NO_FATAL_FAILURE(OpenTheMap());
  ASSERT_NO_FATAL_FAILURE(PlayTheCurrentLevel());
  EXPECT_EQ(session().current_beach_id(), bay);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SavedPlayerNamingUnknownIds,
    ::testing::Values(Damage{"a bought building, \"float-shack\" as \"flo;t-shack\"", {float_shack}},
                      Damage{"the beach of the cove's buildings, the current beach, the bay's state and a seen decor",
                             {cove_buildings, current_beach, bay_state, seen_decor}}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.index == 0 ? "ABuilding" : "ManyIds"; });

}  // namespace unknown_ids
}  // namespace screens_test
