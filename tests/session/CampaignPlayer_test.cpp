/*
 * Tests CampaignPlayer from two sides: the bytes of its stored record, and the state that its
 * methods leave behind. For the record, sample_items or default_items supplies the items, a test
 * may replace one, record() joins those that a version holds, and campaign_object() wraps the
 * result as a shared object where the load has to go through the object stream. The other tests
 * call the player directly, and those on upgrades take them from a small beach document that a
 * fixture loads. Records are compared byte for byte, so item order and object ids must match what
 * the save writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/TutorialPlayer.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/io/Failure.hpp"
#include "gamedata/beach_document_fixture.hpp"
#include "session/record_bytes.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using core::CampaignPlayer;
using session_test::Bytes;

const std::string campaign_name = "class corva::tidewell::core::CampaignPlayer";
const std::string result_name = "class corva::tidewell::core::CampaignLevelResult";

// A stored campaign as its record items 1 to 20 (index 0 unused), each as its
// bytes, so that a test can cut a record to a version or damage one item.
using Items = std::vector<std::string>;

// The last item that each record version holds.
int last_item(int version) {
  // Indexed by version: version 1 adds item 15, version 2 adds 16 and 17, and versions 3, 4 and 5
  // add one item each. Any other version gets all 20, so that a load can fail only because of the
  // version number itself.
  static const int last[] = {14, 15, 17, 18, 19, 20};
  return version >= 0 && version <= 5 ? last[version] : 20;
}

// The record of the version made of the items that the version holds (all
// of them for an unknown version).
std::string record(Items items, int version) {
  // Item 1 is filled in here, so whatever the caller has in it is overwritten. The items come by
  // value, which leaves the caller's set as it was.
  items[1] = Bytes().i32(version).str();
  std::string bytes;
  for (int item = 1; item <= last_item(version); ++item) bytes += items[item];
  return bytes;
}

// A player with every field set. The level result is written with the object
// id result_id and its count with result_id + 1; `reserved` is the byte that
// version 1 added and nothing reads.
Items sample_items(std::uint8_t reserved = 0, std::int32_t result_id = 2) {
  // Entries inside a container stand in the order in which the save writes them back, since a test
  // compares the loaded and saved record byte for byte. Changing a value here also means changing
  // the numbers expected in ReadsEveryVersion.
  Items items(21);
  items[2] = Bytes()
                 .i32(1)
                 .sized("coast-level-01")
                 .new_shared(result_id, result_id + 1, result_name, Bytes().i32(0).u8(1).str())
                 .str();
  // The key joins beach and level with a hyphen, so "coast" and "level-01" are stored as
  // "coast-level-01". State 1 is read back as passed and 0 as open.
  items[3] = Bytes().i32(2).sized("coast-level-01").u8(1).sized("coast-level-02").u8(0).str();
  items[4] = Bytes().i32(1250).str();
  items[5] = Bytes().sized("coast").str();
  items[6] = Bytes().u8(1).str();
  // One beach with two building kinds, each followed by its upgrade index: the cloakroom at 1 and
  // the food building at 0. Index 0 is a real upgrade, as a missing one reads as -1.
  items[7] = Bytes().i32(1).sized("coast").i32(2).u8(logic::building_cloakroom).i32(1).u8(logic::building_food).i32(0).str();
  items[8] = Bytes().i32(2).sized("coast").u8(0).sized("lagoon").u8(1).str();
  items[9] = Bytes().i32(1).sized("coast-changing-booth").i32(2).str();
  items[10] = Bytes().i32(1).sized("coast").i32(1).sized("palms").i32(1).str();
  items[11] = Bytes().i32(1).sized("coast").f32(0.5f).str();
  items[12] = Bytes().i32(1).sized("coast").i32(2).sized("changing-booth").sized("changing-cabana").str();
  items[13] = Bytes().u8(1).str();
  items[14] = Bytes().i32(1).sized("coast").i32(3).str();
  items[15] = Bytes().u8(reserved).str();
  items[16] = Bytes().i32(1).sized("changing-booth").str();
  items[17] = Bytes().i32(1).sized("palm-small").str();
  items[18] = Bytes().i32(1).sized("coast").i32(40).str();
  // The perk values 0.25 and 1.0 are exact in binary, so they can be compared with EXPECT_EQ after
  // the round trip.
  items[19] = Bytes().i32(1).sized("coast").i32(2).u8(core::perk_item_price).f32(0.25f).u8(core::perk_bonus_lifetime).f32(1.0f).str();
  items[20] = Bytes().u8(1).str();
  return items;
}

// A new player: every container empty, the reserved flag 1.
Items default_items() {
  // An empty container, an empty string and a zero amount are all written as the 32-bit number 0,
  // so one filler serves every item but the one-byte flags set below.
  Items items(21, Bytes().i32(0).str());
  items[6] = Bytes().u8(1).str();
  for (int flag : {13, 15, 20}) items[flag] = Bytes().u8(0).str();
  return items;
}

// The stream of one shared reference to a campaign whose record holds no
// objects: the campaign's tag comes first, so "long" is new at its count.
std::string campaign_object(const std::string& body) {
  return Bytes().new_shared(2, 3, campaign_name, body).str();
}

CampaignPlayer loaded(const std::string& bytes) {
  CampaignPlayer player;
  // A record read with one field too many or too few shows up here, as bytes left over or a failed
  // read, even when the test itself looks at other fields.
  EXPECT_TRUE(session_test::read_record(player, bytes).consumed_all);
  return player;
}

std::uint8_t result_value(const CampaignPlayer& player, const std::string& beach, const std::string& level) {
  const auto result = std::dynamic_pointer_cast<core::CampaignLevelResult>(player.level_result(beach, level));
  // 0xFF stands both for no result and for a result of another class, so a comparison with a real
  // value fails in either case without a null pointer being followed.
  return result ? result->value() : 0xFF;
}

TEST(CampaignPlayerRecord, NewPlayerWritesTheCurrentVersionWithDefaults) {
  EXPECT_EQ(session_test::saved_record(CampaignPlayer()), record(default_items(), 5));
}

// Every version is read with the fields it holds; the later ones keep their
// defaults, and the reserved byte of version 1 on is read and dropped.
TEST(CampaignPlayerRecord, ReadsEveryVersion) {
  for (int version = 0; version <= 5; ++version) {
    SCOPED_TRACE("version " + std::to_string(version));
    CampaignPlayer player;
    // 0x5A is unlike the 0 that a save writes for the reserved byte, so the two cannot be mistaken
    // for each other. At version 0 the record ends at item 14 and the byte is not in it.
    const session_test::RecordRead read = session_test::read_record(player, record(sample_items(0x5A), version));
    EXPECT_TRUE(read.consumed_all);

    EXPECT_EQ(result_value(player, "coast", "level-01"), 1);
    EXPECT_EQ(player.level_state("coast", "level-01"), core::level_state_passed);
    EXPECT_EQ(player.level_state("coast", "level-02"), core::level_state_open);
    EXPECT_EQ(player.money(), 1250);
    EXPECT_EQ(player.current_beach(), "coast");
    EXPECT_EQ(player.building_upgrade("coast", logic::building_cloakroom), 1);
    EXPECT_EQ(player.building_upgrade("coast", logic::building_food), 0);
    // The beach has an entry but the lounge has none in it, which gives -1. A beach without an
    // entry is an error instead, as BuildingLookupsNeedTheBeachSetUp shows.
    EXPECT_EQ(player.building_upgrade("coast", logic::building_lounge), -1);
    EXPECT_EQ(player.beach_state("coast"), core::beach_state_open);
    EXPECT_EQ(player.beach_state("lagoon"), core::beach_state_locked);
    EXPECT_EQ(player.building_animation("coast", "changing-booth"), 2);
    EXPECT_EQ(player.decor_upgrade("coast", "palms"), 1);
    EXPECT_TRUE(player.is_building_upgrade_exists("coast", "changing-cabana"));
    EXPECT_TRUE(player.is_story_shown());
    EXPECT_EQ(player.campaign_progress_index("coast"), 3);

    // From here on the expected value depends on the version. A version 3 record, for example,
    // ends at item 18: the seen upgrades and the experience of 40 are there, but the perks read as
    // 0 and the automatic adjustment as false.
    EXPECT_EQ(player.is_building_upgrade_seen("changing-booth"), version >= 2);
    EXPECT_EQ(player.is_decor_upgrade_seen("palm-small"), version >= 2);
    EXPECT_EQ(player.decor_experience("coast"), version >= 3 ? 40 : 0);
    EXPECT_EQ(player.perk_value("coast", core::perk_item_price), version >= 4 ? 0.25f : 0.0f);
    EXPECT_EQ(player.perk_value("coast", core::perk_bonus_lifetime), version >= 4 ? 1.0f : 0.0f);
    EXPECT_EQ(player.perks_auto_adjustment(), version >= 5);
  }
}

TEST(CampaignPlayerRecord, WritesWhatItReadByteForByte) {
  const std::string current = record(sample_items(), 5);
  EXPECT_EQ(session_test::saved_record(loaded(current)), current);

  // An old record is written in the current version, the fields it lacked
  // at their defaults.
  Items upgraded = sample_items();
  // The version 0 record stops at item 14. Item 15 needs no change, because the sample's reserved
  // byte is already the 0 that the save writes, so only items 16 to 20 go back to their defaults.
  for (int item = 16; item <= 20; ++item) upgraded[item] = default_items()[item];
  EXPECT_EQ(session_test::saved_record(loaded(record(sample_items(0x5A), 0))), record(upgraded, 5));
}

TEST(CampaignPlayerRecord, TravelsAsASharedObjectOfItsTypeName) {
  const auto player = std::make_shared<CampaignPlayer>(loaded(record(sample_items(), 5)));
  // The campaign is object 2 with tag 1; its result is object 3 (count 4)
  // with tag 2, "long" tag 3; the campaign's count is object 5.
  const std::string body = record(sample_items(0, 3), 5);
  // In a record on its own the result is object 2, the default of sample_items. Here the campaign
  // has taken 2, so the result moves to 3 and its count to 4. The campaign's own count is numbered
  // after the body and becomes 5.
  const std::string expected = Bytes().new_shared(2, 5, campaign_name, body, 3).str();
  const std::string written = session_test::saved_shared(player);
  EXPECT_EQ(written, expected);

  const auto read = session_test::read_shared<CampaignPlayer>(written, session_test::profile_file_mask);
  ASSERT_TRUE(read);
  // The copies are compared as bare records, in which ids start afresh, so the wrapping does not
  // matter here.
  EXPECT_EQ(session_test::saved_record(*read), session_test::saved_record(*player));
}

TEST(CampaignPlayerRecord, AVersionTheReaderDoesNotKnowEndsTheLoad) {
  // -1 and 6 lie just outside the known range of 0 to 5, and the last value is the largest that
  // the field can hold.
  for (int version : {-1, 6, 0x7FFFFFFF}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::string bytes = campaign_object(record(default_items(), version));
    // The same damage is read twice: with the profile files' mask the failure comes out as an
    // exception, and with mask 0 as a null pointer and the failed flag. Both ways have to report
    // it.
    EXPECT_THROW(session_test::read_shared<CampaignPlayer>(bytes, session_test::profile_file_mask),
                 corva::io::Failure);
    bool failed = false;
    EXPECT_FALSE(session_test::read_shared<CampaignPlayer>(bytes, 0, &failed));
    EXPECT_TRUE(failed);
  }
  // The same bytes with version 5 do load, which shows that the failures above come from the
  // version number and not from the wrapping.
  EXPECT_TRUE(session_test::read_shared<CampaignPlayer>(campaign_object(record(default_items(), 5)),
                                                       session_test::profile_file_mask));
}

// In the profiles file the players' records sit inside the profiles; a
// campaign of an unknown version ends the load at its profile.
TEST(CampaignPlayerRecord, AnUnknownVersionInTheProfilesFileEndsItsLoad) {
  test_support::TempFolder folder;
  const std::string path = folder.file("saves/profiles.dat");
  std::string damaged_campaign;
  {
    core::Profiles profiles(path);
    for (const char* name : {"Ann", "Bob"}) {
      auto profile = std::make_shared<core::Profile>(name);
      auto campaign = std::make_shared<CampaignPlayer>();
      // The amounts have to differ: they make Bob's record unlike Ann's, so that the search for it
      // further down cannot stop at Ann's, which comes first in the file.
      campaign->add_money(name[0] == 'A' ? 100 : 777);
      auto tutorial = std::make_shared<core::TutorialPlayer>();
      tutorial->complete_action(name);
      profile->set_property(campaign);
      profile->set_property(tutorial);
      profiles.add(profile);
      // Overwritten in each round, so after the loop it holds the record of the last profile,
      // Bob's.
      damaged_campaign = session_test::saved_record(*campaign);
    }
  }
  std::string file = test_support::read_file(path);
  const std::size_t bob = file.find(damaged_campaign);
  ASSERT_NE(bob, std::string::npos);
  // The version is the first four bytes of the record. Replacing 5 by 6 keeps the length, so
  // nothing after it moves and the version is the only thing wrong in the file.
  file.replace(bob, 4, Bytes().i32(6).str());
  test_support::write_file(path, file);

  core::Profiles profiles(path);
  // Bob's profile is dropped as a whole, while Ann's, read before it, stays with both of its
  // properties.
  ASSERT_EQ(profiles.size(), 1u);
  const auto ann = profiles.profile_at(0);
  EXPECT_EQ(ann->name(), "Ann");
  ASSERT_TRUE(ann->find_property<CampaignPlayer>());
  EXPECT_EQ(ann->find_property<CampaignPlayer>()->money(), 100);
  ASSERT_TRUE(ann->find_property<core::TutorialPlayer>());
  EXPECT_TRUE(ann->find_property<core::TutorialPlayer>()->is_action_complete("Ann"));
}

TEST(CampaignPlayerRecord, TruncatedAtEveryLengthFailsCleanly) {
  const auto player = std::make_shared<CampaignPlayer>(loaded(record(sample_items(), 5)));
  const std::string whole = session_test::saved_shared(player);
  // The lengths run from 0 to one byte short of the whole, so every cut lacks something. Even a
  // loss of only the last byte must not pass for a complete object.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string cut = whole.substr(0, length);
    EXPECT_THROW(session_test::read_shared<CampaignPlayer>(cut, session_test::profile_file_mask), corva::io::Failure);
    bool failed = false;
    EXPECT_FALSE(session_test::read_shared<CampaignPlayer>(cut, 0, &failed));
    EXPECT_TRUE(failed);
  }
}

// The text of the failure that reading the record raises with the profile
// files' mask; empty when it raises none.
std::string failure_of(const std::string& body) {
  // The body is wrapped as object 2 with count 3, so a body that holds an object of its own would
  // have to number it from 3.
  try {
    session_test::read_shared<CampaignPlayer>(campaign_object(body), session_test::profile_file_mask);
  } catch (const corva::io::Failure& failure) {
    return failure.what();
  }
  return {};
}

TEST(CampaignPlayerRecord, DamagedValuesFailTheLoad) {
  struct Case {
    const char* what;
    int item;
    std::string bytes;
    const char* message;  // part of the failure's text; empty for any failure
  };
  const std::string tutorial_name = "class corva::tidewell::core::TutorialPlayer";
  // Each case replaces a single item of an otherwise valid default record, so the load gets as far
  // as that item and fails there. The -2 cases use the marker of the long count form, which lists
  // accept but maps and sets do not.
  const Case cases[] = {
      {"map count beyond the data", 2, Bytes().i32(0x7FFFFFFF).str(), "Invalid container count (2147483647)."},
      {"negative map count", 9, Bytes().i32(-1).str(), "Invalid container count (-1)."},
      {"list count form of a map", 14, Bytes().i32(-2).i32(0).str(), "Invalid container count (-2)."},
      {"negative list count", 12, Bytes().i32(1).sized("coast").i32(-3).str(), "Invalid container count (-3)."},
      {"list form of a set", 16, Bytes().i32(-2).i32(0).str(), "Invalid container count (-2)."},
      {"string beyond the data", 5, Bytes().i32(0x7FFFFFF0).str(), "Invalid string length"},
      {"level state 3", 3, Bytes().i32(1).sized("coast-level-01").u8(3).str(),
       "Invalid value while reading enum corva::tidewell::core::LevelState."},
      {"beach state 3", 8, Bytes().i32(1).sized("coast").u8(3).str(),
       "Invalid value while reading enum corva::tidewell::core::BeachState."},
      {"building kind 12", 7, Bytes().i32(1).sized("coast").i32(1).u8(12).i32(0).str(),
       "Invalid value while reading enum corva::tidewell::logic::BuildingKind."},
      {"perk kind 12", 19, Bytes().i32(1).sized("coast").i32(1).u8(12).f32(0).str(),
       "Invalid value while reading enum corva::tidewell::core::PerkKind."},
      {"result class without factory", 2,
       Bytes().i32(1).sized("k").new_shared(3, 4, "class corva::tidewell::core::NoSuchResult", Bytes().i32(0).u8(1).str()).str(),
       ""},
      {"result that is not a level result", 2,
       Bytes().i32(1).sized("k").new_shared(3, 4, tutorial_name, Bytes().i32(1).i32(0).u8(0).str()).str(), ""},
  };
  for (const Case& damaged : cases) {
    SCOPED_TRACE(damaged.what);
    Items items = default_items();
    // The index is the item's number in the record, so a case for the beach states names item 8.
    items[damaged.item] = damaged.bytes;
    const std::string failure = failure_of(record(items, 5));
    EXPECT_FALSE(failure.empty());
    EXPECT_NE(failure.find(damaged.message), std::string::npos) << failure;
  }
}

TEST(CampaignPlayerRecord, ListsTakeTheLongCountForm) {
  Items items = default_items();
  // In the long form -2 comes first and the real count follows: here one beach, then -2, then 1,
  // then one building id. A short-form reader would take -2 itself for the count.
  items[12] = Bytes().i32(1).sized("coast").i32(-2).i32(1).sized("changing-booth").str();
  const CampaignPlayer player = loaded(record(items, 5));
  EXPECT_TRUE(player.is_building_upgrade_exists("coast", "changing-booth"));
}

// The transactions work on copies: a copy holds every field, shares the level
// results, and changes apart from the original.
TEST(CampaignPlayerCopy, CopiesEveryFieldAndSharesTheResults) {
  const CampaignPlayer original = loaded(record(sample_items(), 5));
  const std::string original_record = session_test::saved_record(original);

  CampaignPlayer constructed(original);
  CampaignPlayer assigned;
  assigned = original;
  // The clone comes back as a bare pointer to the base class, and the unique_ptr takes ownership
  // of it. The cast below checks that the factory made the full type and not just some object.
  std::unique_ptr<corva::io::Object> cloned(corva::clone_by_type_name(original));
  ASSERT_TRUE(dynamic_cast<CampaignPlayer*>(cloned.get()));
  CampaignPlayer& by_factory = dynamic_cast<CampaignPlayer&>(*cloned);

  for (CampaignPlayer* copy : {&constructed, &assigned, &by_factory}) {
    EXPECT_EQ(session_test::saved_record(*copy), original_record);
    // This compares the pointers, so it holds only if the copy refers to the same result object
    // and not to an equal one.
    EXPECT_EQ(copy->level_result("coast", "level-01"), original.level_result("coast", "level-01"));
    // The changes touch a plain number, a map, a map within a map and a set. As each copy is
    // compared before it is changed, a later copy would also reveal state shared with an earlier
    // one.
    copy->add_money(5);
    copy->set_level_state("coast", "level-02", core::level_state_passed);
    copy->set_perk_value("coast", core::perk_item_price, 0.75f);
    copy->add_seen_decor_upgrade("fountain");
  }
  EXPECT_EQ(session_test::saved_record(original), original_record);
}

TEST(CampaignPlayer, MoneyNeverGoesBelowZero) {
  CampaignPlayer player;
  player.add_money(30);
  // 30 - 50 would be -20 and is held at 0. The 20 added next gives 20 and not 0, so the shortfall
  // is not remembered.
  player.add_money(-50);
  EXPECT_EQ(player.money(), 0);
  player.add_money(20);
  EXPECT_EQ(player.money(), 20);
}

// Stored values are untrusted: sums stay inside int32.
TEST(CampaignPlayer, SumsStopAtTheInt32Limits) {
  CampaignPlayer player;
  player.add_money(0x7FFFFFF0);
  player.add_money(0x7FFFFFF0);
  EXPECT_EQ(player.money(), 0x7FFFFFFF);
  player.add_decor_experience("coast", 0x7FFFFFF0);
  player.add_decor_experience("coast", 100);
  EXPECT_EQ(player.decor_experience("coast"), 0x7FFFFFFF);
  // The smallest int32 is written as a subtraction because the literal 0x80000000 would be
  // unsigned. Added to 0x7FFFFFFF it gives -1, which the lower limit turns into 0.
  player.add_decor_experience("coast", -0x7FFFFFFF - 1);
  EXPECT_EQ(player.decor_experience("coast"), 0);
}

TEST(CampaignPlayer, MissingEntriesReadAsTheirDefaults) {
  const CampaignPlayer player;
  EXPECT_EQ(player.level_state("coast", "level-01"), core::level_state_locked);
  // The missing beach state is -1 and not 0, since a stored 0 reads as open. A level without an
  // entry counts as locked instead.
  EXPECT_EQ(player.beach_state("coast"), -1);
  EXPECT_FALSE(player.level_result("coast", "level-01"));
  EXPECT_EQ(player.building_animation("coast", "changing-booth"), -1);
  EXPECT_EQ(player.decor_experience("coast"), 0);
  EXPECT_EQ(player.perk_value("coast", core::perk_item_price), 0.0f);
  EXPECT_EQ(player.campaign_progress_index("coast"), 0);
  EXPECT_FALSE(player.is_building_upgrade_seen("changing-booth"));
  EXPECT_FALSE(player.is_story_shown());
}

TEST(CampaignPlayer, LevelsAndBuildingsAreKeyedByBeach) {
  CampaignPlayer player;
  player.set_level_state("coast", "level-01", core::level_state_passed);
  player.set_building_animation("coast", "changing-booth", 1);
  EXPECT_EQ(player.level_state("lagoon", "level-01"), core::level_state_locked);
  EXPECT_EQ(player.building_animation("lagoon", "changing-booth"), -1);
  // The joined key is the only identity: "coast-level" + "01" is the same level.
  EXPECT_EQ(player.level_state("coast-level", "01"), core::level_state_passed);
}

TEST(CampaignPlayer, KeepsTheBestLevelResult) {
  CampaignPlayer player;
  const auto first = std::make_shared<core::CampaignLevelResult>(core::level_result_completed);
  player.set_level_result("coast", "level-01", first);
  EXPECT_EQ(player.level_result("coast", "level-01"), first);

  // An equal result does not replace the stored one: the pointer still has to be the first object.
  // Only a better result takes its place, and a worse one offered afterwards is ignored.
  player.set_level_result("coast", "level-01", std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
  EXPECT_EQ(player.level_result("coast", "level-01"), first);

  const auto better = std::make_shared<core::CampaignLevelResult>(core::level_result_gold_time);
  player.set_level_result("coast", "level-01", better);
  EXPECT_EQ(player.level_result("coast", "level-01"), better);
  player.set_level_result("coast", "level-01", first);
  EXPECT_EQ(player.level_result("coast", "level-01"), better);
}

TEST(CampaignPlayer, PerkValuesAreClampedToZeroToOne) {
  CampaignPlayer player;
  player.set_perk_value("coast", core::perk_item_price, 1.5f);
  player.set_perk_value("coast", core::perk_bonus_lifetime, -0.2f);
  player.set_perk_value("lagoon", core::perk_item_price, 0.4f);
  EXPECT_EQ(player.perk_value("coast", core::perk_item_price), 1.0f);
  EXPECT_EQ(player.perk_value("coast", core::perk_bonus_lifetime), 0.0f);
  // A value inside the range is stored unchanged, so comparing with the same literal is exact. It
  // also shows that the two beaches keep separate values for the same perk.
  EXPECT_EQ(player.perk_value("lagoon", core::perk_item_price), 0.4f);
  EXPECT_EQ(player.perk_value("lagoon", core::perk_seller_speed), 0.0f);
}

TEST(CampaignPlayer, FlagsAndSeenUpgrades) {
  CampaignPlayer player;
  player.set_story_shown();
  player.set_perks_auto_adjustment(true);
  player.add_seen_building_upgrade("changing-booth");
  player.add_seen_decor_upgrade("palm-small");
  player.set_current_beach("lagoon");
  player.set_campaign_progress_index("lagoon", 4);
  player.set_beach_state("lagoon", core::beach_state_complete);
  EXPECT_TRUE(player.is_story_shown());
  EXPECT_TRUE(player.perks_auto_adjustment());
  EXPECT_TRUE(player.is_building_upgrade_seen("changing-booth"));
  // "palm-small" was added only to the decors, so this fails if the two kinds of seen upgrade
  // share one set.
  EXPECT_FALSE(player.is_building_upgrade_seen("palm-small"));
  EXPECT_TRUE(player.is_decor_upgrade_seen("palm-small"));
  EXPECT_EQ(player.current_beach(), "lagoon");
  EXPECT_EQ(player.campaign_progress_index("lagoon"), 4);
  EXPECT_EQ(player.beach_state("lagoon"), core::beach_state_complete);
  player.set_perks_auto_adjustment(false);
  EXPECT_FALSE(player.perks_auto_adjustment());
}

// Upgrades come from a beach document, as the session buys them.
class CampaignPlayerUpgrades : public gamedata_test::BeachDocumentTest {
 protected:
  CampaignPlayerUpgrades() {
    // The position of an upgrade in its list is its index: the booth and the sapling are 0, the
    // cabana and the palm pair 1. The tests expect these numbers, so the order here matters.
    add_beach_document("coast",
                       "<upgrades><buildings><cloakroom>"
                       "<upgrade. building_id='changing-booth' price='0'/>"
                       "<upgrade. building_id='changing-cabana' price='900'/>"
                       "</cloakroom></buildings><decors><palms>"
                       "<upgrade. decor_id='palm-sapling' price='0' experience='0'/>"
                       "<upgrade. decor_id='palm-pair' price='450' experience='10'/>"
                       "</palms></decors></upgrades>");
    buildings = std::make_unique<core::BuildingsUpgrades>(section("coast", "upgrades/buildings"), "coast");
    decors = std::make_unique<core::DecorsUpgrades>(section("coast", "upgrades/decors"), "coast");
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_TRUE(buildings->load());
    EXPECT_TRUE(decors->load());
  }

  // The reference points into the loaded table, which the fixture keeps as a member for the length
  // of the test.
  const core::BuildingUpgrade& cabana() const { return buildings->building_upgrade(logic::building_cloakroom, 1); }
  const core::DecorUpgrade& palm_pair() const { return decors->decor_upgrade("palms", 1); }

  std::unique_ptr<core::BuildingsUpgrades> buildings;
  std::unique_ptr<core::DecorsUpgrades> decors;
  CampaignPlayer player;
};

TEST_F(CampaignPlayerUpgrades, BuildingLookupsNeedTheBeachSetUp) {
  EXPECT_EQ(gamedata_test::runtime_error_of([&] { player.building_upgrade("coast", logic::building_cloakroom); }),
            "Cannot get upgrade for building");
  EXPECT_EQ(gamedata_test::runtime_error_of([&] { player.is_building_upgrade_exists("coast", "changing-cabana"); }),
            "Cannot get building id upgrade for beach");
  EXPECT_EQ(gamedata_test::runtime_error_of([&] { player.decor_upgrade("coast", "palms"); }),
            "Cannot get upgrade for decor");

  // The reset creates the beach's empty entries. After it the same lookups answer -1 or false
  // where they threw before, so a beach has to be reset or bought for, or come from a loaded
  // record, before it is asked about.
  player.reset_beach_buildings("coast");
  player.reset_beach_decors("coast");
  for (auto kind = logic::BuildingKind{}; kind < logic::building_kind_count; corva::increment_enum(kind))
    EXPECT_EQ(player.building_upgrade("coast", kind), -1);
  EXPECT_FALSE(player.is_building_upgrade_exists("coast", "changing-cabana"));
  EXPECT_EQ(player.decor_upgrade("coast", "palms"), -1);
}

TEST_F(CampaignPlayerUpgrades, BuyingABuildingTwiceListsItTwice) {
  // A purchase needs no reset first, as it makes the beach's entry itself. The upgrade index is
  // simply set to 1 again, while the id is appended to the beach's list a second time.
  player.add_building_upgrade("coast", cabana());
  player.add_building_upgrade("coast", cabana());
  EXPECT_EQ(player.building_upgrade("coast", logic::building_cloakroom), 1);
  EXPECT_TRUE(player.is_building_upgrade_exists("coast", "changing-cabana"));
  EXPECT_FALSE(player.is_building_upgrade_exists("coast", "changing-booth"));
  const std::string beach = Bytes().sized("coast").str();
  const std::string cabana_id = Bytes().sized("changing-cabana").str();
  // The repeated id cannot be seen through the player's methods, so the saved bytes are searched
  // for the list item: one beach, "coast", a count of 2 and the cabana's id twice.
  EXPECT_NE(session_test::saved_record(player).find(Bytes().i32(1).raw(beach).i32(2).raw(cabana_id + cabana_id).str()),
            std::string::npos);

  player.reset_beach_buildings("coast");
  EXPECT_EQ(player.building_upgrade("coast", logic::building_cloakroom), -1);
  EXPECT_FALSE(player.is_building_upgrade_exists("coast", "changing-cabana"));
}

TEST_F(CampaignPlayerUpgrades, EveryDecorPurchaseAddsItsExperience) {
  player.set_decor_upgrade("coast", "palms", palm_pair());
  player.set_decor_upgrade("coast", "palms", palm_pair());
  EXPECT_EQ(player.decor_upgrade("coast", "palms"), 1);
  // The beach has an entry by now, so an unknown decor gives -1 instead of an error.
  EXPECT_EQ(player.decor_upgrade("coast", "fountains"), -1);
  // The palm pair carries 10 experience and is bought twice: 10 + 10 = 20. Taking off 25 would
  // leave -5, which is held at 0.
  EXPECT_EQ(player.decor_experience("coast"), 20);
  player.add_decor_experience("coast", -25);
  EXPECT_EQ(player.decor_experience("coast"), 0);

  // This purchase brings the experience back to 10, so the 0 expected after the reset can only
  // come from the reset itself.
  player.set_decor_upgrade("coast", "palms", palm_pair());
  player.reset_beach_decors("coast");
  EXPECT_EQ(player.decor_experience("coast"), 0);
  EXPECT_EQ(player.decor_upgrade("coast", "palms"), -1);
}

}  // namespace
