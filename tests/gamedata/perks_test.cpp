/*
 * Checks how a beach's perks section becomes perk settings and how PerkModifiers uses them to
 * change game values. The first tests cover names, clamping and order. The later ones run the
 * modifiers against a fake session, profile and campaign: the session names the current beach,
 * that beach's descriptor gives the range and the number of steps, and the campaign gives the
 * player's value, here from 0 to 1. A perk of several steps changes the base by a percentage; a
 * one-step perk replaces it once bought.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/BeachDescriptor.hpp"
#include "core/PerkKind.hpp"
#include "core/PerkModifiers.hpp"
#include "core/PerkSettings.hpp"
#include "core/PerksSettings.hpp"
#include "gamedata/beach_document_fixture.hpp"

namespace {

namespace core = corva::tidewell::core;
using gamedata_test::runtime_error_of;

class PerksTest : public gamedata_test::BeachDocumentTest {
 protected:
  const core::PerksSettings& load_perks(const std::string& body) {
    add_beach_document("coast", "<perks>" + body + "</perks>");
    // The document has to be added first, because the section is taken from it. A second call
    // replaces perks and ends the life of the reference returned before.
    perks = std::make_unique<core::PerksSettings>(section("coast", "perks"), "coast");
    EXPECT_TRUE(perks->load());
    return *perks;
  }

  std::unique_ptr<core::PerksSettings> perks;
};

TEST(PerkKindTest, NamesRunInValueOrderAndAnythingElseRaises) {
  const char* const names[] = {"seller-speed",        "item-price",          "waiting-time",
                               "bonus-lifetime",      "click-chain-money",   "shark-cycles",
                               "cleaner-woman-speed", "cleaner-robot-speed", "cleaner-robot-slots",
                               "shark-damage-hits",   "customer-entering-speed", "hint-recharge-time"};
  // names needs one entry for each value below perk_kind_count, in enum order; 12 is the first
  // value past the end and -1 the last before the start.
  for (int value = 0; value < core::perk_kind_count; ++value) {
    EXPECT_EQ(core::name_of(core::PerkKind(value)), names[value]);
  }
  EXPECT_EQ(runtime_error_of([] { core::name_of(core::PerkKind(12)); }),
            "Attempt to take non-existent perk name by perk id: '12'");
  EXPECT_EQ(runtime_error_of([] { core::name_of(core::PerkKind(-1)); }),
            "Attempt to take non-existent perk name by perk id: '-1'");
}

TEST_F(PerksTest, TheBeachOffersThePerksItsSectionNames) {
  const core::PerksSettings& offered = load_perks(
      "<shark-cycles page_size='2' price='600' range='0; 50'/>"
      "<seller-speed page_size='4' price='1200' range='10; 40'/>"
      "<unknown-perk page_size='1'/>");

  // Three nodes are given and two perks result: a node with an unknown name is skipped and load
  // still succeeds.
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_TRUE(offered.has(core::perk_seller_speed));
  EXPECT_TRUE(offered.has(core::perk_shark_cycles));
  EXPECT_FALSE(offered.has(core::perk_item_price));
  EXPECT_EQ(runtime_error_of([&] { offered.perk_settings(core::perk_item_price); }),
            "Attempt to take non-existent perk by perk kind");

  const core::PerkSettings& seller = offered.perk_settings(core::perk_seller_speed);
  EXPECT_EQ(seller.kind(), core::perk_seller_speed);
  EXPECT_EQ(seller.page_size(), 4);
  EXPECT_EQ(seller.price(), 1200);
  EXPECT_EQ(seller.range(), std::make_pair(10, 40));

  // In kind order, whatever the document's order.
  core::PerkSettings copied[3];
  // The second argument is the room in the array. Two perks are written, copied[2] keeps the
  // default kind -1, and a room of 1 below limits the copy to one.
  EXPECT_EQ(offered.copy_to(copied, 3), 2u);
  EXPECT_EQ(copied[0].kind(), core::perk_seller_speed);
  EXPECT_EQ(copied[1].kind(), core::perk_shark_cycles);
  EXPECT_EQ(copied[2].kind(), core::PerkKind(-1));
  EXPECT_EQ(offered.copy_to(copied, 1), 1u);
}

TEST_F(PerksTest, APerkHasAtLeastOneStepAndARangeWithoutTwoIntegersIsZero) {
  const core::PerksSettings& offered = load_perks(
      "<seller-speed page_size='0' range='15'/>"
      "<item-price page_size='-3' range='5; 25'/>"
      "<waiting-time price='100'/>");

  // Step counts of 0, -3 and none at all each load as 1.
  EXPECT_EQ(offered.perk_settings(core::perk_seller_speed).page_size(), 1);
  EXPECT_EQ(offered.perk_settings(core::perk_item_price).page_size(), 1);
  EXPECT_EQ(offered.perk_settings(core::perk_waiting_time).page_size(), 1);
  // A range of '15' has one integer, so it is dropped as a whole and becomes 0, 0, the same as a
  // missing range.
  EXPECT_EQ(offered.perk_settings(core::perk_seller_speed).range(), std::make_pair(0, 0));
  EXPECT_EQ(offered.perk_settings(core::perk_waiting_time).range(), std::make_pair(0, 0));
  EXPECT_EQ(offered.perk_settings(core::perk_waiting_time).price(), 100);
}

// The parts of the session that the modifiers read.
struct FakeCampaign {
  float perk_value(const std::string& beach_id, core::PerkKind kind) const {
    const auto value = values.find({beach_id, kind});
    // A perk without a stored value counts as 0, that is, not bought.
    return value == values.end() ? 0.0f : value->second;
  }
  std::map<std::pair<std::string, core::PerkKind>, float> values;
};

struct FakeProfile {
  // Ignores Property and hands back the one campaign, so the modifiers can ask for the campaign
  // type they know and get the fake.
  template <class Property>
  std::shared_ptr<FakeCampaign> find_property() const {
    return campaign;
  }
  std::shared_ptr<FakeCampaign> campaign = std::make_shared<FakeCampaign>();
};

struct FakeSession {
  const std::string& current_beach_id() const { return beach_id; }
  std::shared_ptr<core::BeachDescriptor> beach(const std::string& id) const { return beaches.at(id); }
  std::shared_ptr<FakeProfile> current_profile() const { return profile; }

  std::string beach_id;
  std::map<std::string, std::shared_ptr<core::BeachDescriptor>> beaches;
  std::shared_ptr<FakeProfile> profile = std::make_shared<FakeProfile>();
};

TEST_F(PerksTest, ModifiersApplyTheCurrentBeachsPerksAtThePlayersValue) {
  add_beach_document("coast",
                     "<perks>"
                     "<seller-speed page_size='4' range='10; 50'/>"
                     "<waiting-time page_size='0' range='20; 20'/>"
                     "<shark-damage-hits page_size='1' range='3; 3'/>"
                     "<hint-recharge-time page_size='2' range='0; -40'/>"
                     "</perks>");
  add_beach_document("bay", "<perks><item-price page_size='2' range='100; 100'/></perks>");
  FakeSession session;
  session.beach_id = "coast";
  session.beaches["coast"] = std::make_shared<core::BeachDescriptor>("coast", "coast");
  session.beaches["bay"] = std::make_shared<core::BeachDescriptor>("bay", "bay");
  // The modifiers are given the session's address, so changes to beach_id and values below take
  // effect without a new object; the session has to outlive them.
  const core::PerkModifiers modifiers(&session);
  auto& values = session.profile->campaign->values;

  struct Row {
    core::PerkKind kind;
    float perk_value;  // on the current beach
    float base;
    float expected;
  } const table[] = {
      {core::perk_seller_speed, 0.5f, 200, 260},   // 200 + (10 + 40 * 0.5) % of 200
      {core::perk_seller_speed, 0.0f, 200, 220},   // the first end applies before the perk is bought
      {core::perk_seller_speed, 1.0f, 200, 300},
      {core::perk_shark_damage_hits, 0.0f, 7, 7},  // one step: the base until bought ...
      {core::perk_shark_damage_hits, 0.25f, 7, 3},  // ... then the first end itself
      {core::perk_hint_recharge_time, 1.0f, 50, 30},  // a negative range lowers the value
      {core::perk_hint_recharge_time, 0.5f, 50, 40},
      {core::perk_waiting_time, 0.0f, 60, 60},      // page size 0 loads as one step
      {core::perk_waiting_time, 1.0f, 60, 20},
      {core::perk_item_price, 1.0f, 17.5f, 17.5f},  // offered on another beach only
  };
  // A value v of a perk with several steps gives base * (1 + (first + (last - first) * v) / 100).
  // For hint-recharge-time at 0.5 that is 0 + -40 * 0.5 = -20 percent, and 50 becomes 40. The
  // item-price row stores its value under coast, which does not offer that perk, so 17.5 stays.
  for (const Row& row : table) {
    values[{"coast", row.kind}] = row.perk_value;
    EXPECT_FLOAT_EQ(modifiers.apply(row.kind, row.base), row.expected)
        << core::name_of(row.kind) << " at " << row.perk_value;
  }

  // The per-kind methods apply their own kind, on the beach the session has now.
  values[{"coast", core::perk_seller_speed}] = 0.5f;
  EXPECT_FLOAT_EQ(modifiers.seller_speed(100), 130);
  EXPECT_FLOAT_EQ(modifiers.item_price(100), 100);
  // The hint perk still has 0.5 from its last row in the table, which takes 20 percent off 100.
  EXPECT_FLOAT_EQ(modifiers.hint_recharge_time(100), 80);
  session.beach_id = "bay";
  values[{"bay", core::perk_item_price}] = 0.5f;
  // Both ends of bay's range are 100, so a value of 0.5 doubles the price. seller_speed then stays
  // at 100 because bay does not offer it, although coast's value is still stored.
  EXPECT_FLOAT_EQ(modifiers.item_price(100), 200);
  EXPECT_FLOAT_EQ(modifiers.seller_speed(100), 100);
}

// A one-step perk whose range starts at 0, or a range reaching -100 %, gave
// 0: a waiting time, speed, robot capacity or hit count of 0 stops the game.
TEST_F(PerksTest, ModifiersNeverWipeOutAPositiveValue) {
  add_beach_document("coast",
                     "<perks>"
                     "<cleaner-robot-slots page_size='1' range='0; 0'/>"
                     "<waiting-time page_size='2' range='0; -100'/>"
                     "<shark-cycles page_size='2' range='-150; -150'/>"
                     "</perks>");
  FakeSession session;
  session.beach_id = "coast";
  session.beaches["coast"] = std::make_shared<core::BeachDescriptor>("coast", "coast");
  const core::PerkModifiers modifiers(&session);
  auto& values = session.profile->campaign->values;
  for (const core::PerkKind kind : {core::perk_cleaner_robot_slots, core::perk_waiting_time, core::perk_shark_cycles}) {
    values[{"coast", kind}] = 1.0f;
  }
  // Without a floor the first three results would be 0 from the one-step range, 0 from -100
  // percent of 40, and -0.25 from -150 percent of 0.5. What is expected instead is the smaller of
  // the base and 1: 1, 1 and 0.5.
  EXPECT_FLOAT_EQ(modifiers.cleaner_robot_slots(3), 1) << "a whole count keeps one";
  EXPECT_FLOAT_EQ(modifiers.waiting_time(40), 1);
  EXPECT_FLOAT_EQ(modifiers.shark_cycles(0.5f), 0.5f) << "a value below 1 is not lowered at all";
  EXPECT_FLOAT_EQ(modifiers.waiting_time(0), 0) << "nothing is made of nothing";
  values[{"coast", core::perk_waiting_time}] = 0.5f;
  // Half of the way from 0 to -100 is -50 percent, so 40 becomes 20.
  EXPECT_FLOAT_EQ(modifiers.waiting_time(40), 20) << "a value well above the floor is untouched";
}

}  // namespace
