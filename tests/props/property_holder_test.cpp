/*
 * Exercises KitePropertyHolder, which gives typed access to one property group of a registered
 * manager. A read uses the stored text or one inherited from a parent group, and otherwise stores
 * the caller's default; an updater passed along runs at once and again on later changes. Tests act
 * through holders, then check the text left in a manager or the variable an updater wrote. The
 * fixture publishes the registry first, since holders are bound to managers by kind or id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyViewHolder.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "props/registry_fixture.hpp"

namespace corva::kite {
namespace {

using properties::make_property_value_updater;
using properties::make_value_updater;

class PropertyHolderTest : public props_test::RegistryFixture {};

std::string stored_text(properties::PropertyManager& manager, const std::string& group, const std::string& name) {
  properties::Properties* found = manager.find_properties(group);
  properties::Property* property = found == nullptr ? nullptr : found->find_property(name);
  return property == nullptr ? "<none>" : property->value();
}

TEST_F(PropertyHolderTest, AFirstReadStoresTheDefaultAndLaterReadsKeepIt) {
  KitePropertyHolder holder("root/shark", true);
  EXPECT_EQ(holder.get_float("speed", 238.0f), 238.0f);
  EXPECT_EQ(stored_text(common(), "root/shark", "speed"), "238");
  // 238 is already stored, so this second default is ignored.
  EXPECT_EQ(holder.get_float("speed", 10.0f), 238.0f);
  // The float nearest to 0.02 is not exactly 0.02, yet the stored text is the short form, without
  // a tail of digits.
  EXPECT_EQ(holder.get_float("ratio", 0.02f), 0.02f);
  EXPECT_EQ(stored_text(common(), "root/shark", "ratio"), "0.02");
  EXPECT_EQ(holder.get_int("count", -12), -12);
  EXPECT_EQ(stored_text(common(), "root/shark", "count"), "-12");
  EXPECT_TRUE(holder.get_bool("visible", true));
  EXPECT_EQ(stored_text(common(), "root/shark", "visible"), "true");
  EXPECT_EQ(holder.get_point("position", {3, -4}), math::Point2<int>(3, -4));
  EXPECT_EQ(stored_text(common(), "root/shark", "position"), "3; -4");
  EXPECT_EQ(holder.get_color("tint", Kite::Color(1, 2, 3, 4)), Kite::Color(1, 2, 3, 4));
  EXPECT_EQ(stored_text(common(), "root/shark", "tint"), "1; 2; 3; 4");
}

TEST_F(PropertyHolderTest, StoredTextsParseAsTheirTypesAllow) {
  KitePropertyHolder holder("g", true);
  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{"flag", "1"}, Case{"count", " 42 apples"}, Case{"none", "x"}, Case{"speed", "2.5e1x"},
                        Case{"rgb", "10; 20; 30"}, Case{"rg", "10; 20"}, Case{"where", "7"}, Case{"size", "5,6,7"}}) {
    // Added directly, so the reads below find these texts and do not store their defaults.
    holder.properties()->add_property(std::make_shared<properties::Property>(c.name, c.text));
  }
  // The text "1" does not count as true, and being stored it wins over the default.
  EXPECT_FALSE(holder.get_bool("flag", true));
  // Numbers are read as far as they go: " 42 apples" gives 42 and "2.5e1x" gives 25, while "x"
  // gives 0 and not the default 9.
  EXPECT_EQ(holder.get_int("count", 0), 42);
  EXPECT_EQ(holder.get_int("none", 9), 0);
  EXPECT_EQ(holder.get_float("none", 9.0f), 0.0f);
  EXPECT_EQ(holder.get_float("speed", 0.0f), 25.0f);
  // Three numbers leave alpha at 255. With only two the result is opaque black, not the default
  // White.
  EXPECT_EQ(holder.get_color("rgb", Kite::Color::White), Kite::Color(10, 20, 30, 255));
  EXPECT_EQ(holder.get_color("rg", Kite::Color::White), Kite::Color(0, 0, 0, 255));
  EXPECT_EQ(holder.get_point("where", {1, 2}), math::Point2<int>(1, 2));  // too few integers: the default
  // Commas separate as well as semicolons, and the third number is dropped.
  EXPECT_EQ(holder.get_dimensions("size", {1, 2}), math::Dimensions2<int>(5, 6));
}

TEST_F(PropertyHolderTest, AnUpdaterTakesTheStoredValueAtOnceAndEveryChange) {
  KitePropertyHolder holder("g", true);
  int speed = 0;
  int calls = 0;
  // The updater writes through this address, so the variable must stay alive while the property
  // can still change.
  holder.get_int("speed", 5, make_value_updater(&speed, [&] { ++calls; }));
  EXPECT_EQ(speed, 5);
  EXPECT_EQ(calls, 1);
  properties::Property* property = holder.properties()->find_property("speed");
  property->set_value("8");
  EXPECT_EQ(speed, 8);
  EXPECT_EQ(calls, 2);
  // Setting the text it already has notifies nobody, so the count stays at 2.
  property->set_value("8");
  EXPECT_EQ(calls, 2);
}

TEST_F(PropertyHolderTest, DestroyingAHolderStopsOnlyItsOwnUpdaters) {
  KitePropertyHolder keeper("g", true);
  int kept = 0;
  int dropped = 0;
  keeper.get_int("n", 1, make_value_updater(&kept));
  {
    // Shares group g and property n with keeper. Its updater delivers the stored 1, then goes with
    // the holder at the end of the block, so the later 3 reaches kept alone.
    KitePropertyHolder passing("g", true);
    passing.get_int("n", 1, make_value_updater(&dropped));
  }
  keeper.properties()->find_property("n")->set_value("3");
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(dropped, 1);
}

TEST_F(PropertyHolderTest, ASetterUpdaterIsCalledWithEachNewRecord) {
  KitePropertyHolder holder("g", true);
  std::vector<math::Point2<int>> positions;
  // Registering already reports the stored default, which is where the first entry {1, 2} comes
  // from.
  holder.get_point("position", {1, 2},
                   make_property_value_updater<const math::Point2<int>&>(
                       [&](const math::Point2<int>& p) { positions.push_back(p); }));
  holder.properties()->find_property("position")->set_value("7; 8; 9");  // not exactly two: no call
  holder.properties()->find_property("position")->set_value("10; 20");
  EXPECT_EQ(positions, (std::vector<math::Point2<int>>{{1, 2}, {10, 20}}));
}

TEST_F(PropertyHolderTest, ALanguageHolderTakesOverAPropertyOfTheCommonFile) {
  {
    KitePropertyHolder common_holder("root/menu", true);
    common_holder.value_text("position", "5; 6");
  }
  // The first read through this holder moves the property: the text "5; 6" is taken from the
  // common manager, stored in the language manager and removed from the common one, so the default
  // {0, 0} is not used. The block above ends common_holder before its group disappears.
  KitePropertyHolder lang_holder("root/menu", false);
  EXPECT_EQ(lang_holder.get_point("position", {0, 0}), math::Point2<int>(5, 6));
  EXPECT_EQ(stored_text(lang(), "root/menu", "position"), "5; 6");
  // The common group lost its last property and so the group itself.
  EXPECT_EQ(common().find_properties("root/menu"), nullptr);
}

TEST_F(PropertyHolderTest, HoldersOfOtherDocumentsTakeNothingOver) {
  registry->load("buildings", folder.file("buildings.xml"));
  KitePropertyHolder common_holder("root/hut", true);
  common_holder.value_text("price", "10");
  // The explicit std::string matters: a bare literal converts to bool more readily than to
  // std::string, which would favour the constructor taking a bool.
  KitePropertyHolder document_holder("root/hut", std::string("buildings"));
  EXPECT_EQ(document_holder.value_text("price", "99"), "99");
  EXPECT_EQ(stored_text(common(), "root/hut", "price"), "10");
}

TEST_F(PropertyHolderTest, AHolderWithAnUnknownManagerIdStaysUnbound) {
  // Without a manager there is no group to store in, so reads just return the default they are
  // given.
  KitePropertyHolder holder("g", std::string("unknown"));
  EXPECT_EQ(holder.properties(), nullptr);
  EXPECT_EQ(holder.value_text("a", "b"), "b");
  EXPECT_EQ(holder.get_color("c", Kite::Color(1, 2, 3)), Kite::Color(1, 2, 3));
}

TEST_F(PropertyHolderTest, NewPropertiesInheritFromTheParentUntilTheyGetAValueOfTheirOwn) {
  KitePropertyHolder base("root/base", true);
  base.value_text("speed", "10");
  // Held by pointer so that it can be destroyed in mid-test while base lives on.
  auto child = std::make_unique<KitePropertyHolder>("root/child", true);
  child->set_parent("root/base", common_property_manager_id);
  int speed = 0;
  EXPECT_EQ(child->get_int("speed", 1, make_value_updater(&speed)), 10);
  EXPECT_EQ(speed, 10);
  base.properties()->find_property("speed")->set_value("20");
  EXPECT_EQ(speed, 20);  // through the parent's group
  properties::Property* own = child->properties()->find_property("speed");
  ASSERT_TRUE(own->inherits());
  // A value of its own cuts the link to the parent: 30 reaches speed, and the later 40 in base
  // does not.
  own->set_value("30");
  EXPECT_FALSE(own->inherits());
  base.properties()->find_property("speed")->set_value("40");
  EXPECT_EQ(speed, 30);
  EXPECT_EQ(own->value(), "30");

  // An inheriting property goes with the holder whose parent lent it.
  base.value_text("lent", "1");
  EXPECT_EQ(child->get_int("lent", 0), 1);
  // Removes the borrowed lent but not speed, which now has its own 30. That remaining property
  // also keeps the group there for the lookups below.
  child.reset();
  properties::Properties* child_group = common().find_properties("root/child");
  EXPECT_EQ(child_group->find_property("lent"), nullptr);
  EXPECT_NE(child_group->find_property("speed"), nullptr);
}

TEST_F(PropertyHolderTest, AChildHolderFollowsTheGroupItsPropertyNames) {
  // The temporary holder is gone at the semicolon, but the group and its tint stay in the manager.
  KitePropertyHolder("root/styles/red", true).value_text("tint", "255; 0; 0");
  KitePropertyHolder("root/styles/blue", true).value_text("tint", "0; 0; 255");
  KitePropertyHolder owner("root/button", true);
  std::shared_ptr<KitePropertyHolder> style = owner.child_holder("style", "root/styles/red");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->name(), "root/styles/red");
  Kite::Color tint;
  style->get_color("tint", Kite::Color::White, make_value_updater(&tint));
  EXPECT_EQ(tint, Kite::Color(255, 0, 0));

  // Changing the text rebinds the existing style holder: the updater registered while it pointed
  // at red now receives the tint of blue, with no new child_holder() call.
  owner.properties()->own_property("style")->set_value("root/styles/blue");
  EXPECT_EQ(tint, Kite::Color(0, 0, 255));

  // A named group that does not exist yet is made.
  std::shared_ptr<KitePropertyHolder> fresh = owner.child_holder("hover", "root/styles/hover");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(common().find_properties("root/styles/hover"), nullptr);
}

TEST_F(PropertyHolderTest, AHolderCannotIncludeItsOwnGroupOrAnAncestor) {
  KitePropertyHolder outer("root/outer", true);
  ASSERT_NE(outer.child_holder("inner", "root/inner"), nullptr);
  KitePropertyHolder inner("root/inner", true);
  // outer already includes root/inner, so accepting this would close a circle that lookups could
  // follow without end. Null is the refusal.
  EXPECT_EQ(inner.child_holder("back", "root/outer"), nullptr);
  EXPECT_EQ(outer.child_holder("self", "root/outer"), nullptr);
  EXPECT_EQ(outer.value_text("anything", "d"), "d");  // lookups still end
  // The refused group was not replaced by an empty one.
  EXPECT_EQ(common().find_properties("root/outer"), outer.properties());
}

TEST_F(PropertyHolderTest, ReadsRecordTheirTypesForThePropertyWindow) {
  // Set up before the reads, which record their types in it. Note that a vector is recorded as
  // plain "string", unlike a point.
  properties::create_property_view_holder();
  KitePropertyHolder holder("g", true);
  holder.get_int("i", 0);
  holder.get_color("c", Kite::Color());
  holder.get_vector("v", {0, 0});
  holder.get_point("p", {0, 0});
  EXPECT_EQ(properties::find_property_view("g", "i")->type, "integer");
  EXPECT_EQ(properties::find_property_view("g", "c")->type, "color");
  EXPECT_EQ(properties::find_property_view("g", "v")->type, "string");
  EXPECT_EQ(properties::find_property_view("g", "p")->type, "position");
  EXPECT_EQ(properties::find_property_view("g", "missing"), nullptr);
}

}  // namespace
}  // namespace corva::kite
