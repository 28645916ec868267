/*
 * Tests how the host side of the property window talks to a loaded library. Calls on the host and
 * changes to the property managers end up as entries in the library's journal, whose exact order
 * is compared. In the other direction, the tests call the host's callback, as the library's window
 * would, and look at the managers afterwards. Taking the journal empties it, so each comparison
 * covers only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "property_wnd/property_wnd_fixture.hpp"

namespace property_wnd_test {
namespace {

using corva::kite::KitePropertyHolder;
using corva::properties::Properties;
using Journal = std::vector<std::string>;

TEST_F(LibraryTest, ShowingLoadsTheLibraryAndCollectsEveryGroup) {
  common().create_properties("a");
  lang().create_properties("b");
  host().show();
  // The callback is handed over before the window is asked to show, so the window can already
  // query the groups.
  EXPECT_EQ(TakeJournal(), (Journal{"callback", "show"}));
  EXPECT_TRUE(host().is_visible());
  corva::kite::PropertyWndCallback* callback = Callback();
  ASSERT_NE(callback, nullptr);
  // One group comes from the common properties and one from the language properties.
  EXPECT_EQ(callback->group_count(), 2);

  // From now on the managers' events keep the list and reach the window.
  lang().create_properties("c");
  EXPECT_EQ(callback->group_count(), 3);
  {
    // The inner scope ends the holder's life, which the in-use check and the "holder destroyed"
    // entry after it depend on.
    KitePropertyHolder holder("a", true);
    EXPECT_TRUE(callback->group_in_use(common().find_properties("a")));
    holder.value_text("speed", "1");
    callback->set_property_value(common().find_properties("a")->find_property("speed"), "2");
    // The default "1" is passed again, but the value set through the callback wins.
    EXPECT_EQ(holder.value_text("speed", "1"), "2");
  }
  EXPECT_FALSE(callback->group_in_use(common().find_properties("a")));
  // The first entry comes from creating group "c" above; reading or first creating a value adds no
  // entry.
  EXPECT_EQ(TakeJournal(), (Journal{"group added", "holder bound", "property changed", "holder destroyed"}));

  host().hide();
  EXPECT_FALSE(host().is_visible());
  EXPECT_EQ(TakeJournal(), Journal{"hide"});
  corva::kite::PropertyWnd::destroy_instance();
  // Destroying the host takes its callback back from the library, which is still loaded and can
  // record it.
  EXPECT_EQ(TakeJournal(), Journal{"no callback"});
}

TEST_F(LibraryTest, AGroupIsShownWithItsNamesakeOfTheOtherProperties) {
  Properties* both = common().create_properties("title");
  lang().create_properties("title");
  Properties* alone = lang().create_properties("hint");
  host().select(both);
  host().add_to_selection(alone);
  host().edit_at(alone, 30, 40);
  // Selecting "title" passes 2 groups, its own and the language namesake; "hint" has no namesake
  // and counts as 1.
  EXPECT_EQ(TakeJournal(), (Journal{"callback", "select 2", "add 1", "edit 1 at 30,40"}));
  std::vector<Properties*> selected;
  EXPECT_TRUE(host().selected_groups(selected));
  // After the edit, the selection reads back as the edited group alone, although "title" was
  // selected before.
  EXPECT_EQ(selected, std::vector<Properties*>{alone});
  host().clear_selection();
  selected.clear();
  EXPECT_FALSE(host().selected_groups(selected));
}

TEST_F(LibraryTest, CopyingAHolderTakesItsSubHoldersButNoNamesakePrefix) {
  // Writes through a short-lived holder, choosing common or language properties by the group's
  // owner, so no holder is still bound when the copy starts.
  auto fill = [](Properties* group, const std::string& name, const std::string& value) {
    KitePropertyHolder writer(group->name(), group->owner() == corva::kite::common_property_manager());
    writer.value_text(name, value);
  };
  fill(common().create_properties("a"), "value", "1");
  fill(common().create_properties("a/x"), "value", "2");
  fill(common().create_properties("ab"), "value", "3");
  fill(lang().create_properties("a"), "label", "text");
  common().create_properties("b");
  host().show();
  // Copying "a" to "b" carries "a/x" over to "b/x". "ab" only shares the first letter; a bare
  // prefix match would turn it into "bb", which is checked below.
  Callback()->copy_holder("a", "b");
  // Gives "missing" for an absent group as well as an absent property, so a failed copy shows as a
  // mismatch rather than a null access.
  auto value_of = [](corva::kite::KitePropertyManager& manager, const std::string& group, const std::string& name) {
    Properties* found = manager.find_properties(group);
    auto* property = found != nullptr ? found->find_property(name) : nullptr;
    return property != nullptr ? property->value() : "missing";
  };
  EXPECT_EQ(value_of(common(), "b", "value"), "1");
  EXPECT_EQ(value_of(common(), "b/x", "value"), "2");
  EXPECT_EQ(value_of(lang(), "b", "label"), "text");
  EXPECT_EQ(common().find_properties("bb"), nullptr);

  // A target that names no group outside the language properties copies nothing.
  lang().create_properties("z");
  Callback()->copy_holder("a", "z");
  EXPECT_EQ(common().find_properties("z"), nullptr);

  // Removal takes the group out of both managers, not just the common one.
  Callback()->remove_holder("a");
  EXPECT_EQ(common().find_properties("a"), nullptr);
  EXPECT_EQ(lang().find_properties("a"), nullptr);
}

}  // namespace
}  // namespace property_wnd_test
