// Logging in, new campaigns and the progression through a beach's levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/TutorialPlayer.hpp"
#include "logic/BuildingKind.hpp"
#include "session/sample_session.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using namespace session_test;

// Drives the session's campaign logic through its public calls: picking the current beach and
// level, unlocking levels, recording purchases and starting over. A test logs in a player, edits
// level or beach states directly on the campaign, then makes a session call that looks at those
// states again. The fixture owns the sample session, a reference to its session, and a spy
// registered before any log-in, so the first log-in already counts as one profile change and one
// level change. A profile must be logged in before the helpers that read the campaign are used.
class SessionCampaign : public ::testing::Test {
 protected:
  SessionCampaign() { session_.set_state_controller(spy_); }

  // Asks the current profile afresh on each call instead of keeping a pointer, so a changed
  // profile or an open transaction is followed.
  std::shared_ptr<core::CampaignPlayer> campaign() const { return sample_.campaign(); }

  std::string level_id(const std::string& beach, unsigned index) const {
    return session_.level(beach, index).level_id();
  }

  // Covers the whole beach in level order, five states for the cove and four for the bay, so a
  // comparison also fails when the number of levels differs.
  States level_states(const std::string& beach) const {
    States states;
    for (unsigned i = 0; i < session_.levels_size(beach); ++i)
      states.push_back(campaign()->level_state(beach, level_id(beach, i)));
    return states;
  }


  // What the interface does when a level is won, and the session's next look.
  void pass(const std::string& level) {
    // The state is written first because setting the current beach again, even to the same one, is
    // what makes the session look at the states, open the next level and move on to it. In the
    // other order the session would still see the level as not passed.
    campaign()->set_level_state(session_.current_beach_id(), level, passed);
    session_.set_current_beach(session_.current_beach_id());
  }

  // The index is the position in the beach's list for that kind. For the cove's lounges 0 is the
  // free towel mat, 1 the deck chair and 2 the sun-bed canopy.
  void buy_building(const std::string& beach, logic::BuildingKind kind, unsigned index) {
    session_.buy_building_upgrade(beach, session_.beach(beach)->buildings_upgrades().building_upgrade(kind, index));
  }

  // The ids come ordered by building kind, not by time of purchase: a bought deck chair takes the
  // towel mat's place at position 1. Tests rely on that when they look at a single position.
  Ids bought_buildings(const std::string& beach) const {
    Ids ids;
    session_.bought_building_upgrades(beach, ids);
    return ids;
  }

  Ids bought_decors(const std::string& beach) const {
    std::vector<std::shared_ptr<core::DecorDescriptor>> decors;
    session_.bought_decors(beach, decors);
    Ids ids;
    for (const auto& decor : decors) ids.push_back(decor->id());
    return ids;
  }

  // Must stay declared before session_, which binds to a member of it.
  session_test::SampleSession sample_;
  core::Session& session_ = sample_.session;
  std::shared_ptr<session_test::StateControllerSpy> spy_ = std::make_shared<session_test::StateControllerSpy>();
};

// Compared as an ordered list, so the sequence matters as much as the content. There is no snack
// hut or deck chair here, and that is what holds back levels 4 and 5 in the progression test.
const Ids cove_free_buildings{"changing-booth", "towel-mat", "float-shack", "shell-stand",
                              "sand-pit",       "water-cart", "lifeguard-chair"};
const Ids cove_free_decors{"cove-flower-pots", "cove-palm-sapling", "cove-sandcastle"};

TEST_F(SessionCampaign, NewPlayerStartsOnTheFirstBeachWithTheFreeUpgrades) {
  // Logging in is enough to give a brand-new profile its campaign; the test makes no separate call
  // to set one up.
  const auto profile = sample_.log_in("Ann");

  EXPECT_EQ(session_.current_beach_id(), cove);
  EXPECT_EQ(session_.current_level_id(), "level-01");
  EXPECT_EQ(session_.current_level()->level_id(), "level-01");
  EXPECT_TRUE(session_.is_first_level());
  EXPECT_EQ(campaign()->beach_state(cove), core::beach_state_open);
  EXPECT_EQ(campaign()->beach_state(bay), core::beach_state_locked);
  EXPECT_EQ(level_states(cove), (States{open, locked, locked, locked, locked}));
  // Beach states and level states are separate: the bay's first level is already open while the
  // bay itself is still locked.
  EXPECT_EQ(level_states(bay), (States{open, locked, locked, locked}));
  EXPECT_EQ(campaign()->money(), 0);

  EXPECT_EQ(bought_buildings(cove), cove_free_buildings);
  EXPECT_EQ(bought_buildings(bay), (Ids{"changing-booth", "deck-chair", "float-shack", "board-rack", "snack-hut",
                                        "slide-tower", "toy-barrow", "lifeguard-chair", "ice-maker", "robot-dock"}));
  EXPECT_EQ(bought_decors(cove), cove_free_decors);
  EXPECT_EQ(bought_decors(bay), (Ids{"bay-plank-path", "bay-stone-basin", "bay-lantern-posts"}));
  // Buildings drawn in several ways get one of their animations.
  EXPECT_GE(campaign()->building_animation(cove, "towel-mat"), 0);
  // The variant is checked as a range, since any of the towel mat's three (0 to 2) is acceptable.
  // The deck chair has two.
  EXPECT_LE(campaign()->building_animation(cove, "towel-mat"), 2);
  EXPECT_GE(campaign()->building_animation(bay, "deck-chair"), 0);
  EXPECT_LE(campaign()->building_animation(bay, "deck-chair"), 1);
  // With 0 being a valid variant, -1 marks a building that has none chosen.
  EXPECT_EQ(campaign()->building_animation(cove, "changing-booth"), -1);

  EXPECT_NE(profile->find_property<core::TutorialPlayer>(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(sample_.profiles_path()));
  EXPECT_EQ(spy_->profile_changes, 1);
  EXPECT_EQ(spy_->level_changes, 1);
}

TEST_F(SessionCampaign, FinishedCampaignStartsOverWithTheStartMoney) {
  // Has to come before the log-in, because the start money is taken from the configuration when
  // the campaign is set up.
  session_test::configure("default_profile_settings/@money", 250);
  const auto profile = sample_.log_in("Ann");
  EXPECT_EQ(campaign()->money(), 250);

  // Makes the campaign differ from a fresh one in money (250 + 1000 = 1250) and in buildings, so
  // the checks below can tell a restart from a campaign left alone.
  campaign()->add_money(1000);
  buy_building(cove, logic::building_lounge, 1);
  campaign()->set_beach_state(cove, core::beach_state_complete);
  campaign()->set_beach_state(bay, core::beach_state_complete);
  // With both beaches complete there is none to go on with, so logging the same profile in again
  // restarts the campaign: money returns to 250 and the deck chair is gone. A beach still open
  // would be continued instead, as in the next-beach test.
  session_.set_current_profile(profile);

  EXPECT_EQ(campaign()->money(), 250);
  EXPECT_EQ(campaign()->beach_state(cove), core::beach_state_open);
  EXPECT_EQ(campaign()->beach_state(bay), core::beach_state_locked);
  EXPECT_EQ(bought_buildings(cove), cove_free_buildings);
}

TEST_F(SessionCampaign, ProgressionThroughABeach) {
  sample_.log_in("Ann");
  const auto sprites = session_.sprites_descriptor(cove);

  // The second level change: the log-in made the first.
  pass("level-01");
  EXPECT_EQ(session_.current_level_id(), "level-02");
  EXPECT_FALSE(session_.is_first_level());
  EXPECT_EQ(spy_->level_changes, 2);
  EXPECT_EQ(session_.sprites_descriptor(cove), sprites);  // same beach: the cache stays

  pass("level-02");
  pass("level-03");
  // Level 4 needs a snack hut, which the player has not bought yet.
  EXPECT_EQ(session_.current_level_id(), "level-03");
  // Passing level 3 does not open level 4 while a required building is missing, so the last passed
  // level stays current.
  EXPECT_EQ(level_states(cove), (States{passed, passed, passed, locked, locked}));
  EXPECT_TRUE(session_.level_descriptor(cove, "level-04").lacks().has_lacks_building("snack-hut"));
  // Log-in, level 2 and level 3 make three. Passing level 3 left the current level as it was, so
  // the controller was not told again.
  EXPECT_EQ(spy_->level_changes, 3);

  // The purchase itself makes the session look at the levels again. No call to set the current
  // beach is needed for level 4 to open and become current.
  buy_building(cove, logic::building_food, 1);
  EXPECT_EQ(session_.current_level_id(), "level-04");
  EXPECT_EQ(session_.level_descriptor(cove, "level-04").lacks().lacks_buildings_size(), 0u);
  EXPECT_EQ(spy_->level_changes, 4);

  pass("level-04");
  EXPECT_EQ(session_.current_level_id(), "level-04");  // level 5 needs a deck chair
  buy_building(cove, logic::building_lounge, 1);
  EXPECT_EQ(session_.current_level_id(), "level-05");
  EXPECT_EQ(campaign()->money(), 0);  // buying never touches the money

  // The beach's last level passed: later purchases keep it current.
  pass("level-05");
  buy_building(cove, logic::building_cloakroom, 1);
  EXPECT_EQ(session_.current_level_id(), "level-05");
  EXPECT_EQ(level_states(cove), (States{passed, passed, passed, passed, passed}));
}

TEST_F(SessionCampaign, CurrentLevelOfABeach) {
  sample_.log_in("Ann");
  // The rows follow one order of choice: an open level wins, otherwise the last passed one,
  // otherwise the first. In the third row level 2 is the answer although level 3 could be played
  // next, because asking for the current level does not open anything.
  const struct {
    States states;
    const char* current;
  } cases[] = {
      {{open, locked, locked, locked, locked}, "level-01"},
      {{passed, open, locked, locked, locked}, "level-02"},
      {{passed, passed, locked, locked, locked}, "level-02"},
      {{locked, open, locked, locked, locked}, "level-02"},
      {{locked, locked, locked, locked, locked}, "level-01"},
      {{passed, passed, passed, passed, passed}, "level-05"},
  };
  // Each row overwrites all five states, so one logged-in player serves for the whole table and
  // the rows do not depend on one another.
  for (const auto& c : cases) {
    sample_.set_level_states(cove, c.states);
    EXPECT_EQ(session_.current_level_of(cove)->level_id(), c.current) << ::testing::PrintToString(c.states);
  }
}

TEST_F(SessionCampaign, NextBeachBecomesCurrentAtTheNextLogIn) {
  const auto profile = sample_.log_in("Ann");
  const auto cove_sprites = session_.sprites_descriptor(cove);
  campaign()->set_beach_state(cove, core::beach_state_complete);
  campaign()->set_beach_state(bay, core::beach_state_open);

  // The same profile is logged in a second time. This counts as a full log-in, so both counters go
  // from 1 to 2.
  session_.set_current_profile(profile);
  EXPECT_EQ(session_.current_beach_id(), bay);
  EXPECT_EQ(session_.current_level_id(), "level-01");
  // The bay's level-01 does not count as the first level: that means the first level of the first
  // beach.
  EXPECT_FALSE(session_.is_first_level());
  EXPECT_EQ(spy_->profile_changes, 2);
  EXPECT_EQ(spy_->level_changes, 2);
  EXPECT_NE(session_.sprites_descriptor(cove), cove_sprites);  // a new beach empties the cache
}

TEST_F(SessionCampaign, StartBeachKeepsOnlyTheFreeUpgrades) {
  sample_.log_in("Ann");
  // Moves the current level to level-02, which the last check of this test needs.
  pass("level-01");
  buy_building(cove, logic::building_food, 1);
  session_.buy_decor_upgrade(cove, "cove-flowers",
                             session_.beach(cove)->decors_upgrades().decor_upgrade("cove-flowers", 1));
  campaign()->set_campaign_progress_index(cove, 2);
  // Stops the test unless there is experience to lose; otherwise the later check for 0 would prove
  // nothing.
  ASSERT_EQ(campaign()->decor_experience(cove), 8);

  session_.start_beach(cove);
  EXPECT_EQ(level_states(cove), (States{open, locked, locked, locked, locked}));
  EXPECT_EQ(bought_buildings(cove), cove_free_buildings);
  EXPECT_EQ(bought_decors(cove), cove_free_decors);
  EXPECT_EQ(campaign()->decor_experience(cove), 0);
  EXPECT_EQ(campaign()->campaign_progress_index(cove), 0);
  // The current level now disagrees with the states, where level-01 is the open one. Code that
  // restarts a beach has to set the current beach again, as pass() does, to bring the two
  // together.
  EXPECT_EQ(session_.current_level_id(), "level-02");  // not recomputed
}

TEST_F(SessionCampaign, NewCampaignForAnotherProfileLeavesTheCurrentOneAlone) {
  sample_.log_in("Ann");
  buy_building(cove, logic::building_lounge, 1);
  campaign()->add_money(40);

  auto other = std::make_shared<core::Profile>("Bea");
  // Builds the campaign inside the profile it is given without logging that profile in, so
  // campaign() below still reads the first player's.
  session_.init_new_profile(other);
  EXPECT_EQ(other->find_property<core::CampaignPlayer>()->current_beach(), cove);
  EXPECT_EQ(campaign()->money(), 40);
  // Position 1 is the lounge; it would read towel-mat if the current campaign had been reset too.
  EXPECT_EQ(bought_buildings(cove)[1], "deck-chair");
}

}  // namespace
