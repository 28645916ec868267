// Saved players whose records name what the game data does not know (a byte
// changed inside an id, or a record saved with other game data): the
// unknown entries are dropped, the rest of the player kept and made whole,
// the file kept aside as a damaged one and the player told once; every
// lookup the map, the upgrades, the perks and a level make then works.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/SaveTrouble.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "session/record_bytes.hpp"
#include "session/sample_session.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using namespace session_test;
using test_support::read_file;
using test_support::write_file;

// Both tests go the same way: a record is written, start_with loads it beside the game data, and
// play_marina logs in and does the lookups. gtest builds a new fixture object for each test, so
// session_ and money start afresh.
class SavedPlayersNamingUnknownIds : public ::testing::Test {
 protected:
  std::string level_id(const std::string& beach, unsigned index) const {
    return session_.level(beach, index).level_id();
  }

  // Marina as the game saves her: the cove's first three days passed, a
  // snack hut and a flower bed bought, a perk raised, the upgrades seen.
  std::string saved_marina() {
    sample_.log_in("Marina");
    core::CampaignPlayer& player = *sample_.campaign();
    // Indexes 0 to 2 are passed, which leaves index 3 as the level that a case below expects to be
    // open and current.
    for (unsigned i = 0; i < 3; ++i) {
      player.set_level_state(cove, level_id(cove, i), passed);
      player.set_level_result(cove, level_id(cove, i),
                              std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
    }
    // The money is added first so that the two purchases below have something to be paid from.
    player.add_money(500);
    const core::BeachDescriptor& beach = *session_.beach(cove);
    // Index 1 is the step after the first food building. The checks below know this purchase as
    // "snack-hut", and a player who loses it falls back to index 0.
    session_.buy_building_upgrade(cove, beach.buildings_upgrades().building_upgrade(logic::building_food, 1));
    session_.buy_decor_upgrade(cove, "cove-flowers", beach.decors_upgrades().decor_upgrade("cove-flowers", 1));
    player.set_perk_value(cove, core::perk_item_price, 0.5f);
    player.add_seen_building_upgrade("snack-hut");
    player.add_seen_decor_upgrade("cove-flower-bed");
    session_.set_current_beach(cove);
    // Read after the purchases and before the profile is let go, so it is the balance that goes
    // into the file. The first test compares the reloaded player with it.
    money = player.money();
    session_.reset_current_profile();
    sample_.profiles.save();
    return read_file(sample_.profiles_path());
  }

  // The file read anew, as at a start: the players, then the game data.
  void start_with(const std::string& bytes) {
    // Dropping, logging and keeping the file aside are done by the time this method returns, so a
    // test must open its LogTail and remove an older ".bad" copy before calling it.
    write_file(sample_.profiles_path(), bytes);
    sample_.profiles.load();
    session_.load_game_data();
  }

  // Logs Marina in and makes every lookup the screens and a level make.
  core::CampaignPlayer& play_marina() {
    const auto marina = sample_.profiles.find("Marina");
    // EXPECT and not ASSERT, because gtest's fatal checks need a function returning void and this
    // one returns a reference.
    EXPECT_NE(marina, nullptr);
    session_.set_current_profile(marina);
    core::CampaignPlayer& player = *sample_.campaign();
    // The locked bay is visited too. The lists filled here are not looked at: the calls are the
    // check, since an exception thrown by a lookup fails the test.
    for (unsigned i = 0; i < session_.beaches_size(); ++i) {
      const std::string& beach = session_.beach_at(i)->id();
      std::vector<std::string> buildings;
      session_.bought_building_upgrades(beach, buildings);
      std::vector<core::BuildingUpgrade> building_offers;
      session_.available_building_upgrades(beach, building_offers);
      std::vector<std::shared_ptr<core::DecorDescriptor>> decors;
      session_.bought_decors(beach, decors);
      std::vector<core::DecorUpgrade> decor_offers;
      session_.available_decor_upgrades(beach, decor_offers);
      // This must hold for a locked beach as well, and after the beach's own state entry was
      // dropped.
      EXPECT_NE(session_.current_level_of(beach), nullptr) << beach;
    }
    EXPECT_NE(session_.current_level(), nullptr);
    std::vector<std::shared_ptr<logic::Building>> level_buildings;
    // Building the level's buildings from the loaded upgrades needs at least one to be left, so a
    // beach whose upgrades were dropped must have got its first ones back.
    session_.create_buildings(level_buildings);
    EXPECT_FALSE(level_buildings.empty());
    return player;
  }

  SampleSession sample_;
  // A reference into sample_, so sample_ has to stay declared above it: members are initialised in
  // the order they are declared.
  core::Session& session_ = sample_.session;
  // Marina's balance at the time of saving. It stays 0 in a test that does not call saved_marina.
  int money = 0;
};

// Each case starts from the same good record and spoils one byte, so the loss it checks can come
// from that byte alone.
TEST_F(SavedPlayersNamingUnknownIds, TheUnknownIsDroppedTheRestKeptAndMadeWholeAndThePlayerToldOnce) {
  const std::string saved = saved_marina();
  // The record names a level by beach id, dash and level id. "driftwood-cove-" takes 15 bytes, so
  // offset 20 in the case below falls inside the level's own part, at its offset 5.
  const std::string cove_level_4 = cove + "-" + level_id(cove, 3);
  // The second number given to with_id_byte_changed is an offset counted from 0: 3 in
  // "float-shack" is the "a", and 13 in "driftwood-cove" is the last "e". The case that writes "D"
  // at offset 0 alters nothing but the letter's case, and the id must still count as unknown.
  const struct {
    const char* what;
    std::string damaged;
    // Run after the reload. The lambdas hold the fixture by reference, so a level_id call inside
    // them asks the newly loaded game data.
    std::function<void(const core::CampaignPlayer&)> expect;
  } cases[] = {
      {"a bought building (\"float-shack\" as \"flo;t-shack\"): owned, it stays bought",
       with_id_byte_changed(saved, "float-shack", 1, 3, ';'),
       [&](const core::CampaignPlayer& player) {
         // saved_marina never buys this one, so finding it after its entry was dropped shows that
         // loading puts it back.
         EXPECT_TRUE(player.is_building_upgrade_exists(cove, "float-shack"));
       }},
      {"the building upgrades' beach: the cove's buildings start anew, its other progress stays",
       with_id_byte_changed(saved, cove, 2, 13, ';'),
       [&](const core::CampaignPlayer& player) {
         // The bought hut is lost with the whole beach entry, while the water cart, which
         // saved_marina did not buy, is given again. Passed levels are recorded apart from
         // buildings and are untouched.
         EXPECT_FALSE(player.is_building_upgrade_exists(cove, "snack-hut"));
         EXPECT_TRUE(player.is_building_upgrade_exists(cove, "water-cart"));
         EXPECT_EQ(player.level_state(cove, level_id(cove, 2)), passed);
       }},
      {"the current beach: the open one is played", with_id_byte_changed(saved, cove, 1, 0, 'D'),
       [&](const core::CampaignPlayer& player) { EXPECT_EQ(player.current_beach(), cove); }},
      {"the cove's state: it is open again, as its levels tell", with_id_byte_changed(saved, cove, 3, 5, ';'),
       [&](const core::CampaignPlayer& player) {
         // The two beaches differ in what remains: the cove still has passed levels to prove it
         // was open, the bay has none and falls back to locked.
         EXPECT_EQ(player.beach_state(cove), core::beach_state_open);
         EXPECT_EQ(player.beach_state(bay), core::beach_state_locked);
       }},
      {"the bay's state: it stays locked", with_id_byte_changed(saved, bay, 2, 5, ';'),
       [&](const core::CampaignPlayer& player) { EXPECT_EQ(player.beach_state(bay), core::beach_state_locked); }},
      {"the decor upgrades' beach: the cove's decors start anew, its experience stays",
       with_id_byte_changed(saved, cove, 4, 13, ';'),
       [&](const core::CampaignPlayer& player) {
         // The decor was bought at step 1 and is back at 0. Experience is a separate entry under
         // the same beach id and must outlive the loss.
         EXPECT_EQ(player.decor_upgrade(cove, "cove-flowers"), 0);
         EXPECT_GT(player.decor_experience(cove), 0);
       }},
      {"the open level's state: the level after the passed ones opens again",
       with_id_byte_changed(saved, cove_level_4, 1, 20, ';'),
       [&](const core::CampaignPlayer& player) {
         // With indexes 0 to 2 still passed, index 3 is worked out again as the next level, and
         // the session must choose it as current.
         EXPECT_EQ(player.level_state(cove, level_id(cove, 3)), open);
         EXPECT_EQ(session_.current_level_id(), level_id(cove, 3));
       }},
      {"a seen decor", with_id_byte_changed(saved, "cove-flower-bed", 1, 12, ';'),
       [&](const core::CampaignPlayer& player) { EXPECT_TRUE(player.is_building_upgrade_seen("snack-hut")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Guards the table itself: if an id or offset no longer met the saved text, the record would
    // stay whole and the case would test nothing.
    ASSERT_NE(c.damaged, saved);
    // The copy left by the case before would otherwise be compared with this one's bytes. Removing
    // a file that is not there is no error.
    std::filesystem::remove(sample_.profiles_path() + ".bad");
    const LogTail log;
    start_with(c.damaged);
    EXPECT_NE(log.text().find("is unknown to the game; it is dropped"), std::string::npos) << log.text();
    // The copy is the file as it was found, byte for byte, not the repaired record.
    EXPECT_EQ(read_file(sample_.profiles_path() + ".bad"), c.damaged);
    const auto notice = sample_.profiles.trouble().take_notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, core::SaveTrouble::Kind::players_partly_kept_aside);
    // Marina counts as read although some of her entries were dropped.
    EXPECT_EQ(notice->read_players, 1u);
    EXPECT_FALSE(sample_.profiles.trouble().take_notice()) << "told once";

    const core::CampaignPlayer& player = play_marina();
    EXPECT_EQ(player.money(), money);
    EXPECT_EQ(player.level_result(cove, level_id(cove, 1)) != nullptr, true);
    EXPECT_FLOAT_EQ(player.perk_value(cove, core::perk_item_price), 0.5f);
    c.expect(player);
    // Logs Marina out so that the next case loads its players with no current profile.
    session_.reset_current_profile();
  }

  // A record the game knows whole is not kept aside.
  std::filesystem::remove(sample_.profiles_path() + ".bad");
  // The same path with the untouched text, after the last case's copy was removed: no new copy and
  // no notice may appear.
  start_with(saved);
  EXPECT_FALSE(std::filesystem::exists(sample_.profiles_path() + ".bad"));
  EXPECT_FALSE(sample_.profiles.trouble().take_notice());
  play_marina();
}

// What another game data may name: a level, a beach, a building's look, a
// perk the beach lacks, upgrades past the lists. Each goes; a campaign made
// of nothing else is a fresh one.
TEST_F(SavedPlayersNamingUnknownIds, EveryKindOfUnknownEntryGoes) {
  // The entries are put in through the player's own setters, so the file is well formed and
  // nothing but its names and numbers is strange to the game data.
  sample_.log_in("Marina");
  core::CampaignPlayer& player = *sample_.campaign();
  player.set_level_state(cove, "level-99", passed);
  player.set_level_result("nowhere-bay", "level-01",
                          std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
  player.set_beach_state("nowhere-bay", core::beach_state_open);
  // Two ways to fail: here a known building with a look it does not have, on the next line an
  // unknown building with look 0.
  player.set_building_animation(cove, "towel-mat", 42);
  player.set_building_animation(cove, "no-such-building", 0);
  // The same pair for perks: a perk the known cove lacks, then a known perk on an unknown beach.
  player.set_perk_value(cove, core::perk_shark_cycles, 1);
  player.set_perk_value("nowhere-bay", core::perk_item_price, 1);
  player.add_decor_experience("nowhere-bay", 10);
  player.set_campaign_progress_index("nowhere-bay", 2);
  player.add_seen_building_upgrade("no-such-building");
  player.add_seen_decor_upgrade("no-such-decor");
  // The kind is known and the index is not: 99 lies past the end of the cove's food list.
  player.add_building_upgrade(cove, core::BuildingUpgrade(99, logic::building_food, "", ""));
  // Resetting a beach leaves an entry under its id, which is what the last two expected messages
  // name.
  player.reset_beach_buildings("nowhere-bay");
  player.reset_beach_decors("nowhere-bay");
  session_.reset_current_profile();
  sample_.profiles.save();

  const LogTail log;
  start_with(read_file(sample_.profiles_path()));
  core::CampaignPlayer& read = play_marina();
  // One text for each entry made above. The check is not fatal, so a run lists all the missing
  // messages at once.
  for (const char* entry :
       {"the state of level driftwood-cove-level-99", "the result of level nowhere-bay-level-01",
        "the state of beach nowhere-bay", "the look of building driftwood-cove-towel-mat",
        "the look of building driftwood-cove-no-such-building", "a perk on driftwood-cove: shark-cycles",
        "the perks of beach nowhere-bay", "the decor experience of beach nowhere-bay",
        "the campaign progress of beach nowhere-bay", "the seen upgrade of building no-such-building",
        "the seen upgrade of decor no-such-decor", "a building upgrade on driftwood-cove: food",
        "the building upgrades of beach nowhere-bay", "the decor upgrades of beach nowhere-bay"})
    EXPECT_NE(log.text().find("Player Marina: " + std::string(entry) + " is unknown"), std::string::npos) << entry;
  EXPECT_EQ(read.building_upgrade(cove, logic::building_food), 0) << "the free first one again";
  // -1 is the answer when no look is recorded, so 42 is gone and not replaced by another look.
  EXPECT_EQ(read.building_animation(cove, "towel-mat"), -1);
  EXPECT_EQ(read.beach_state("nowhere-bay"), core::beach_state_none);
  // The cove and the bay: the states were filled in for the known beaches and the unknown one was
  // not kept.
  EXPECT_EQ(read.beach_states().size(), 2u);
}

}  // namespace
