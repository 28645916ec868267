/*
 * Checks the base that game objects share, through Item, and then the Building and Buildings types
 * on top of it. Objects hold properties under string keys, and the tests watch through a string
 * trace when those are attached, stepped and detached. Hooks depend on the object having a game,
 * while steps run whether or not it has one. The building tests cover printing, the ready flag,
 * and lookups by kind and by item.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ObjProperty.hpp"
#include "logic/SharkBonusDebugProperty.hpp"

namespace {

using namespace corva::tidewell::logic;

// Records the hooks that an object calls on its properties.
class TracedProperty : public ObjProperty {
 public:
  // The trace is borrowed, so the vector has to outlive each property that writes to it.
  explicit TracedProperty(std::vector<std::string>* trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  void on_attach(Game*) override { trace_->push_back(name_ + " attached"); }
  void on_detach(Game*) override { trace_->push_back(name_ + " detached"); }
  void update(float) override { trace_->push_back(name_ + " stepped"); }

 private:
  std::vector<std::string>* trace_;
  std::string name_;
};

// A made-up, non-null address that marks an object as being in a game. It must never be
// dereferenced, so it suits only properties whose hooks ignore the Game pointer, as the traced one
// does.
Game* const some_game = reinterpret_cast<Game*>(0x10);

std::shared_ptr<Building> building(BuildingKind kind, const std::string& name, std::vector<std::string> items = {}) {
  auto made = std::make_shared<Building>(kind, name, 0);
  for (const auto& each : items) made->items().add(std::make_shared<Item>(each));
  return made;
}

TEST(Obj, NewObjectHasTheUndefinedPosition) {
  const Item item("juice");
  std::uint32_t bits = 0;
  // Copying the bytes shows the exact bit pattern, which here is the smallest positive normal
  // float. A comparison of values alone would not pin the representation down.
  std::memcpy(&bits, &item.position().x, sizeof bits);
  EXPECT_EQ(bits, 0x00800000u);
  EXPECT_EQ(item.position(), undefined_position);
  Item moved("juice");
  moved.set_position(3, 4);
  EXPECT_EQ(moved.position(), (corva::math::Point2<float>{3, 4}));
  EXPECT_FALSE(moved.in_game());
}

TEST(Obj, ReplacingAPropertyCallsItsHooksOnlyInAGame) {
  std::vector<std::string> trace;
  Item outside("juice");
  outside.set_property("traced", std::make_shared<TracedProperty>(&trace, "first"));
  // Replacing a property outside a game changes the owner's entry but calls neither hook, so the
  // trace stays empty.
  outside.set_property("traced", std::make_shared<TracedProperty>(&trace, "second"));
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(outside.property("traced")->owner(), &outside);

  Item inside("juice");
  inside.set_game(some_game);
  inside.set_property("traced", std::make_shared<TracedProperty>(&trace, "first"));
  // In a game the old property is detached before its replacement is attached, as the order of the
  // trace shows.
  inside.set_property("traced", std::make_shared<TracedProperty>(&trace, "second"));
  inside.update_all(0.1f);
  inside.remove_property("traced");
  // Removing a key that is no longer there is harmless and adds nothing to the trace.
  inside.remove_property("traced");
  EXPECT_EQ(trace, (std::vector<std::string>{"first attached", "first detached", "second attached",
                                             "second stepped", "second detached"}));
  EXPECT_FALSE(inside.has_property("traced"));
  inside.detach();
  EXPECT_EQ(inside.game(), nullptr);
}

// A property whose step takes another off its object and puts a new one on.
class ReshufflingProperty : public TracedProperty {
 public:
  using TracedProperty::TracedProperty;
  // This changes the owner's property set while the owner is walking through it, which is the case
  // the step has to survive.
  void update(float dt) override {
    TracedProperty::update(dt);
    owner()->remove_property("c");
    owner()->set_property("b", std::make_shared<TracedProperty>(trace_of_new, "new"));
  }
  std::vector<std::string>* trace_of_new = nullptr;
};

// A step goes through the properties as they stood when it began, in key
// order: one taken off meanwhile still steps (and lives to the end of the
// step), one put on meanwhile waits for the next step.
TEST(Obj, AStepTakesThePropertiesAsTheyStoodWhenItBegan) {
  std::vector<std::string> trace;
  Item item("juice");
  auto reshuffling = std::make_shared<ReshufflingProperty>(&trace, "a");
  reshuffling->trace_of_new = &trace;
  item.set_property("a", reshuffling);
  item.set_property("c", std::make_shared<TracedProperty>(&trace, "c"));
  // From here on the item is the only owner of the property.
  reshuffling.reset();
  // In this step "a" removes "c" and adds "new" under "b", yet the trace reads "a", "c": the
  // removed one still runs and the added one does not.
  item.update_all(0.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a stepped", "c stepped"}));
  trace.clear();
  // Now "new" runs once. "a" replaces it with another of that name during the step, but the step
  // keeps to the one it started with.
  item.update_all(0.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a stepped", "new stepped"}));
}

TEST(Obj, TypedPropertiesAndSharedCopies) {
  const auto original = std::make_shared<Item>("umbrella-open");
  original->set_id("umbrella-1");
  EXPECT_EQ(property<ItemNormalProperty>(original), nullptr);
  add_property<ItemNormalProperty>(original)->set_retained(true);

  const Item copy(*original);
  EXPECT_EQ(copy.name(), "umbrella-open");
  EXPECT_EQ(copy.id(), "umbrella-1");
  // Name and id are copied, but each object gets a serial of its own, so a copy remains a distinct
  // object.
  EXPECT_NE(copy.serial(), original->serial());
  ASSERT_NE(property<ItemNormalProperty>(copy), nullptr);
  EXPECT_TRUE(property<ItemNormalProperty>(copy)->retained());
  // The copy holds the same property object as the original, so a flag cleared through one is
  // cleared for both.
  property<ItemNormalProperty>(copy)->set_retained(false);
  EXPECT_FALSE(property<ItemNormalProperty>(original)->retained());
  EXPECT_FLOAT_EQ(property<ItemNormalProperty>(original)->minigame_result(), 1.0f);

  Item customer_like("trash");
  EXPECT_EQ(add_property<SharkBonusDebugProperty>(customer_like)->colour(), 0u);
  property<SharkBonusDebugProperty>(customer_like)->set_colour(0xFF00FF00u);
  EXPECT_EQ(property<SharkBonusDebugProperty>(customer_like)->colour(), 0xFF00FF00u);
}

TEST(Obj, IdentityOrderFollowsCreationNotAddresses) {
  const auto later = std::make_shared<Item>("toy");
  const auto earlier = std::make_shared<Item>("ski");
  // The object called later is created first and inserted second, and it still sorts first.
  // Ordering by creation keeps iteration repeatable between runs, which addresses would not.
  std::map<std::shared_ptr<Item>, int, ObjIdentityLess> order{{earlier, 2}, {later, 1}};
  EXPECT_EQ(order.begin()->first, later);
  // A null pointer sorts before any object, so the comparison accepts empty pointers.
  EXPECT_TRUE(ObjIdentityLess{}(std::shared_ptr<Item>(), later));
}

TEST(Building, PrintsKindIdAndNumber) {
  const auto tower = std::make_shared<Building>(building_tower, "tower-1", 2);
  std::ostringstream text;
  // The shared pointer and the raw pointer both print the building's description instead of an
  // address.
  text << tower << " | " << tower.get();
  EXPECT_EQ(text.str(), "kind: tower, id: tower-1, number: 2 | kind: tower, id: tower-1, number: 2");
  EXPECT_TRUE(tower->is_ready());
  tower->clear_ready();
  EXPECT_FALSE(tower->is_ready());
  tower->set_ready();
  EXPECT_TRUE(tower->is_ready());
}

TEST(Buildings, CollectionLookups) {
  Buildings buildings(nullptr);
  // An empty collection gives a null begin, so callers must look at the size before dereferencing
  // it.
  EXPECT_EQ(buildings.begin(), nullptr);
  const std::shared_ptr<Building> given[] = {
      building(building_food, "bar", {"juice", "sandwich"}),
      building(building_lounge, "lounge-a"),
      building(building_food, "cafe", {"juice"}),
      building(building_lounge, "lounge-b"),
  };
  buildings.set(given, 4);
  EXPECT_EQ(buildings.size(), 4);

  std::vector<std::string> combined;
  for (const auto& each : buildings.items()) combined.push_back(each->name());
  // The combined list follows the order of the buildings and keeps duplicates: bar gives juice and
  // sandwich, then cafe gives juice again.
  EXPECT_EQ(combined, (std::vector<std::string>{"juice", "sandwich", "juice"}));

  // Both bar and cafe hold juice, and the first building in order wins.
  EXPECT_EQ(buildings.find_by_item_name("juice"), given[0]);
  EXPECT_EQ(buildings.find_by_item_name("toy"), nullptr);
  // The item passed in is a new object that no building holds, so the match is by name and not by
  // identity.
  EXPECT_EQ(buildings.find_by_item(std::make_shared<Item>("sandwich")), given[0]);
  EXPECT_EQ(buildings.of_kind(building_lounge), (std::vector<std::shared_ptr<Building>>{given[1], given[3]}));
  EXPECT_EQ(buildings.count_of_kind(building_tower), 0);

  std::shared_ptr<Building> out[5];
  EXPECT_EQ(buildings.copy_of_kind(building_food, out, 5), 2);
  // Matches are packed together in the output: cafe is third among the buildings but second here.
  EXPECT_EQ(out[1], given[2]);
  // Two buildings match, but the buffer size limits the copy and the returned count to one.
  EXPECT_EQ(buildings.copy_of_kind(building_food, out, 1), 1);

  buildings.clear();
  EXPECT_EQ(buildings.size(), 0);
  // Clearing drops the buildings only; the three combined items stay until something else changes
  // them.
  EXPECT_EQ(buildings.items().size(), 3u);
}

}  // namespace
