/*
 * Writes small XML documents, loads them through the settings classes and compares what the
 * getters return, for the price list of item kinds and for the item list of a search scene. A
 * document has to be registered before `load`, since the settings objects are built with no
 * document behind them and look it up when loading. Later edits of a property reach the loaded
 * objects without another load, except for the id lists of actions. Actions are read through a
 * loader table shared by the whole process, so a test that changes the table has to put it back.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/ItemActionEntry.hpp"
#include "core/ItemActionHideItems.hpp"
#include "core/ItemActionKind.hpp"
#include "core/ItemActionShowItems.hpp"
#include "core/ItemDescriptor.hpp"
#include "core/ItemsDescriptor.hpp"
#include "core/ItemsSettings.hpp"
#include "core/item_action_loaders.hpp"
#include "gamedata/catalogue_fixture.hpp"
#include "logic/ItemKind.hpp"

namespace {

using corva::math::Point2;
using corva::tidewell::core::ItemActionEntry;
using corva::tidewell::core::ItemActionHideItems;
using corva::tidewell::core::ItemActionKind;
using corva::tidewell::core::ItemActionShowItems;
using corva::tidewell::core::ItemDescriptor;
using corva::tidewell::core::ItemsDescriptor;
using corva::tidewell::core::ItemsSettings;
using gamedata_test::CatalogueTest;
using gamedata_test::runtime_error_of;
namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;

using Ids = std::vector<std::string>;

// Tests add a document first and then call `prices.load()` themselves, because some of them expect
// the load to throw.
class ItemsDescriptorTest : public CatalogueTest {
 protected:
  void add_items(const std::string& items) { add_document("items", "<items>" + items + "</items>"); }

  ItemsDescriptor prices;
};

// The figures are those of the repository's sample file, so a price changed there has to be
// changed here too.
TEST_F(ItemsDescriptorTest, TheSamplePriceListPricesEveryKind) {
  add_sample_document("items", "xml/items.xml");
  ASSERT_TRUE(prices.load());

  EXPECT_EQ(prices.price(logic::item_rubber_ring), 12);
  EXPECT_EQ(prices.price(logic::item_parachute), 60);
  EXPECT_EQ(prices.price(logic::item_trash), 0);
  EXPECT_EQ(prices.price(logic::item_umbrella_close), 2);
  EXPECT_EQ(prices.minigame_base(logic::item_cocktail), "");
}

// The document names a single kind; the others still get a record, with price 0, instead of
// raising when asked.
TEST_F(ItemsDescriptorTest, EveryKindGetsARecordAndOnlyThoseKindsHaveOne) {
  add_items(R"(<juice price="8" minigame_base="juice-bar"/>)");
  ASSERT_TRUE(prices.load());

  EXPECT_EQ(prices.price(logic::item_juice), 8);
  EXPECT_EQ(prices.minigame_base(logic::item_juice), "juice-bar");
  // The enum has no increment of its own, so the loop steps through its number and casts back,
  // stopping before `item_kind_count`.
  for (auto kind = logic::item_rubber_ring; kind < logic::item_kind_count; kind = logic::ItemKind(kind + 1)) {
    if (kind != logic::item_juice) {
      EXPECT_EQ(prices.price(kind), 0) << logic::name_of(kind);
    }
  }
  // A number outside the kinds has no record, and both getters raise, each with its own message,
  // instead of returning 0 or an empty text.
  const auto beyond = logic::ItemKind(21);
  EXPECT_EQ(runtime_error_of([&] { prices.price(beyond); }), "Attempt to take price from non-existent item");
  EXPECT_EQ(runtime_error_of([&] { prices.minigame_base(beyond); }),
            "Attempt to take minigame base from non-existent item");
}

// The whole text must convert: a leading blank, a trailing letter, an empty text and a fraction
// each make `load` throw. A minus sign is accepted, and no lower bound is applied to the price.
TEST_F(ItemsDescriptorTest, APriceMustBeAPlainDecimalNumber) {
  for (const std::string text : {" 12", "12a", "", "1.5"}) {
    // Each round takes a new descriptor, so nothing from a load that threw can affect the next
    // text.
    ItemsDescriptor fresh;
    add_items("<toy price=\"" + text + "\"/>");
    EXPECT_THROW(fresh.load(), boost::bad_lexical_cast) << '"' << text << '"';
  }
  add_items(R"(<toy price="-3"/>)");
  ASSERT_TRUE(prices.load());
  EXPECT_EQ(prices.price(logic::item_toy), -3);
}

TEST_F(ItemsDescriptorTest, EditsReachThePriceList) {
  add_items(R"(<toy price="24" minigame_base=""/>)");
  ASSERT_TRUE(prices.load());

  // There is no second `load`: the edits go to the properties that the loaded record listens to.
  edit("items", "root/items/toy", "price", "30");
  edit("items", "root/items/toy", "minigame_base", "toy-game");
  EXPECT_EQ(prices.price(logic::item_toy), 30);
  EXPECT_EQ(prices.minigame_base(logic::item_toy), "toy-game");
}

class ItemsSettingsTest : public CatalogueTest {
 protected:
  // Registers a search scene whose "root/scene/items" node holds `items`.
  ItemsSettings& loaded(const std::string& items) {
    add_document("scene", "<scene><items>" + items + "</items></scene>");
    EXPECT_TRUE(settings.load());
    return settings;
  }

  // `kind` decides which type `data` is cast to, and any kind other than show is taken as hide.
  // The casts are to references, so a kind that does not match its data throws std::bad_cast.
  static Ids ids_of(const ItemActionEntry& entry) {
    if (entry.kind == core::item_action_show_items) return dynamic_cast<ItemActionShowItems&>(*entry.data).item_ids;
    return dynamic_cast<ItemActionHideItems&>(*entry.data).item_ids;
  }

  // The node path comes first, then the manager id under which `loaded` registers the document.
  ItemsSettings settings{"root/scene/items", "scene"};
};

TEST_F(ItemsSettingsTest, ItemsReadTheirValuesAndDefaults) {
  loaded(R"(<item. id="lantern" position="10; 20" image_file="gui/lantern" obstacle_file="gui/lantern-obstacle"
                   fit_item="hook" is_active="true" visible="false"/>
            <item. id="plain"/>)");

  ASSERT_EQ(settings.size(), 2u);
  const auto lantern = settings.item_descriptor(0);
  EXPECT_EQ(lantern->id(), "lantern");
  EXPECT_EQ(lantern->position(), (Point2<int>(10, 20)));
  EXPECT_EQ(lantern->image_file(), "gui/lantern");
  EXPECT_EQ(lantern->obstacle_file(), "gui/lantern-obstacle");
  EXPECT_EQ(lantern->fit_item(), "hook");
  EXPECT_TRUE(lantern->is_active());
  EXPECT_FALSE(lantern->visible());

  // An item with nothing but an id stands at (0, 0), is inactive but visible, and has no actions.
  const auto plain = settings.item_descriptor(1);
  EXPECT_EQ(plain->position(), (Point2<int>(0, 0)));
  EXPECT_FALSE(plain->is_active());
  EXPECT_TRUE(plain->visible());
  EXPECT_EQ(plain->n_actions(), 0u);
  // Index 2 is the first past the two items. Both lookups by index raise, unlike the lookup by id,
  // which returns null.
  EXPECT_EQ(runtime_error_of([&] { settings.item_descriptor(2); }), "Attempt to take non-existent item descriptor");
  EXPECT_EQ(runtime_error_of([&] { plain->action(0); }), "Attempt to take non-existent item action");
}

// The chest's document puts hide before show, yet show comes first in the list. Ids split at
// commas and blanks and empty pieces are dropped, so "lid-open, , pearls  necklace" gives three
// ids. A list of blanks still makes an action, one without ids.
TEST_F(ItemsSettingsTest, ActionsComeInKindOrderWithTheirIdLists) {
  loaded(R"(<item. id="chest">
              <actions><hide_items item_ids="lid-closed"/><show_items item_ids="lid-open, , pearls  necklace"/></actions>
            </item.>
            <item. id="lid-closed"><actions><hide_items item_ids="  "/></actions></item.>)");

  const auto chest = settings.item_descriptor_by_id("chest");
  ASSERT_EQ(chest->n_actions(), 2u);
  EXPECT_EQ(chest->action(0).kind, core::item_action_show_items);
  EXPECT_EQ(ids_of(chest->action(0)), (Ids{"lid-open", "pearls", "necklace"}));
  EXPECT_EQ(chest->action(1).kind, core::item_action_hide_items);
  EXPECT_EQ(ids_of(chest->action(1)), (Ids{"lid-closed"}));

  const auto lid = settings.item_descriptor_by_id("lid-closed");
  ASSERT_EQ(lid->n_actions(), 1u);
  EXPECT_EQ(lid->action(0).kind, core::item_action_hide_items);
  EXPECT_EQ(ids_of(lid->action(0)), Ids{});

  // An action takes its ids once.
  edit("scene", "root/scene/items/item.00001/actions/show_items", "item_ids", "other");
  EXPECT_EQ(ids_of(chest->action(0)), (Ids{"lid-open", "pearls", "necklace"}));
}

// Two good items before the bad one do not help: the whole load fails with the error.
TEST_F(ItemsSettingsTest, AnItemWithoutIdStopsTheLoad) {
  add_document("scene", R"(<scene><items><item. id="a"/><item. id="b"/><item. position="1; 1"/></items></scene>)");
  EXPECT_EQ(runtime_error_of([&] { settings.load(); }), "Cannot load item with empty id");
}

// The first two nodes are numbered 00001 and 00002. Number 00003 is missing, so reading stops
// there and "late" at 00004 is not loaded.
TEST_F(ItemsSettingsTest, LookupsFindTheFirstOfTwinsAndAGapEndsTheList) {
  loaded(R"(<item. id="twin" position="1; 1"/><item. id="twin" position="2; 2"/><item.00004 id="late"/>)");

  EXPECT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings.item_descriptor_by_id("twin"), settings.item_descriptor(0));
  EXPECT_EQ(settings.item_descriptor_by_id(""), nullptr);
  EXPECT_EQ(settings.item_descriptor_by_id("late"), nullptr);
}

TEST_F(ItemsSettingsTest, APositionEditWithoutTwoIntegersKeepsThePosition) {
  loaded(R"(<item. id="shell" position="10; 20"/>)");
  const auto shell = settings.item_descriptor(0);

  // A single number is ignored without an error, and the property stays bound: the next edit, "5;
  // 6", is taken.
  edit("scene", "root/scene/items/item.00001", "position", "5");
  EXPECT_EQ(shell->position(), (Point2<int>(10, 20)));
  edit("scene", "root/scene/items/item.00001", "position", "5; 6");
  EXPECT_EQ(shell->position(), (Point2<int>(5, 6)));
}

TEST_F(ItemsSettingsTest, AnActionKindWithoutLoaderFailsTheItem) {
  add_document("scene",
               R"(<scene><items><item. id="a"><actions><hide_items item_ids="b"/></actions></item.></items></scene>)");
  // Fills the table first, since this test may be the first to need it and `at` throws on an
  // absent entry. The expected error also shows that `load` does not put the erased loader back.
  core::register_item_action_loaders();
  auto& loaders = core::item_action_loaders();
  const auto hide = loaders.at(core::item_action_hide_items);
  loaders.erase(core::item_action_hide_items);

  EXPECT_EQ(runtime_error_of([&] { settings.load(); }), "Unable to find loader for item action");
  // Without this, later tests in the same process could not load hide actions. The check above is
  // an EXPECT, so a wrong message does not skip the restore.
  loaders[core::item_action_hide_items] = hide;
}

// These names are the node names read under "actions". The number 2 belongs to no kind, and the
// error message quotes it.
TEST(ItemActionKindTest, NamesAreThoseOfTheNodes) {
  EXPECT_EQ(core::name_of(core::item_action_show_items), "show_items");
  EXPECT_EQ(core::name_of(core::item_action_hide_items), "hide_items");
  EXPECT_EQ(runtime_error_of([] { core::name_of(ItemActionKind(2)); }),
            "Attempt to take non-existent item action name by its id: '2'");
}

}  // namespace
