// The picture buttons of the buildings' items: one per item name (or per
// picture for the shops' goods), placed at the building plus a tunable
// offset, a click naming the building and the item, and the manager's
// answer to where an item's button stands.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "../characters/loader_fixture.hpp"
#include "click_button.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/Input.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetContainer.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/characters/AnyValueUpdater.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/BuildingItemsSelector.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {
namespace {

using Point = math::Point2<int>;
using Selection = std::pair<std::shared_ptr<logic::Building>, std::shared_ptr<logic::Item>>;

// The number in offset-N is the item's index in its building. Only snack-hut has offsets here, so
// the buttons of any other building stand at the building's own position.
const std::string selector_skin =
    "<game><building-items-selector><button-background path=\"Gui/BuildingItems/button-background\"/>"
    "</building-items-selector></game>"
    "<buildings-item-selector><snack-hut offset-0=\"10; -40\" offset-1=\"50; -40\" offset-2=\"90; -40\"/>"
    "</buildings-item-selector>";

// The members are built in the order of declaration, before the constructor's body runs: the
// folder and the skins must be ready when the body loads skin-properties.xml. The manager is
// declared after the scene it is added to, and so goes before it.
class BuildingItemsSelectorTest : public ::testing::Test {
 protected:
  BuildingItemsSelectorTest() {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    scene.set_dimensions({800, 600});
    scene.add_child(manager);
    manager.set_dimensions({800, 600});
    // Set before any building is added, because a selector takes the callback the manager has at
    // the time the selector is made.
    manager.set_on_item_selected(
        [this](const std::weak_ptr<logic::Building>& building, const std::weak_ptr<logic::Item>& item) {
          // The locked pointers are kept, so a test can compare the very objects clicked and not
          // just their names; an expired one would be recorded as null.
          selections.emplace_back(building.lock(), item.lock());
        });
  }

  // The items are added in the order given, and that order decides which offset each one gets.
  static std::shared_ptr<logic::Building> building(logic::BuildingKind kind, const std::string& name,
                                                   const std::vector<std::string>& items, math::Point2<float> at) {
    auto made = std::make_shared<logic::Building>(kind, name, 0);
    made->set_position(at);
    for (const std::string& item : items) made->items().add(std::make_shared<logic::Item>(item));
    return made;
  }

  // A shop's good: the kind's item named by its picture.
  static std::shared_ptr<logic::Item> good(const std::string& kind, const std::string& picture) {
    // The kind stays the item's name, while the picture serves as both its id and its visual
    // property. Several goods can therefore share a name and still be told apart.
    auto item = std::make_shared<logic::Item>(kind);
    item->set_id(picture);
    add_item_visual_property(item, picture);
    return item;
  }

  // Children that are not picture buttons are skipped. The pointers are borrowed from the
  // selectors, so they must not be used after a selector is cleared or given another building.
  std::vector<kite::ImagePushButton*> buttons() const {
    std::vector<kite::ImagePushButton*> found;
    for (Kite::Widget* widget : manager.widget().children)
      if (auto* button = dynamic_cast<kite::ImagePushButton*>(kite::Control::control_of_widget(widget)))
        found.push_back(button);
    return found;
  }

  void click(kite::ImagePushButton& button) { controls_test::ClickButton(input, button); }

  void set_offset(const std::string& building_name, const std::string& property, const std::string& value) {
    // The edit goes through the property manager, as a change of the loaded skin would, and not to
    // the selector directly. Both lookups are dereferenced unchecked, so name a building and a
    // property that the skin holds.
    kite::common_property_manager()
        ->find_properties("root/buildings-item-selector/" + building_name)
        ->find_property(property)
        ->set_value(value);
  }

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  loader_test::PictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins{folder.path(), selector_skin};
  kite::Control scene;
  kite::Input input;
  BuildingItemsSelectorManager manager;
  std::vector<Selection> selections;
};

TEST_F(BuildingItemsSelectorTest, EachItemGetsAButtonAtItsOffsetFromTheBuildingAndAClickNamesBuildingAndItem) {
  // The fractions show the rounding: (200.5, 300.4) becomes (201, 300), and offset-0 of (10, -40)
  // then gives (211, 260). The sandwich has index 1 and takes offset-1: 201 + 50 = 251.
  const auto hut = building(logic::building_food, "snack-hut", {"juice", "sandwich"}, {200.5f, 300.4f});
  manager.add_building(hut);
  const std::vector<kite::ImagePushButton*> made = buttons();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(manager.item_button_position("juice"), Point(211, 260)) << "rounded half away from zero, plus offset-0";
  EXPECT_EQ(manager.item_button_position("sandwich"), Point(251, 260));
  EXPECT_EQ(made[0]->dimensions(), (kite::Control::Dimensions{2, 2})) << "the item picture's size";
  EXPECT_NE(made[0]->current_image(), nullptr);

  set_offset("snack-hut", "offset-1", "-20; 5");
  EXPECT_EQ(manager.item_button_position("sandwich"), Point(181, 305)) << "an edit moves the button at once";
  // The offset falls back to zero and not to the last readable one: the button lands on the
  // rounded position (201, 300), not on (181, 305).
  set_offset("snack-hut", "offset-1", "not a point");
  EXPECT_EQ(manager.item_button_position("sandwich"), Point(201, 300)) << "an unreadable offset is none";

  // The pointers taken before the edits still serve, since an edit moves a button and does not
  // remake it.
  for (kite::ImagePushButton* button : made) click(*button);
  ASSERT_EQ(selections.size(), 2u);
  EXPECT_EQ(selections[0], (Selection{hut, *hut->items().begin()}));
  EXPECT_EQ(selections[1].second->name(), "sandwich");
}

// Selectors made before the callback keep their empty one; a building added
// again keeps its first buttons.
TEST_F(BuildingItemsSelectorTest, TheCallbackReachesOnlySelectorsMadeAfterIt) {
  BuildingItemsSelectorManager silent;
  scene.add_child(silent);
  silent.set_dimensions({800, 600});
  const auto hut = building(logic::building_food, "snack-hut", {"juice"}, {100, 100});
  silent.add_building(hut);
  silent.set_on_item_selected([this](const auto&, const auto&) { selections.emplace_back(); });
  // If this second call made a new selector, that one would carry the callback just set and the
  // click below would be recorded. The count of one button rules out a second set beside the
  // first.
  silent.add_building(hut);
  std::vector<kite::ImagePushButton*> made;
  // Every child is pushed here without a filter, so the count also catches a child that is not a
  // picture button; such a child would be a null entry.
  for (Kite::Widget* widget : silent.widget().children)
    made.push_back(dynamic_cast<kite::ImagePushButton*>(kite::Control::control_of_widget(widget)));
  ASSERT_EQ(made.size(), 1u);
  click(*made[0]);
  EXPECT_TRUE(selections.empty());
}

TEST_F(BuildingItemsSelectorTest, TheManagerItselfIsTransparentToTheMouse) {
  // The manager is as large as the whole scene, so if it took the mouse itself it would stand in
  // the way of whatever lies beneath it. Its buttons still receive their clicks.
  EXPECT_EQ(manager.widget().flagsModifier.remove & Kite::WidgetFlagMouse, Kite::WidgetFlagMouse);
}

// A second item of a taken name would have hidden under the first button
// and dragged it to its own offset.
TEST_F(BuildingItemsSelectorTest, ASecondItemOfTheSameNameLeavesTheFirstButtonWhereItIs) {
  // The second juice gets no button but still uses up index 1, so the sandwich keeps index 2 and
  // offset-2: 100 + 90 = 190.
  manager.add_building(building(logic::building_food, "snack-hut", {"juice", "juice", "sandwich"}, {100, 100}));
  EXPECT_EQ(buttons().size(), 2u);
  EXPECT_EQ(manager.item_button_position("juice"), Point(110, 60)) << "offset-0, not offset-1";
  EXPECT_EQ(manager.item_button_position("sandwich"), Point(190, 60)) << "the item's own index names its offset";
  // Offset-1 belongs to the juice that has no button, so editing it must move nothing.
  set_offset("snack-hut", "offset-1", "0; 0");
  EXPECT_EQ(manager.item_button_position("juice"), Point(110, 60));
}

// The shops' goods share one name: their buttons go by picture, and asking
// by the good's name or its id finds the button instead of raising.
TEST_F(BuildingItemsSelectorTest, AShopsGoodsAreFoundByNameOrIdAndNeverRaise) {
  // The skin has no entry for shell-stand, so a missing offset counts as zero and both goods stand
  // at (400, 100).
  auto shop = std::make_shared<logic::Building>(logic::building_souvenir, "shell-stand", 0);
  shop->set_position(400, 100);
  shop->items().add(good("souvenir", "souvenir_03"));
  shop->items().add(good("souvenir", "souvenir_00"));
  manager.add_building(shop);
  // Two goods of one name make two buttons, unlike the two juices above, because a good's button
  // is keyed by its picture.
  ASSERT_EQ(buttons().size(), 2u);
  EXPECT_EQ(app.loads().back(), "data/Gui/BuildingItems/souvenir_00") << "the good's picture";

  const struct {
    std::string asked;
    std::optional<Point> answer;
  } cases[] = {
      {"souvenir", Point(400, 100)},     // the first good
      {"souvenir_00", Point(400, 100)},  // no stored offset: at the shop
      {"souvenir_07", std::nullopt},
      {"juice", std::nullopt},
  };
  // The find call answers an unknown name with an empty optional, while item_button_position
  // raises for the same name; the juice is asked both ways.
  for (const auto& c : cases) EXPECT_EQ(manager.find_item_button_position(c.asked), c.answer) << c.asked;
  EXPECT_NO_THROW(manager.item_button_position("souvenir_03"));
  try {
    manager.item_button_position("juice");
    ADD_FAILURE() << "no building offers juice";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(
                  "Attempt to take item position from the non-existent buildings item selector: juice"),
              std::string::npos);
  }
}

// Hands out blocks from the top of one buffer downwards, so that each new
// building lies below the one made before it.
struct DescendingArena {
  // Aligned for any ordinary type. The size is also a multiple of that alignment, so blocks of
  // rounded size counted down from the end stay aligned as well.
  alignas(std::max_align_t) unsigned char buffer[8192];
  std::size_t used = 0;
};

// A minimal allocator for std::allocate_shared. It holds only a pointer to the arena, so the arena
// must outlive every object made through it.
template <class T>
struct DescendingAllocator {
  using value_type = T;
  explicit DescendingAllocator(DescendingArena& arena) : arena(&arena) {}
  // std::allocate_shared rebinds the allocator to its own internal type through this constructor;
  // the copy has to draw on the same arena.
  template <class U>
  DescendingAllocator(const DescendingAllocator<U>& other) : arena(other.arena) {}
  T* allocate(std::size_t n) {
    // Rounds the size up to a multiple of the strictest alignment: with an alignment of 16, a
    // request for 100 bytes takes 112.
    const std::size_t size = (n * sizeof(T) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                             alignof(std::max_align_t);
    arena->used += size;
    // Checked before the pointer is formed, so a request that does not fit throws and never yields
    // an address below the buffer.
    if (arena->used > sizeof arena->buffer) throw std::bad_alloc();
    return reinterpret_cast<T*>(arena->buffer + sizeof arena->buffer - arena->used);
  }
  // Nothing is given back: the space goes with the arena, and a freed block is not used again.
  void deallocate(T*, std::size_t) {}
  DescendingArena* arena;
};

// Two buildings offer juice: the one made first answers, though the later
// one lies lower in memory.
TEST_F(BuildingItemsSelectorTest, AnItemOfferedTwiceIsAnsweredByTheBuildingMadeFirst) {
  // Declared first and so destroyed last, after the buildings whose memory it holds.
  DescendingArena arena;
  const DescendingAllocator<logic::Building> allocator(arena);
  const auto first = std::allocate_shared<logic::Building>(allocator, logic::building_food, "water-cart", 0);
  const auto second = std::allocate_shared<logic::Building>(allocator, logic::building_food, "snack-hut", 0);
  // Guards the premise: with the addresses the other way round, an answer chosen by address would
  // pass unnoticed.
  ASSERT_LT(second.get(), first.get());
  first->set_position(10, 10);
  second->set_position(500, 500);
  for (const auto& seller : {first, second}) seller->items().add(std::make_shared<logic::Item>("juice"));
  // Gone before the arena.
  BuildingItemsSelectorManager selectors;
  // Added in the reverse of the order they were made, so neither the order of adding nor the
  // address can give the expected answer by luck. The water-cart has no offset, hence exactly (10,
  // 10).
  selectors.add_building(second);
  selectors.add_building(first);
  EXPECT_EQ(selectors.item_button_position("juice"), Point(10, 10));
}

TEST_F(BuildingItemsSelectorTest, ABuildingWithoutItemsHasNoButtonsAndAnswersForNone) {
  BuildingItemsSelector selector(manager);
  selector.set_building(building(logic::building_food, "snack-hut", {}, {0, 0}));
  EXPECT_TRUE(buttons().empty());
  // The two overloads treat an unknown item differently: asking by name raises, asking with an
  // item gives an empty optional.
  EXPECT_THROW(selector.item_button_position("juice"), std::runtime_error);
  EXPECT_EQ(selector.item_button_position(logic::Item("juice")), std::nullopt);
  EXPECT_FALSE(selector.is_finished());
}

TEST_F(BuildingItemsSelectorTest, SettingTheBuildingAgainReplacesTheButtons) {
  BuildingItemsSelector selector(manager);
  // This selector is made directly on the fixture's manager, so its buttons become children of the
  // manager and buttons() sees them.
  selector.set_building(building(logic::building_food, "snack-hut", {"juice", "sandwich"}, {0, 0}));
  selector.set_building(building(logic::building_food, "snack-hut", {"cocktail"}, {0, 0}));
  EXPECT_EQ(buttons().size(), 1u);
  EXPECT_THROW(selector.item_button_position("juice"), std::runtime_error);
  selector.clear();
  EXPECT_TRUE(buttons().empty());
}

// Missing pictures abort the set-up with their messages; buttons made
// before stay.
TEST_F(BuildingItemsSelectorTest, AMissingPictureRaisesWithItsName) {
  // Marked as missing before the building is set, because the pictures are loaded during that
  // call.
  app.missing.insert("data/Gui/BuildingItems/sandwich");
  BuildingItemsSelector selector(manager);
  try {
    selector.set_building(building(logic::building_food, "snack-hut", {"juice", "sandwich"}, {0, 0}));
    ADD_FAILURE() << "the sandwich has no picture";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot load image in building items selector for item: sandwich"),
              std::string::npos);
  }
  // The juice comes first and has its button before the sandwich fails; the failure does not undo
  // it.
  EXPECT_EQ(buttons().size(), 1u);
}

TEST_F(BuildingItemsSelectorTest, AMissingBackgroundRaises) {
  app.missing.insert("data/Gui/BuildingItems/button-background");
  BuildingItemsSelector selector(manager);
  try {
    selector.set_building(building(logic::building_food, "snack-hut", {"juice"}, {0, 0}));
    ADD_FAILURE() << "the skin has no background";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot load background image in building items selector"),
              std::string::npos);
  }
  // Without the background not even the first button is left behind, unlike the missing item
  // picture above, which keeps the earlier ones.
  EXPECT_TRUE(buttons().empty());
}

// An edit that arrives after the building has gone leaves the button alone.
TEST_F(BuildingItemsSelectorTest, AnOffsetEditAfterTheBuildingWentIsIgnored) {
  BuildingItemsSelector selector(manager);
  auto hut = building(logic::building_food, "snack-hut", {"juice"}, {100, 100});
  selector.set_building(hut);
  // Drops the test's only strong reference. The selector must not keep the building alive, or the
  // edit below would still find it and move the button to (101, 101).
  hut.reset();
  set_offset("snack-hut", "offset-0", "1; 1");
  // Still the place worked out while the building existed: (100, 100) plus offset-0 of (10, -40).
  EXPECT_EQ(selector.item_button_position("juice"), Point(110, 60));
}

// The two keys are fixed when the updater is made and the text is handed on unparsed. Calling an
// empty std::function would throw std::bad_function_call, so the updater has to check for one
// before it calls.
TEST(AnyValueUpdater2Arg, HandsBothKeysAndTheTextAndDoesNothingWithoutAFunction) {
  std::vector<std::tuple<std::string, int, std::string>> calls;
  AnyValueUpdater2Arg<std::string, int> updater("a", 7, [&](const std::string& first, const int& second,
                                                           const std::string& text) {
    calls.emplace_back(first, second, text);
  });
  updater.update("1; 2");
  EXPECT_EQ(calls, (std::vector<std::tuple<std::string, int, std::string>>{{"a", 7, "1; 2"}}));
  AnyValueUpdater2Arg<std::string, int> empty("b", 1, {});
  EXPECT_NO_THROW(empty.update("x"));
}

}  // namespace
}  // namespace corva::tidewell::gui
