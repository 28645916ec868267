// A level's tuning as the game receives it: from the level's settings and
// customer bonuses, the language's moods, and the player's tower, perks and
// tutorial progress.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/PerkModifiers.hpp"
#include "core/TowerUpgradeCustomData.hpp"
#include "core/TutorialPlayer.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/replace_all.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/desktop/level_assembly_fixture.hpp"
#include "gui/desktop/level_game_parameters.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "logic/SellerSpeedBonusParameters.hpp"
#include "support/TempFolder.hpp"

namespace corva::tidewell::gui {
namespace {

using logic::bonus::BonusKind;
using BonusTable = std::map<float, BonusKind>;
// Checks how a level's settings become the numbers the game runs on. The first tests feed weight
// maps straight to the two share functions. The later ones use a fixture with edited sample
// content, change the player's perks, tutorial progress or mood percents, and then build the
// parameters anew to see the effect. Those changes have to come before the call, since a result
// already built is a separate value.
constexpr BonusKind inc_money = logic::bonus::bonus_inc_money;
constexpr BonusKind seller_speed = logic::bonus::bonus_seller_speed;
constexpr BonusKind dont_scare = logic::bonus::bonus_shark_dont_scare;
constexpr BonusKind freeze_mood = logic::bonus::bonus_freeze_mood;

// Weights go in, and a table keyed by each kind's running upper bound comes out. Weights 1, 0 and
// 3 total 4, so the first kind ends at 1/4 = 0.25 and the third at (1 + 3)/4 = 1. The kind with
// weight 0 gets no entry.
struct BonusCase {
  std::map<BonusKind, float> weights;
  BonusTable table;
};

TEST(BonusKindTable, WeightsBecomeRunningSharesOfThePositiveTotal) {
  const std::vector<BonusCase> cases{
      {{{inc_money, 1}, {seller_speed, 0}, {dont_scare, 3}}, {{0.25f, inc_money}, {1.0f, dont_scare}}},
      // Every weight 0: nothing to draw, no division by 0.
      {{{inc_money, 0}, {logic::bonus::bonus_rise_mood, 0}}, {}},
      // A negative weight counted in the total gave 1/0 here.
      {{{inc_money, -1}, {seller_speed, 1}}, {{1.0f, seller_speed}}},
      // ... and shares above 1 here.
      {{{inc_money, -2}, {seller_speed, 1}, {freeze_mood, 3}}, {{0.25f, seller_speed}, {1.0f, freeze_mood}}},
  };
  // The float keys are compared exactly. That works here because quarters and 1 have exact binary
  // forms; a case with thirds could fail on rounding.
  for (const BonusCase& c : cases) EXPECT_EQ(bonus_kind_table(c.weights), c.table);
}

// Unlike the bonus table, this result keeps an entry for each kind, with its own share instead of
// a running sum.
TEST(BuildingKindShares, EveryKindIsZeroWhenNoKindHasAProbability) {
  std::map<logic::BuildingKind, float> zero;
  for (int kind = 0; kind < logic::building_kind_count; ++kind) zero[logic::BuildingKind(kind)] = 0;
  EXPECT_EQ(building_kind_shares(zero), zero);
  std::map<logic::BuildingKind, float> some = zero;
  some[logic::building_lounge] = 3;
  some[logic::building_food] = 1;
  some[logic::building_tower] = -1;
  // The total is 3 + 1 = 4, giving 0.75 and 0.25. Had the tower's -1 been counted, the total would
  // be 3 and the lounge's share 1.
  const auto shares = building_kind_shares(some);
  EXPECT_FLOAT_EQ(shares.at(logic::building_lounge), 0.75f);
  EXPECT_FLOAT_EQ(shares.at(logic::building_food), 0.25f);
  EXPECT_EQ(shares.at(logic::building_tower), 0.0f);
}

// The cove's perks gain shark cycles; the first level's shark-dont-scare
// bonus reads no lifetime of its own.
void edit_perks_and_bonuses(const std::string& folder) {
  const std::string beach = folder + "/xml/beaches/driftwood-cove.xml";
  std::string text = test_support::read_file(beach);
  replace_all(text, "<perks>", "<perks><shark-cycles page_size=\"4\" price=\"100\" range=\"0; 58\"/>");
  test_support::write_file(beach, text);
  const std::string level = folder + "/data/levels-xml/driftwood-cove/level-01.xml";
  text = test_support::read_file(level);
  // Without the attribute the bonus falls back to the default lifetime, which the perk test
  // expects to be 10.
  replace_all(text, "<shark-dont-scare lifetime=\"15\"/>", "<shark-dont-scare/>");
  test_support::write_file(level, text);
}

class LevelGameParametersTest : public desktop_test::LevelAssemblyTest {
 protected:
  // The base class is built first, so the session is logged in by the time the navigator asks for
  // it and its beach. The customer kinds are filled in the body, once that map exists.
  LevelGameParametersTest() : LevelAssemblyTest(edit_perks_and_bonuses), navigator(session(), beach()) {
    session().customer_kind_distribution(beach(), session().current_level_id(), customer_kinds);
  }

  // Builds the parameters afresh on each call, so a perk or mood set between two calls shows in
  // the second.
  logic::GameParameters parameters() { return level_game_parameters(session(), navigator, customer_kinds); }

  void set_perk(core::PerkKind kind, float value) { sample.campaign()->set_perk_value(beach(), kind, value); }

  // The language properties hold these mood percents.
  void set_mood_percents(const std::vector<int>& percents) {
    const char* names[] = {"satisfied", "almost_satisfied", "so_so", "almost_dissatisfied", "dissatisfied"};
    std::string attributes;
    // The names run from the best mood to the worst and pair with the percents by index, so at
    // most five percents may be passed.
    for (std::size_t i = 0; i < percents.size(); ++i)
      attributes += std::string(" ") + names[i] + "=\"" + std::to_string(percents[i]) + "\"";
    const std::string path = sample.content_folder() + "/moods.xml";
    test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><game><customers><mood" +
                                       attributes + "/></customers></game></root>\n");
    kite::property_manager_registry()->load(kite::lang_property_manager_id, path);
  }

  PositionsNavigator navigator;
  std::map<float, logic::CustomerKind> customer_kinds;
};

TEST_F(LevelGameParametersTest, TheFirstLevelOfTheCoveIsTunedFromItsDocument) {
  // The figures below belong to this level, so the test stops here if the session starts on
  // another one.
  ASSERT_EQ(session().current_level_id(), "level-01");
  const logic::GameParameters p = parameters();
  EXPECT_EQ(p.customer_kind_weights, customer_kinds);
  EXPECT_FALSE(p.customer_kind_weights.empty());
  EXPECT_FLOAT_EQ(p.customer_idle_time_min, 2);
  EXPECT_FLOAT_EQ(p.customer_idle_time_max, 8);
  EXPECT_EQ(p.customer_orders_min, 1);
  EXPECT_EQ(p.customer_orders_max, 1);
  EXPECT_FLOAT_EQ(p.first_wave_delay, 4);
  EXPECT_EQ(p.shark_scare_cycles.minimum, 5);
  EXPECT_EQ(p.shark_bonus_enabled, 0.0f);
  EXPECT_EQ(p.shark_afraid_n_customers, 1);
  EXPECT_FLOAT_EQ(p.building_kind_weights.at(logic::building_cloakroom), 0.15f);
  EXPECT_FLOAT_EQ(p.building_kind_weights.at(logic::building_lounge), 0.5f);
  // Kinds the level doesn't mention still need an entry, so the map is as large as the number of
  // kinds.
  EXPECT_EQ(p.building_kind_weights.size(), static_cast<std::size_t>(logic::building_kind_count));
  EXPECT_EQ(p.customer_building_compatibility, logic::CustomerRouter::customer_building_compatibility());
  // A single entry ending at 1 means that a draw can give no other kind.
  EXPECT_EQ(p.bonus_kind_weights, (BonusTable{{1.0f, inc_money}}));
  EXPECT_FLOAT_EQ(p.customer_bonus_probability, 0.2f);
  // Parameters are present for kinds the level never draws as well, while the shark kind has none.
  EXPECT_EQ(p.bonus_parameters.size(), 6u);
  EXPECT_EQ(p.bonus_parameters.count(logic::bonus::bonus_shark), 0u);
  // The cast to a reference throws if the parameters are of another type, so the test fails
  // instead of reading a wrong object.
  const auto& money = dynamic_cast<logic::IncMoneyBonusParameters&>(*p.bonus_parameters.at(inc_money));
  EXPECT_FLOAT_EQ(money.lifetime(), 12);
  EXPECT_FLOAT_EQ(money.value(), 2);
  EXPECT_EQ(p.mood_thresholds, std::vector<float>(5, 0.0f));

  std::vector<std::string> owned;
  session().bought_building_upgrades(beach(), owned);
  // Equal sizes together with a successful lookup of each owned id show that no other building has
  // slipped into the map.
  ASSERT_EQ(p.building_customer_capacity.size(), owned.size());
  for (const std::string& id : owned)
    EXPECT_EQ(p.building_customer_capacity.at(id), static_cast<int>(navigator.positions_count(id))) << id;
}

TEST_F(LevelGameParametersTest, TheSellersWelcomeOnceSeenBringsTheFirstWaveAfterOneSecond) {
  // The first wave's delay was 4 seconds on this same level, so the drop to 1 comes from the
  // completed tutorial action.
  session().current_profile()->find_property<core::TutorialPlayer>()->complete_action("seller-welcome-complete");
  EXPECT_FLOAT_EQ(parameters().first_wave_delay, 1.0f);
}

TEST_F(LevelGameParametersTest, PerksChangeTheTowersHitsTheSharksCyclesAndTheBonusesLifetimes) {
  // An index of -1 would mean that the player owns no tower, and the hits below are read from the
  // tower's upgrade.
  ASSERT_NE(sample.campaign()->building_upgrade(beach(), logic::building_tower), -1);
  const auto tower = std::dynamic_pointer_cast<core::TowerUpgradeCustomData>(
      session().building_upgrade(beach(), logic::building_tower).custom_data());
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(parameters().shark_damage_hits, static_cast<int>(tower->shark_damage_hits()));
  EXPECT_FLOAT_EQ(parameters().bonus_parameters.at(dont_scare)->lifetime(), 10);

  // The value 1 selects the top of a perk's range, for the shark cycles the 58 of "0; 58" added to
  // the beach document.
  set_perk(core::perk_shark_damage_hits, 1);
  set_perk(core::perk_shark_cycles, 1);
  set_perk(core::perk_bonus_lifetime, 1);
  const logic::GameParameters p = parameters();
  EXPECT_EQ(p.shark_damage_hits, 2);
  // 5 cycles gain 58 %: 7.9, truncated.
  EXPECT_EQ(p.shark_scare_cycles.minimum, 7);
  EXPECT_EQ(p.shark_scare_cycles.maximum, 7);
  // Half as long again, the default lifetime as the read ones.
  EXPECT_FLOAT_EQ(p.bonus_parameters.at(dont_scare)->lifetime(), 15);
  // The lifetime read from the level was 12, and 12 * 1.5 = 18.
  EXPECT_FLOAT_EQ(p.bonus_parameters.at(inc_money)->lifetime(), 18);
}

TEST_F(LevelGameParametersTest, MoodPercentsMayRiseOrStayButNeverFall) {
  // The repeated 20 is deliberate: equal neighbours pass, and the percents arrive unscaled.
  set_mood_percents({0, 20, 20, 60, 100});
  EXPECT_EQ(parameters().mood_thresholds, (std::vector<float>{0, 20, 20, 60, 100}));
  set_mood_percents({0, 30, 20, 60, 100});
  // The step from 30 down to 20 breaks the order. The call sits in a lambda so that the failure is
  // raised inside failure_of, which hands back its message.
  EXPECT_EQ(session_test::failure_of([&] { parameters(); }), "Customer's mood kind percents is not adjacent");
}

}  // namespace
}  // namespace corva::tidewell::gui
