// Upgrades that can be bought, purchases, selling prices and the customer
// table of a level.
#include <gtest/gtest.h>

#include <limits>
#include <map>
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
#include "core/LevelInfo.hpp"
#include "core/PerkKind.hpp"
#include "core/game_data_documents.hpp"
#include "corva/type_name.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "session/sample_session.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using namespace session_test;

// Checks which upgrades the session offers, what buying one changes, what an item sells for and
// how a level's customers are shared out. The constructor logs in a player, so each test starts
// with the cove's free upgrades, and the helpers all work on the cove. What is offered follows
// from two things kept in the campaign: the level states and the index of the upgrade owned for
// each building kind or decor group. Purchases raise that index, and the prices read the owned
// building's factor together with a perk value from the same campaign.
class SessionPurchases : public ::testing::Test {
 protected:
  SessionPurchases() { sample_.log_in("Ann"); }

  std::shared_ptr<core::CampaignPlayer> campaign() const { return sample_.campaign(); }

  // Writes to the campaign without setting the current beach again, so the session does not open a
  // further level and the states stay exactly as listed.
  void set_level_states(const States& states) { sample_.set_level_states(cove, states); }

  const core::BuildingUpgrade& upgrade(logic::BuildingKind kind, unsigned index) const {
    return session_.beach(cove)->buildings_upgrades().building_upgrade(kind, index);
  }

  const core::DecorUpgrade& decor_upgrade(const std::string& group, unsigned index) const {
    return session_.beach(cove)->decors_upgrades().decor_upgrade(group, index);
  }

  // Keeps the order in which the session lists the upgrades, so the expectations check that order
  // too.
  Ids available_buildings() const {
    std::vector<core::BuildingUpgrade> upgrades;
    session_.available_building_upgrades(cove, upgrades);
    Ids ids;
    for (const auto& u : upgrades) ids.push_back(u.building_id());
    return ids;
  }

  Ids available_decors() const {
    std::vector<core::DecorUpgrade> upgrades;
    session_.available_decor_upgrades(cove, upgrades);
    Ids ids;
    for (const auto& u : upgrades) ids.push_back(u.decor_id());
    return ids;
  }

  Ids bought_buildings() const {
    Ids ids;
    session_.bought_building_upgrades(cove, ids);
    return ids;
  }

  // An item of the kind, with the mini-game result set when not 0.
  static std::shared_ptr<logic::Item> item(const std::string& kind, float minigame = 0) {
    auto made = std::make_shared<logic::Item>(kind);
    // A result of 0 attaches no property at all, so the price is then worked out for an item
    // without any mini-game result.
    if (minigame != 0) {
      auto property = std::make_shared<logic::ItemNormalProperty>();
      property->set_minigame_result(minigame);
      // The property is stored under the name of its type, so the name and the object must be of
      // the same type for a lookup by type to find it.
      made->set_property(corva::type_name<logic::ItemNormalProperty>(), property);
    }
    return made;
  }

  session_test::SampleSession sample_;
  core::Session& session_ = sample_.session;
};

TEST_F(SessionPurchases, UpgradesOpenWithTheLevelBeforeTheirLevel) {
  // Right after the log-in level 1 is open but not passed, so nothing beyond the free upgrades is
  // offered.
  EXPECT_EQ(available_buildings(), Ids{});
  EXPECT_EQ(available_decors(), Ids{});

  // Level 3 still locked: what comes with level 2 is offered, not level 4's.
  set_level_states({passed, passed, locked, locked, locked});
  EXPECT_EQ(available_buildings(), (Ids{"deck-chair", "snack-hut"}));
  EXPECT_EQ(available_decors(), (Ids{"cove-flower-bed", "cove-palm-pair"}));

  // Level 3 passed: level 4's upgrades are offered while level 4 itself is
  // locked, every one of a kind (not only the next).
  set_level_states({passed, passed, passed, locked, locked});
  // Lists the upgrades by kind and then by index: both lounges stand together, deck chair (1)
  // before sun-bed canopy (2).
  EXPECT_EQ(available_buildings(),
            (Ids{"changing-cabana", "deck-chair", "sun-bed-canopy", "dive-hut", "climbing-frame", "snack-hut"}));
  EXPECT_EQ(available_decors(), (Ids{"cove-flower-bed", "cove-palm-pair", "cove-palm-grove", "cove-sand-mermaid"}));
}

TEST_F(SessionPurchases, BuyingReplacesTheOwnedUpgradeOfTheKind) {
  set_level_states({passed, passed, passed, locked, locked});
  session_.buy_building_upgrade(cove, upgrade(logic::building_lounge, 1));

  EXPECT_EQ(session_.building_upgrade(cove, logic::building_lounge).building_id(), "deck-chair");
  EXPECT_EQ(bought_buildings(), (Ids{"changing-booth", "deck-chair", "float-shack", "shell-stand", "sand-pit",
                                     "water-cart", "lifeguard-chair"}));
  // With index 1 now owned, what remains of the lounges is the canopy at index 2. It can also be
  // bought directly, without the deck chair first.
  EXPECT_EQ(available_buildings(),
            (Ids{"changing-cabana", "sun-bed-canopy", "dive-hut", "climbing-frame", "snack-hut"}));

  session_.buy_decor_upgrade(cove, "cove-flowers", decor_upgrade("cove-flowers", 1));
  std::vector<std::shared_ptr<core::DecorDescriptor>> decors;
  session_.bought_decors(cove, decors);
  // Still three decors, one for each group: the flower bed has replaced the free flower pots. The
  // check also guards the access to the first element below.
  ASSERT_EQ(decors.size(), 3u);
  EXPECT_EQ(decors[0]->id(), "cove-flower-bed");
  EXPECT_EQ(campaign()->decor_experience(cove), 8);
  EXPECT_EQ(available_decors(), (Ids{"cove-palm-pair", "cove-palm-grove", "cove-sand-mermaid"}));
  EXPECT_EQ(campaign()->money(), 0);
}

TEST_F(SessionPurchases, BuildingUpgradeFailures) {
  // The cove has no building of this kind at all, which is a different failure from a kind it has
  // but the player does not own.
  EXPECT_EQ(session_test::failure_of([&] { session_.building_upgrade(cove, logic::building_rolling); }),
            "Attemtp to take building by non-existent building kind.");
  // Takes away the owned buildings, so the lounge is still a known kind on this beach but has no
  // upgrade to return.
  campaign()->reset_beach_buildings(cove);
  EXPECT_EQ(session_test::failure_of([&] { session_.building_upgrade(cove, logic::building_lounge); }),
            "Attempt to take non-existent building upgrade.");
  EXPECT_EQ(session_test::failure_of([&] { session_.building_upgrade("nowhere", logic::building_lounge); }),
            "Cannot get upgrade for building");
  // The price depends on the building that sells the item. No building of the cove goes with this
  // one, so the building lookup fails and its exception comes through.
  EXPECT_EQ(session_test::failure_of([&] { session_.item_price(item("trash")); }),
            "Attemtp to take building by non-existent building kind.");
}

// Stored indices come from the profiles file: one past the lists (up to the
// top of the int range) or below -1 offers nothing more of its kind.
TEST_F(SessionPurchases, StoredUpgradeIndicesOutsideTheListsOfferNothingOfTheirKind) {
  set_level_states({passed, passed, passed, locked, locked});
  // The largest int is included because adding 1 to it to find the next upgrade would overflow,
  // which is undefined for a signed integer.
  for (const int index : {std::numeric_limits<int>::max(), 1000, -7}) {
    SCOPED_TRACE(index);
    // Replaces the lounge entry on each pass, so every index is tried alone.
    campaign()->add_building_upgrade(
        cove, core::BuildingUpgrade(index, logic::building_lounge, "", core::buildings_document_id));
    campaign()->set_decor_upgrade(cove, "cove-flowers",
                                  core::DecorUpgrade(index, "cove-flowers", "", core::decors_document_id));
    // The same list as for a new player at these level states, minus the deck chair and the
    // canopy. A bad index must not affect the other kinds or raise an exception.
    EXPECT_EQ(available_buildings(), (Ids{"changing-cabana", "dive-hut", "climbing-frame", "snack-hut"}));
    EXPECT_EQ(available_decors(), (Ids{"cove-palm-pair", "cove-palm-grove", "cove-sand-mermaid"}));
  }
}

// An upgrade bought while a level runs lands in the transaction's working copy.
TEST_F(SessionPurchases, PurchasesDuringALevelGoToTheWorkingCopy) {
  const auto profile = session_.current_profile();
  // From here to the rollback, reads and purchases through the current profile use the working
  // copy.
  profile->open_transaction();
  session_.buy_building_upgrade(cove, upgrade(logic::building_lounge, 1));
  EXPECT_EQ(bought_buildings()[1], "deck-chair");

  profile->rollback_transaction();
  // The rollback drops the working copy, so the lounge at position 1 is the free towel mat again.
  EXPECT_EQ(bought_buildings()[1], "towel-mat");
}

TEST_F(SessionPurchases, ItemPrices) {
  // Ice cream costs 10; the owned food building's price factor and the
  // item-price perk (0 to 25 % on this beach) apply.
  EXPECT_EQ(session_.item_price(item("ice-cream")), 10);
  EXPECT_EQ(session_.item_price(item("ice-cream", 1.5f)), 15);

  session_.buy_building_upgrade(cove, upgrade(logic::building_food, 1));  // factor 1.15
  // 10 * 1.5 * 1.15 = 17.25, and the price is a whole number.
  EXPECT_EQ(session_.item_price(item("ice-cream", 1.5f)), 17);            // 17.25
  // The perk value is a share of the beach's range: 0.5 of 25 % adds 12.5 %, turning 10 into
  // 11.25. The result, 19.40625, gives 19.
  campaign()->set_perk_value(cove, core::perk_item_price, 0.5f);
  EXPECT_EQ(session_.item_price(item("ice-cream", 1.5f)), 19);  // 1.5 * 11.25 * 1.15
  campaign()->set_perk_value(cove, core::perk_item_price, 1);
  // Comes to 21.5625, so the fraction is dropped; rounding to the nearest would give 22.
  EXPECT_EQ(session_.item_price(item("ice-cream", 1.5f)), 21);  // 1.5 * 12.5 * 1.15

  session_.buy_building_upgrade(cove, upgrade(logic::building_bathing, 1));  // factor 1.25
  // Comes to 28.125. The ring takes the bathing building's factor of 1.25, not the 1.15 of the
  // food building.
  EXPECT_EQ(session_.item_price(item("rubber-ring", 1.5f)), 28);             // 1.5 * 15 * 1.25
}

TEST_F(SessionPurchases, CustomerKindDistribution) {
  std::map<float, logic::CustomerKind> distribution;
  // The keys are running totals, not single probabilities: 0.4, then 0.4 + 0.3 = 0.7, then 0.7 +
  // 0.3 = 1.0. A kind of probability 0 would repeat the key before it, and a map holds each key
  // once.
  session_.customer_kind_distribution(cove, "level-01", distribution);
  // Woman 0.4, fatman 0.3 and oldman 0.3; the kinds of probability 0 are left out.
  ASSERT_EQ(distribution.size(), 3u);
  auto entry = distribution.begin();
  // Compared with a tolerance, because sums of floats need not match the written decimals exactly.
  EXPECT_FLOAT_EQ(entry->first, 0.4f);
  EXPECT_EQ(entry->second, logic::customer_woman);
  ++entry;
  EXPECT_FLOAT_EQ(entry->first, 0.7f);
  EXPECT_EQ(entry->second, logic::customer_fatman);
  ++entry;
  EXPECT_FLOAT_EQ(entry->first, 1.0f);
  EXPECT_EQ(entry->second, logic::customer_oldman);

  // A search level has no customers: the map stays as it was.
  std::map<float, logic::CustomerKind> untouched{{0.5f, logic::customer_boy}};
  // The map is not cleared either, so a caller that reuses one keeps the entries of the level
  // asked about before.
  session_.customer_kind_distribution(cove, "level-03", untouched);
  EXPECT_EQ(untouched, (std::map<float, logic::CustomerKind>{{0.5f, logic::customer_boy}}));
}

}  // namespace
