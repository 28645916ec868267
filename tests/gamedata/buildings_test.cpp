/*
 * Checks how the buildings catalogue is loaded from the "buildings" document, in which order its
 * records stand, how lookups by id, item and index answer, and how later edits reach a loaded
 * record. A test registers a document, either a short XML body or the sample file, then calls load
 * on the fixture's catalogue and reads the records back. List order matters throughout, because it
 * decides which record answers a lookup that several could match. The splitting of item id lists
 * is tested on its own, without a catalogue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/id_list.hpp"
#include "gamedata/catalogue_fixture.hpp"
#include "logic/BuildingKind.hpp"

namespace {

using corva::math::Vector2;
using corva::tidewell::core::BuildingDescriptor;
using corva::tidewell::core::BuildingsDescriptor;
using gamedata_test::CatalogueTest;
using gamedata_test::runtime_error_of;
namespace logic = corva::tidewell::logic;

using Ids = std::vector<std::string>;

class BuildingsTest : public CatalogueTest {
 protected:
  // Registers the body before loading, since the catalogue is given no document and finds it by
  // the id "buildings". The reference returned is to the fixture's own catalogue.
  BuildingsDescriptor& loaded(const std::string& buildings) {
    add_document("buildings", "<buildings>" + buildings + "</buildings>");
    EXPECT_TRUE(catalogue.load());
    return catalogue;
  }

  // The ids of the catalogue, in list order.
  Ids ids() const {
    Ids result;
    for (std::size_t n = 0; n < catalogue.size(); ++n) result.push_back(catalogue.building(n)->id());
    return result;
  }

  // Goes through n_items and item_id, the same pair of calls whose upper limit is checked further
  // down.
  static Ids items_of(const BuildingDescriptor& building) {
    Ids result;
    for (std::size_t n = 0; n < building.n_items(); ++n) result.push_back(building.item_id(n));
    return result;
  }

  // Starts out empty and is filled by load, so a test must register its document before that call.
  BuildingsDescriptor catalogue;
};

TEST(IdListTest, SplitsAtCommasAndBlanksDroppingEmptyPieces) {
  using corva::tidewell::core::split_id_list;
  // In the first text the blank after the comma and the doubled comma each leave an empty piece,
  // which is dropped, so three ids remain. Texts made of separators alone give an empty list. A
  // tab is not a separator: "a\tb c" splits only at the blank.
  const struct {
    std::string text;
    Ids ids;
  } cases[] = {
      {"food, tower,,robot", {"food", "tower", "robot"}},
      {" ,ice-cream,, juice ", {"ice-cream", "juice"}},
      {"ice-cream,juice", {"ice-cream", "juice"}},
      {"", {}},
      {" , ,", {}},
      {"a\tb c", {"a\tb", "c"}},
  };
  for (const auto& entry : cases) EXPECT_EQ(split_id_list(entry.text), entry.ids) << '"' << entry.text << '"';
}

TEST_F(BuildingsTest, TheSampleCatalogueHoldsEveryKindInKindOrder) {
  add_sample_document("buildings", "xml/buildings.xml");
  ASSERT_TRUE(catalogue.load());

  ASSERT_EQ(catalogue.size(), 26u);
  // Counts the records of each kind while previous checks that the kind number does not fall from
  // one record to the next. Equal neighbours are allowed, as a kind may have several records.
  std::vector<int> kinds_seen(logic::building_kind_count, 0);
  int previous = 0;
  for (std::size_t n = 0; n < catalogue.size(); ++n) {
    const int kind = catalogue.building(n)->kind();
    EXPECT_LE(previous, kind) << "record " << n;
    previous = kind;
    ++kinds_seen[kind];
  }
  for (int kind = 0; kind < logic::building_kind_count; ++kind) EXPECT_GT(kinds_seen[kind], 0) << "kind " << kind;

  const auto chair = catalogue.building_by_id("deck-chair");
  ASSERT_NE(chair, nullptr);
  EXPECT_EQ(chair->kind(), logic::building_lounge);
  EXPECT_EQ(chair->animation_file(), "buildings/deck-chair-%animation_n%.a3d");
  EXPECT_EQ(chair->obstacle_file(), "buildings/deck-chair-obstacle");
  EXPECT_EQ(chair->n_animations(), 2);
  // 1.2 has no exact binary form, so this is compared with a tolerance.
  EXPECT_FLOAT_EQ(chair->item_price_k(), 1.2f);
  EXPECT_EQ(chair->umbrella_offset(), (Vector2<int>(18, -46)));
  EXPECT_EQ(chair->goodbye_offset(), (Vector2<int>(0, 60)));
  EXPECT_EQ(chair->user_navigator_offset(), (Vector2<int>(0, -20)));
  EXPECT_EQ(items_of(*chair), (Ids{"cream", "umbrella-open", "umbrella-close"}));
  EXPECT_EQ(catalogue.building_by_id("float-shack")->minigame_offset(), (Vector2<int>(-70, -150)));
  EXPECT_TRUE(catalogue.building_by_id("board-rack")->mirrored());

  EXPECT_EQ(catalogue.kind_of("lagoon-bar"), logic::building_food);
  EXPECT_EQ(catalogue.kind_of("robot-garage"), logic::building_robot);
  EXPECT_EQ(catalogue.kind_of_item("cocktail"), logic::building_food);
  EXPECT_EQ(catalogue.kind_of_item("parachute"), logic::building_rolling);
  // Kind 0 is a real kind, so a lookup that finds nothing answers -1. The lookup by id answers
  // null instead.
  EXPECT_EQ(catalogue.kind_of_item("trash"), -1);
  EXPECT_EQ(catalogue.kind_of("no-such-building"), -1);
  EXPECT_EQ(catalogue.building_by_id(""), nullptr);
  // With 26 records the last index is 25, so 26 is the first one refused, and the message repeats
  // it.
  EXPECT_EQ(runtime_error_of([&] { catalogue.building(26); }),
            "Attempt to take non-existent building descriptor by index: 26");
}

TEST_F(BuildingsTest, RecordsComeByKindThenByNumberAndAGapEndsAKind) {
  // The food records written without a number become 1, 2 and 3. Number 4 is missing, so the
  // record numbered 5 is not loaded. The tower stands first in the document but last in the list,
  // because its kind comes after cloakroom and food.
  loaded(R"(<tower. id="tower-1"/>
            <food. id="food-1"/><food. id="food-2"/><food. id="food-3"/>
            <food.00005 id="after-a-gap"/>
            <cloakroom. id="cloakroom-1"/>)");

  EXPECT_EQ(ids(), (Ids{"cloakroom-1", "food-1", "food-2", "food-3", "tower-1"}));
  EXPECT_EQ(catalogue.building(1)->kind(), logic::building_food);
  EXPECT_EQ(catalogue.building(4)->kind(), logic::building_tower);
}

TEST_F(BuildingsTest, ARecordWithoutIdStopsTheLoad) {
  // The first record is complete, so it is the second one, with a file but no id, that makes the
  // load throw.
  add_document("buildings", R"(<buildings><food. id="food-1"/><food. animation_file="x.a3d"/></buildings>)");
  EXPECT_EQ(runtime_error_of([&] { catalogue.load(); }), "Cannot load building with empty building id");
}

TEST_F(BuildingsTest, MissingValuesTakeTheirDefaultsAndOnlyTrueIsTrue) {
  loaded(R"(<food. id="plain"/><food. id="one" mirrored="1" items=" ,ice-cream,, juice "/>)");

  const auto& plain = *catalogue.building(0);
  EXPECT_EQ(plain.n_animations(), 1);
  EXPECT_FLOAT_EQ(plain.item_price_k(), 1.0f);
  EXPECT_FALSE(plain.mirrored());
  EXPECT_EQ(plain.animation_file(), "");
  EXPECT_EQ(plain.umbrella_offset(), (Vector2<int>(0, 0)));
  EXPECT_EQ(plain.n_items(), 0u);
  // The defaults are written into the node, as the property editor shows them.
  ASSERT_NE(property("buildings", "root/buildings/food.00001", "n_animations"), nullptr);
  EXPECT_EQ(property("buildings", "root/buildings/food.00001", "n_animations")->value(), "1");

  const auto& one = *catalogue.building(1);
  // The text "1" does not count as true; the flag needs the word "true", as the edit test below
  // sets it.
  EXPECT_FALSE(one.mirrored());
  EXPECT_EQ(items_of(one), (Ids{"ice-cream", "juice"}));
  EXPECT_TRUE(one.has_item("juice"));
  // Items are matched as whole ids: "ice" is only the start of "ice-cream".
  EXPECT_FALSE(one.has_item("ice"));
  // The list has items 0 and 1, so index 2, equal to the count, is the first one refused.
  EXPECT_EQ(runtime_error_of([&] { one.item_id(2); }), "Attempt to take non-existent item id");
}

TEST_F(BuildingsTest, TheFirstRecordInListOrderAnswersTheLookups) {
  // Both records share the id and the item. The tower comes first in the document, but toy is the
  // earlier kind, so the toy record is at index 0 and answers all three lookups.
  loaded(R"(<tower. id="twin" items="toy"/><toy. id="twin" items="toy"/>)");

  EXPECT_EQ(catalogue.kind_of_item("toy"), logic::building_toy);
  EXPECT_EQ(catalogue.kind_of("twin"), logic::building_toy);
  EXPECT_EQ(catalogue.building_by_id("twin"), catalogue.building(0));
}

TEST_F(BuildingsTest, EditsReachTheLoadedRecord) {
  loaded(R"(<food. id="stall" items="juice" umbrella_offset="3; 4" n_animations="2"/>)");
  // Taken once, before the edits, and read after them without another load: the edits change this
  // very record.
  const auto stall = catalogue.building(0);
  const std::string node = "root/buildings/food.00001";

  edit("buildings", node, "items", "juice, cocktail");
  edit("buildings", node, "n_animations", "3");
  edit("buildings", node, "mirrored", "true");
  EXPECT_EQ(items_of(*stall), (Ids{"juice", "cocktail"}));
  EXPECT_EQ(stall->n_animations(), 3);
  EXPECT_TRUE(stall->mirrored());
  // The item was not there at load time, so the lookup must work from the record's present list
  // and not from one fixed by load.
  EXPECT_EQ(catalogue.kind_of_item("cocktail"), logic::building_food);

  // An offset text without two integers leaves the offset as it was.
  edit("buildings", node, "umbrella_offset", "7");
  EXPECT_EQ(stall->umbrella_offset(), (Vector2<int>(3, 4)));
  edit("buildings", node, "umbrella_offset", "7; 8");
  EXPECT_EQ(stall->umbrella_offset(), (Vector2<int>(7, 8)));
}

TEST_F(BuildingsTest, WithoutTheDocumentTheCatalogueIsEmpty) {
  // A document that is not registered is no failure: load succeeds and leaves nothing to index, so
  // even 0 is refused.
  EXPECT_TRUE(catalogue.load());
  EXPECT_EQ(catalogue.size(), 0u);
  EXPECT_EQ(runtime_error_of([&] { catalogue.building(0); }),
            "Attempt to take non-existent building descriptor by index: 0");
}

}  // namespace
