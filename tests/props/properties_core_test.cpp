/*
 * Tests the property model in memory, without files. A manager keeps groups by name, a group holds
 * properties and can include other groups, and holders bind to a group through the manager. A
 * changed property notifies the updaters of its group, then those of the groups that include it,
 * and the manager's listeners; the recording classes turn these calls into texts that can be
 * compared. Other tests cover how links between groups, holders and managers are undone when one
 * of them goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/properties/PropertyManager.hpp"
#include "corva/kite/properties/PropertyManagerEvents.hpp"
#include "corva/kite/properties/PropertyValueUpdaterBase.hpp"

namespace corva::properties {
namespace {

// Records every text it is given.
class RecordingUpdater : public PropertyValueUpdaterBase {
 public:
  // Keeps the texts in call order, so an empty list proves that no update ran and a single entry
  // that it ran once.
  void update(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// Writes an event as a kind and a name, so one comparison checks which events came, how many and
// in what order.
class RecordingListener : public PropertyManagerEvents {
 public:
  void on_properties_added(Properties* group) override { events.push_back("added " + group->name()); }
  void on_property_changed(Property* property) override { events.push_back("changed " + property->name()); }
  void on_holder_added(PropertyHolder* holder) override { events.push_back("holder+ " + holder->name()); }
  void on_holder_removed(PropertyHolder* holder) override { events.push_back("holder- " + holder->name()); }
  std::vector<std::string> events;
};

// A manager whose modified flag a test may clear.
class ResettableManager : public PropertyManager {
 public:
  using PropertyManager::clear_modified;
};

// Returns a plain pointer for later changes; it stays valid because the group holds the shared
// pointer.
Property* add(Properties* group, const std::string& name, const std::string& text) {
  auto property = std::make_shared<Property>(name, text);
  group->add_property(property);
  return property.get();
}

TEST(PropertiesTest, LookupSearchesIncludedGroupsUntilTheGroupHasItsOwn) {
  PropertyManager manager;
  Properties* g = manager.create_properties("g");
  Properties* h = manager.create_properties("h");
  add(h, "x", "from h");
  EXPECT_EQ(g->find_property("x"), nullptr);
  ASSERT_EQ(g->include("h"), h);
  EXPECT_EQ(g->include("h"), h);  // included once
  EXPECT_EQ(g->find_property("x")->value(), "from h");
  // A group's own property hides the included one of the same name, although the include stays in
  // place.
  add(g, "x", "own");
  EXPECT_EQ(g->find_property("x")->value(), "own");
  EXPECT_EQ(g->include("missing"), nullptr);
  // Neither the repeated include of h nor the failed one of an unknown name added a second child.
  EXPECT_EQ(g->children().size(), 1u);
}

TEST(PropertiesTest, SettingTheSameValueRunsNoUpdaterAndLeavesTheManagerUnmodified) {
  ResettableManager manager;
  Properties* group = manager.create_properties("g");
  Property* speed = add(group, "speed", "238");
  auto updater = std::make_shared<RecordingUpdater>();
  group->add_updater("speed", nullptr, updater);
  // Cleared once the group is built, so that is_modified() below answers for set_value alone.
  manager.clear_modified();

  RecordingListener listener;
  manager.add_listener(&listener);
  // Setting the text it already has is no change, so nothing is notified and no save becomes due.
  speed->set_value("238");
  EXPECT_TRUE(updater->texts.empty());
  EXPECT_TRUE(listener.events.empty());
  EXPECT_FALSE(manager.is_modified());
  speed->set_value("240");
  EXPECT_EQ(updater->texts, std::vector<std::string>{"240"});
  EXPECT_EQ(listener.events, std::vector<std::string>{"changed speed"});
  EXPECT_TRUE(manager.is_modified());
}

TEST(PropertiesTest, ChangesReachEveryGroupThatIncludesTheChangedOne) {
  PropertyManager manager;
  Properties* top = manager.create_properties("top");
  Properties* middle = manager.create_properties("middle");
  Properties* leaf = manager.create_properties("leaf");
  Property* x = add(leaf, "x", "1");
  middle->include("leaf");
  top->include("middle");
  auto top_updater = std::make_shared<RecordingUpdater>();
  auto middle_updater = std::make_shared<RecordingUpdater>();
  // Neither top nor middle has an x of its own; their updaters are registered for a name found
  // only through the includes.
  top->add_updater("x", nullptr, top_updater);
  middle->add_updater("x", nullptr, middle_updater);
  RecordingListener listener;
  manager.add_listener(&listener);

  x->set_value("2");
  EXPECT_EQ(top_updater->texts, std::vector<std::string>{"2"});
  EXPECT_EQ(middle_updater->texts, std::vector<std::string>{"2"});
  // Each group on the way tells the manager's listeners.
  EXPECT_EQ(listener.events.size(), 3u);
}

TEST(PropertiesTest, AGroupNamingPropertyExchangesTheIncludedGroup) {
  PropertyManager manager;
  Properties* owner = manager.create_properties("owner");
  add(manager.create_properties("red"), "tint", "255; 0; 0");
  add(manager.create_properties("blue"), "tint", "0; 0; 255");
  Property* style = add(owner, "style", "red");
  // From here on the value of style names the group to include, so setting it also exchanges the
  // include.
  style->set_links_group();
  owner->include("red");
  auto updater = std::make_shared<RecordingUpdater>();
  owner->add_updater("tint", nullptr, updater);
  ASSERT_EQ(owner->find_property("tint")->value(), "255; 0; 0");

  // No tint property changes its own text here. The updater runs because the lookup of tint now
  // ends in blue and no longer in red.
  style->set_value("blue");
  EXPECT_EQ(owner->find_property("tint")->value(), "0; 0; 255");
  EXPECT_EQ(updater->texts, std::vector<std::string>{"0; 0; 255"});

  // An unknown group name still removes the previous include, so no stale tint remains.
  style->set_value("nothing");
  EXPECT_TRUE(owner->children().empty());
  EXPECT_EQ(owner->find_property("tint"), nullptr);
}

TEST(PropertiesTest, AnIncludeThatWouldCloseACycleIsRefused) {
  PropertyManager manager;
  Properties* a = manager.create_properties("a");
  Properties* b = manager.create_properties("b");
  Properties* c = manager.create_properties("c");
  // Builds the chain a, b, c. Lookups walk down the includes, so a link back up would give them no
  // end; the refused includes return null and leave c without children.
  ASSERT_EQ(a->include("b"), b);
  ASSERT_EQ(b->include("c"), c);
  EXPECT_EQ(a->include("a"), nullptr);  // itself
  EXPECT_EQ(c->include("a"), nullptr);  // an ancestor through b
  EXPECT_EQ(c->include("b"), nullptr);  // its direct parent
  EXPECT_TRUE(c->children().empty());
  EXPECT_EQ(a->find_property("anything"), nullptr);  // the lookup ends
}

TEST(PropertiesTest, AGroupNamingPropertyChangedToAnAncestorIncludesNothing) {
  PropertyManager manager;
  Properties* outer = manager.create_properties("outer");
  Properties* inner = manager.create_properties("inner");
  manager.create_properties("other");
  Property* link = add(inner, "link", "other");
  link->set_links_group();
  inner->include("other");
  outer->include("inner");
  auto updater = std::make_shared<RecordingUpdater>();
  outer->add_updater("link", nullptr, updater);

  // The new value first drops "other"; "outer" is then refused because it already includes inner.
  // The property keeps its new text all the same, and the updater in outer hears of it once.
  link->set_value("outer");  // would make outer include itself through inner
  EXPECT_TRUE(inner->children().empty());
  EXPECT_EQ(updater->texts, std::vector<std::string>{"outer"});
  EXPECT_EQ(outer->find_property("link")->value(), "outer");
}

TEST(PropertyManagerTest, RemovingAGroupUnbindsItsHoldersAndDetachesIt) {
  PropertyManager manager;
  Properties* parent = manager.create_properties("parent");
  manager.create_properties("group");
  manager.create_properties("child");
  parent->include("group");
  manager.find_properties("group")->include("child");
  PropertyHolder holder(&manager, "group");
  PropertyHolder other(&manager, "parent");

  // The group is linked on three sides: to a parent above, a child below and a holder. The removal
  // must undo them all, since a link left behind would point to a group that is gone.
  manager.remove_properties("group");
  EXPECT_EQ(holder.properties(), nullptr);
  EXPECT_EQ(holder.name(), "");
  EXPECT_EQ(holder.get_int("n", 7), 7);  // unbound reads give their defaults
  // The holder of another group stays bound.
  EXPECT_EQ(other.properties(), parent);
  EXPECT_TRUE(parent->children().empty());
  EXPECT_TRUE(manager.find_properties("child")->parents().empty());
  EXPECT_EQ(manager.find_properties("group"), nullptr);
}

TEST(PropertyManagerTest, ListenersHearOfGroupsAndHolders) {
  PropertyManager manager;
  RecordingListener listener;
  manager.add_listener(&listener);
  {
    // No such group exists yet, so binding the holder creates it, which is why "added" comes
    // before "holder+". The end of the block gives "holder-".
    PropertyHolder holder(&manager, "root/menu");
  }
  manager.remove_listener(&listener);
  manager.create_properties("unheard");
  EXPECT_EQ(listener.events, (std::vector<std::string>{"added root/menu", "holder+ root/menu", "holder- root/menu"}));
}

TEST(PropertyManagerTest, AddingAGroupTakesItFromItsPreviousManager) {
  PropertyManager first;
  PropertyManager second;
  Properties* group = first.create_properties("g");
  PropertyHolder holder(&first, "g");
  // The same object moves over: its address stays, its owner changes, and the first manager
  // forgets its name.
  second.add_properties(first.groups().at("g"));
  EXPECT_EQ(first.find_properties("g"), nullptr);
  EXPECT_EQ(second.find_properties("g"), group);
  EXPECT_EQ(group->owner(), &second);
  // The holder belongs to the first manager, so it is unbound and does not follow the group.
  EXPECT_EQ(holder.properties(), nullptr);
}

TEST(PropertyManagerTest, AReplacedGroupOfTheSameNameUnbindsItsHolders) {
  PropertyManager manager;
  manager.create_properties("g");
  PropertyHolder holder(&manager, "g");
  // Creating a group under a name in use replaces the old one with a new group. Code that wants to
  // add to an existing group has to look it up first.
  Properties* replacement = manager.create_properties("g");
  EXPECT_EQ(manager.find_properties("g"), replacement);
  EXPECT_EQ(holder.properties(), nullptr);
}

TEST(PropertyManagerTest, HoldersThatOutliveTheirManagerReadDefaults) {
  auto manager = std::make_unique<PropertyManager>();
  PropertyHolder holder(manager.get(), "g");
  // The manager goes while the holder still lives; the holder must drop its pointer, or its reads
  // and its own destruction would reach a dead object.
  manager.reset();
  EXPECT_EQ(holder.manager(), nullptr);
  EXPECT_EQ(holder.value_text("a", "b"), "b");
}

}  // namespace
}  // namespace corva::properties
