// The campaign map over the packed game, shown on its own above a quiet
// controller: which beaches and markers a profile's progress shows, where
// play, the markers, the menu button and the money's perks button lead, the
// replay of a finished beach, the perks opened by experience gained away,
// the reveal of a progress step reached away, and profiles that have no
// campaign to show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "gui/controls/CampaignLevelMarkersControl.hpp"
#include "gui/controls/CampaignProgressControl.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/LevelRequirementsControl.hpp"
#include "gui/controls/MoneyControl.hpp"
#include "gui/screens/CampaignScreen.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MessageBoxScreen.hpp"
#include "gui/screens/PerksScreen.hpp"
#include "gui/screens/UpgradesScreen.hpp"
#include "platform/window_messages.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
using State = gui::CampaignMarkerState;

const std::string cove_id = "driftwood-cove";
const std::string bay = "lantern-bay";

// Lies over the map while the player is "away" (a level, the upgrades).
class AwayScreen : public gui::BasicScreen {
 public:
  using BasicScreen::BasicScreen;
};

class CampaignScreenTest : public OwnScreenTest {
 protected:
  void SetUp() override { UsePackedGameWithoutThreads(); }


  // Shows the map and lets it build and fade in.
  gui::CampaignScreen& ShowMap() {
    controller->change_screen(gui::create_campaign_screen(screens()));
    RunFor(500, true);
    auto* map = top<gui::CampaignScreen>();
    EXPECT_NE(map, nullptr);
    return *map;
  }

  core::CampaignPlayer& campaign() const { return *session().current_profile()->find_property<core::CampaignPlayer>(); }
  std::string level(const std::string& beach, unsigned index) const { return session().level(beach, index).level_id(); }
  void Pass(const std::string& beach, unsigned index, bool gold = false) {
    campaign().set_level_state(beach, level(beach, index), core::level_state_passed);
    campaign().set_level_result(beach, level(beach, index),
                                std::make_shared<core::CampaignLevelResult>(gold ? core::level_result_gold_time
                                                                                 : core::level_result_completed));
  }
  void CompleteBeach(const std::string& beach) {
    for (unsigned i = 0; i < session().levels_size(beach); ++i) Pass(beach, i);
    campaign().set_beach_state(beach, core::beach_state_complete);
  }

  static std::vector<State> States(const gui::CampaignScreen& map) {
    std::vector<State> states;
    for (const auto& marker : map.markers()->built_markers()) states.push_back(marker.state);
    return states;
  }

  // A screen over the map (the screens change with their transition), then
  // gone again.
  void GoAwayAndBack(const std::function<void()>& while_away) {
    controller->change_screen(std::make_shared<AwayScreen>(screens(), "root/away"));
    ASSERT_TRUE(RunUntil([this] { return top<AwayScreen>() != nullptr; }, 3000, true));
    while_away();
    screens().pop_screen();
    ASSERT_TRUE(RunUntil([this] { return top<AwayScreen>() == nullptr; }, 3000, true));
    RunFor(100, true);
  }
};

TEST_F(CampaignScreenTest, AFreshPlayerSeesTheFirstBeachWithItsFirstLevelToPlay) {
  StartQuietlyWithPlayer();
  const gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(map.beach_button_count(), 1u) << "lantern bay is still locked";
  EXPECT_FALSE(map.beach_button(0).is_enabled()) << "a beach is a picture, not a button";
  EXPECT_EQ(map.replay_button_count(), 0u);
  EXPECT_EQ(States(map), (std::vector<State>{State::available, State::not_available, State::not_available,
                                             State::not_available, State::not_available}));
  EXPECT_EQ(map.markers()->current_marker(), map.markers()->built_markers()[0].button.get());
  EXPECT_EQ(session().current_beach_id(), cove_id);
  EXPECT_EQ(map.money()->money_text(), std::to_wstring(campaign().money()));
  EXPECT_EQ(map.requirements(), nullptr) << "the requirements panel is off by default";
}

TEST_F(CampaignScreenTest, MarkersShowEachLevelsResultAndTheLevelAfterThem) {
  StartQuietlyWithPlayer();
  Pass(cove_id, 0, true);
  Pass(cove_id, 1);
  const gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(States(map), (std::vector<State>{State::complete_gold, State::complete, State::available,
                                             State::not_available, State::not_available}));
  EXPECT_EQ(session().current_level_id(), level(cove_id, 2)) << "the map opened the level after the passes";
  EXPECT_EQ(map.money()->level_text(), L"3");
}

TEST_F(CampaignScreenTest, AFinishedBeachOffersItsReplayWhichRestartsItOnlyWhenConfirmed) {
  Configure("game", "beach_replay_enabled=\"true\"");
  StartQuietlyWithPlayer();
  CompleteBeach(cove_id);
  campaign().set_beach_state(bay, core::beach_state_open);
  campaign().set_level_state(bay, level(bay, 0), core::level_state_open);
  campaign().set_current_beach(cove_id);
  gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(map.beach_button_count(), 2u);
  ASSERT_EQ(map.replay_button_count(), 1u);
  EXPECT_EQ(map.replay_button(0).position(), (corva::math::Point2<int>{414, 124}))
      << "placed by replay-positions/driftwood-cove";
  EXPECT_EQ(session().current_beach_id(), bay) << "the finished beach stays shown but is not played";

  ClickOn(map.replay_button(0));
  RunFor(400, true);
  ASSERT_NE(top<gui::MessageBoxScreen>(), nullptr);
  Press(platform::VK_ESCAPE);
  RunFor(400, true);
  EXPECT_EQ(top<gui::CampaignScreen>(), &map);
  EXPECT_EQ(campaign().beach_state(cove_id), core::beach_state_complete) << "cancel only closes the question";

  ClickOn(map.replay_button(0));
  RunFor(400, true);
  ASSERT_NE(top<gui::MessageBoxScreen>(), nullptr);
  Press(platform::VK_RETURN);
  RunFor(400, true);
  EXPECT_EQ(campaign().beach_state(cove_id), core::beach_state_open);
  EXPECT_EQ(session().current_beach_id(), cove_id);
  EXPECT_EQ(map.replay_button_count(), 0u) << "rebuilt at once";
  EXPECT_EQ(States(map)[0], State::available);
}

TEST_F(CampaignScreenTest, PlayStartsTheLevelWhenNothingCanBeBought) {
  StartQuietlyWithPlayer();
  gui::CampaignScreen& map = ShowMap();
  ClickOn(*map.play_button());
  EXPECT_TRUE(RunUntil([this] { return top<gui::GameScreen>() != nullptr; }, 2000, true));
}

// The playable marker plays as the play button does.
TEST_F(CampaignScreenTest, TheCurrentLevelsMarkerPlaysToo) {
  StartQuietlyWithPlayer();
  gui::CampaignScreen& map = ShowMap();
  ClickOn(*map.markers()->current_marker());
  EXPECT_TRUE(RunUntil([this] { return top<gui::GameScreen>() != nullptr; }, 2000, true));
}

// The map comes with the arrow, though its markers and buttons are made
// while it shows, and keeps it over the beach; the hand shows over its menu
// button and goes again when the mouse leaves it.
TEST_F(CampaignScreenTest, TheMapComesWithTheArrowAndTheHandOnlyOverItsButtons) {
  StartQuietlyWithPlayer();
  const gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(app->GetCursor(), 0);
  const auto over = [this](const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    MoveMouse(at.x + size.width / 2, at.y + size.height / 2);
    Tick();
    return app->GetCursor();
  };
  EXPECT_EQ(over(*map.markers()->built_markers().back().button), 0) << "a level out of reach";
  EXPECT_EQ(over(*map.menu_button()), 1);
  MoveMouse(600, 600);
  Tick();
  EXPECT_EQ(app->GetCursor(), 0);
}

TEST_F(CampaignScreenTest, PlayPassesThroughTheUpgradesWhenSomethingCanBeBought) {
  StartQuietlyWithPlayer();
  Pass(cove_id, 0);
  gui::CampaignScreen& map = ShowMap();
  ClickOn(*map.play_button());
  EXPECT_TRUE(RunUntil([this] { return top<gui::UpgradesScreen>() != nullptr; }, 2000, true))
      << "passing the first level makes its beach's next upgrades available";
}

// Driftwood cove_id's fourth level needs a building a fresh player lacks: with
// the third level passed the panel shows it and leads to the upgrades.
TEST_F(CampaignScreenTest, TheRequirementsPanelShowsOnlyWhatTheNextLevelLacksAndLeadsToTheUpgrades) {
  Configure("game", "level_requirements_control_enabled=\"true\"");
  StartQuietlyWithPlayer();
  gui::CampaignScreen& map = ShowMap();
  ASSERT_NE(map.requirements(), nullptr);
  EXPECT_FALSE(map.requirements()->is_visible()) << "the first level requires nothing";

  for (unsigned index = 0; index < 3; ++index) Pass(cove_id, index);
  GoAwayAndBack([] {});
  ASSERT_NE(map.requirements(), nullptr);
  ASSERT_TRUE(map.requirements()->is_visible());
  ClickOn(map.requirements()->buy_button());
  EXPECT_TRUE(RunUntil([this] { return top<gui::UpgradesScreen>() != nullptr; }, 2000, true));
}

TEST_F(CampaignScreenTest, TheMenuButtonLeavesTheMap) {
  StartQuietlyWithPlayer();
  gui::CampaignScreen& map = ShowMap();
  ClickOn(*map.menu_button());
  RunFor(200, true);
  EXPECT_EQ(top<gui::CampaignScreen>(), nullptr);
}

TEST_F(CampaignScreenTest, TheMoneysPerksButtonOpensThePerksWhoseOkComesBackAndPlayPlays) {
  StartQuietlyWithPlayer();
  gui::CampaignScreen& map = ShowMap();
  ClickOn(map.money()->perks_button());
  RunFor(400, true);
  auto* perks = top<gui::PerksScreen>();
  ASSERT_NE(perks, nullptr);
  ClickOn(perks->ok_button());
  RunFor(400, true);
  EXPECT_EQ(top<gui::CampaignScreen>(), &map);

  ClickOn(map.money()->perks_button());
  RunFor(400, true);
  ASSERT_NE(top<gui::PerksScreen>(), nullptr);
  ClickOn(top<gui::PerksScreen>()->play_button());
  EXPECT_TRUE(RunUntil([this] { return top<gui::GameScreen>() != nullptr; }, 2000, true));
}

// Decor bought on the upgrades screen is experience to spend: back on the
// map the perks open by themselves, once the beach's first level is passed.
TEST_F(CampaignScreenTest, ExperienceGainedAwayOpensThePerksOnceTheFirstLevelIsPassed) {
  StartQuietlyWithPlayer();
  ShowMap();
  GoAwayAndBack([this] { campaign().add_decor_experience(cove_id, 10); });
  EXPECT_NE(top<gui::CampaignScreen>(), nullptr) << "not before the first pass";

  Pass(cove_id, 0);
  GoAwayAndBack([this] { campaign().add_decor_experience(cove_id, 10); });
  EXPECT_NE(top<gui::PerksScreen>(), nullptr);
}

// Each return to the map rebuilds it; a step reached in between must still
// be revealed, so the progress is kept from the last look.
TEST_F(CampaignScreenTest, AProgressStepReachedAwayIsRevealedOnReturn) {
  StartQuietlyWithPlayer();
  campaign().set_campaign_progress_index(cove_id, 1);
  const gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(map.progress()->settled_steps(cove_id), 1);
  EXPECT_EQ(map.progress()->appearing_step(), -1);
  GoAwayAndBack([this] { campaign().set_campaign_progress_index(cove_id, 2); });
  EXPECT_EQ(map.progress()->appearing_step(), 1) << "fails when every rebuild forgets what was shown";
  RunFor(2000);
  EXPECT_EQ(map.progress()->settled_steps(cove_id), 2);
}

// No player (or a player whose campaign is not entered yet) leaves the map
// empty and play idle; nothing reads a campaign that is not there.
TEST_F(CampaignScreenTest, WithoutAPlayersCampaignNothingIsBuiltAndPlayDoesNothing) {
  StartQuietlyWithPlayer();
  session().reset_current_profile();
  gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(map.markers(), nullptr);
  map.on_play();
  map.open_perks();
  RunFor(200, true);
  EXPECT_EQ(top<gui::PerksScreen>(), nullptr) << "no experience to spend without a player";
  EXPECT_EQ(top<gui::CampaignScreen>(), &map);
}

TEST_F(CampaignScreenTest, AMapIsBuiltOnlyOnceTheCampaignIsEntered) {
  StartQuietly();
  const auto profile = std::make_shared<core::Profile>("Marina");
  profiles().add(profile);
  session().set_current_profile(profile);
  const gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(map.markers(), nullptr) << "the first story is still to come";
  campaign().set_story_shown();
  RunFor(100, true);
  ASSERT_NE(map.markers(), nullptr) << "built at the next update";
  EXPECT_EQ(map.beach_button_count(), 1u);
}

// With every beach finished (a profile from elsewhere) no beach can become
// current: the stored one stays and the map still shows.
TEST_F(CampaignScreenTest, AProfileWithNoOpenBeachKeepsItsBeachAndShowsTheMap) {
  StartQuietlyWithPlayer();
  CompleteBeach(cove_id);
  CompleteBeach(bay);
  const gui::CampaignScreen& map = ShowMap();
  EXPECT_EQ(map.beach_button_count(), 2u);
  EXPECT_EQ(session().current_beach_id(), cove_id);
}

}  // namespace
}  // namespace screens_test
