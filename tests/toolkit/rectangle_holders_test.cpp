// The rectangle holders of the layer: what each answers the visual editor,
// how it stores a dragged rectangle, and the controls and spots that follow
// the stored properties.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/RectanglePropertyHolder.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/BasicSpot.hpp"
#include "corva/kite/screens/ControlPositionPropertyHolder.hpp"
#include "corva/kite/screens/ControlPropertyHolder.hpp"
#include "corva/kite/screens/PropertyControlHolder.hpp"
#include "corva/kite/screens/PropertySpotHolder.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "support/TempFolder.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using Point = corva::math::Point2<int>;
using Dimensions = corva::math::Dimensions2<int>;

// Answers the layout question from a plain flag, so a test can change the answer between two
// checks of the same holder. It starts true, which leaves the control pickable unless a case says
// otherwise.
class EditableControl : public Control {
 public:
  bool is_layout_editable() override { return editable; }
  bool editable = true;
};

// Common properties with the group "root/box" at 5; 6 sized 30 by 20, empty
// language properties, the visual editor installed, and a parent control at
// (100, 10) in the top screen.
class RectangleHolders : public ToolkitTest {
 protected:
  // The order matters: the XML must be on disk before the registry loads it, and the registry and
  // the editor must be installed before a test builds a holder, because holders look up their
  // manager by id and enter themselves in the editor's list.
  RectangleHolders() {
    const std::string common = folder.file("properties.xml");
    test_support::write_file(common, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                                     "<root><box position=\"5; 6\" dimensions=\"30; 20\"/></root>\n");
    // This does not stop changes in memory: the tests below store new values after it and read
    // them back.
    registry.make_read_only();
    registry.load(common_property_manager_id, common);
    // The fixture writes no such file, so every language group a test reads back was created by a
    // holder.
    registry.load(lang_property_manager_id, folder.file("properties_en.xml"));
    set_property_manager_registry(&registry);
    KiteVisualHoldersManager::set_instance(&editor);

    top.control().set_dimensions({160, 120});
    parent.set_position({100, 10});
    parent.set_dimensions({60, 100});
    top.control().add_child(parent);
    parent.add_child(control);
    system->push_screen(top);
    // A push is only queued until the next calculate; without this call the screen would not be on
    // the stack and no control would lie in the top screen.
    system->calculate();
  }
  // Both globals point at members of this fixture, which die right after this body, so they are
  // cleared first.
  ~RectangleHolders() override {
    KiteVisualHoldersManager::set_instance(nullptr);
    set_property_manager_registry(nullptr);
  }

  // A missing group and a missing property both read as "<missing>", so a test can expect absence
  // as an ordinary value. The manager id itself must be loaded, since its pointer is used
  // unchecked.
  static std::string stored(const std::string& manager_id, const std::string& group, const std::string& name) {
    const auto* properties = property_manager_by_id(manager_id)->find_properties(group);
    const auto* property = properties != nullptr ? properties->find_property(name) : nullptr;
    return property != nullptr ? property->value() : "<missing>";
  }
  // Back to 5; 6 and 30 by 20, as a new holder finds the group.
  static void reset_box() {
    // Works only while the group and both its properties exist, which the fixture's XML
    // guarantees.
    auto* box = common_property_manager()->find_properties("root/box");
    box->find_property("position")->set_value("5; 6");
    box->find_property("dimensions")->set_value("30; 20");
  }
  // Compares addresses only and never looks into the holder, so it may be asked about one that is
  // already destroyed.
  bool registered(const RectanglePropertyHolderBase* holder) const {
    const auto& holders = editor.holders();
    return std::find(holders.begin(), holders.end(), holder) != holders.end();
  }

  test_support::TempFolder folder;
  PropertyManagerRegistry registry;
  KiteVisualHoldersManager editor;
  JournalScreen top{*system, "S", journal};
  Control parent;
  EditableControl control;
  BasicSpot spot;
};

TEST_F(RectangleHolders, ThePlainHolderStoresItsDefaultsOnceAndNeverAnEmptyRectangle) {
  struct Case {
    const char* what;
    // A factory instead of a finished holder, because it is construction that stores the defaults;
    // each case does so only when its turn comes.
    std::function<std::unique_ptr<RectanglePropertyHolder>()> make;
    const char* manager_id;
    const char* group;
    const char* position;
    const char* dimensions;
  };
  // Each side is judged alone: (0, -5) becomes 50 by 50, while (7, 0) keeps its 7 and becomes 7 by
  // 50. Positions are not corrected, so -1 stays. The last group already exists in the XML, so the
  // given (1, 1) and 9 by 9 are ignored.
  const std::vector<Case> cases = {
      {"name only, common", [] { return std::make_unique<RectanglePropertyHolder>("root/a", true); },
       common_property_manager_id, "root/a", "0; 0", "50; 50"},
      {"name only, language", [] { return std::make_unique<RectanglePropertyHolder>("root/b", false); },
       lang_property_manager_id, "root/b", "0; 0", "50; 50"},
      {"empty dimensions become 50",
       [] { return std::make_unique<RectanglePropertyHolder>("root/c", Point(10, 20), Dimensions(0, -5), true); },
       common_property_manager_id, "root/c", "10; 20", "50; 50"},
      {"one side kept",
       [] {
         return std::make_unique<RectanglePropertyHolder>("root/d", Point(-1, 2), Dimensions(7, 0),
                                                          lang_property_manager_id);
       },
       lang_property_manager_id, "root/d", "-1; 2", "7; 50"},
      {"stored values win",
       [] { return std::make_unique<RectanglePropertyHolder>("root/box", Point(1, 1), Dimensions(9, 9), true); },
       common_property_manager_id, "root/box", "5; 6", "30; 20"},
  };
  for (const Case& c : cases) {
    const auto holder = c.make();
    // Looking in the named manager also proves what the flag selects: true the common properties,
    // false the language ones.
    EXPECT_EQ(stored(c.manager_id, c.group, "position"), c.position) << c.what;
    EXPECT_EQ(stored(c.manager_id, c.group, "dimensions"), c.dimensions) << c.what;
    // A plain holder knows no parent, so nothing is added to the stored position.
    EXPECT_EQ(holder->screen_position(), holder->position()) << c.what;
    EXPECT_TRUE(holder->is_selectable()) << c.what;
  }
}

TEST_F(RectangleHolders, ANamedControlWithoutStoredLayoutStandsAtTheOriginSizedFiftyByFifty) {
  // A rectangle unlike the defaults, so the checks show that this holder ignores what the control
  // had before.
  control.set_position({7, 7});
  control.set_dimensions({9, 9});
  // Without a manager id the group lands in the language properties, as the stored value below
  // confirms.
  ControlPropertyHolder holder(control, "root/fresh");
  EXPECT_EQ(control.position(), Point(0, 0));
  EXPECT_EQ(control.dimensions(), Dimensions(50, 50));
  EXPECT_EQ(stored(lang_property_manager_id, "root/fresh", "dimensions"), "50; 50");

  // A control built with a group name makes its own holder, which moves and sizes it from the
  // stored values and registers with the editor.
  Control named("root/box", common_property_manager_id);
  EXPECT_EQ(named.position(), Point(5, 6));
  EXPECT_EQ(named.dimensions(), Dimensions(30, 20));
  ASSERT_NE(named.property_holder(), nullptr);
  EXPECT_TRUE(registered(named.property_holder()));
}

TEST_F(RectangleHolders, PropertyControlAndSpotHoldersDefaultToTheirObjectsOwnRectangle) {
  control.set_position({3, 4});
  control.set_dimensions({11, 12});
  // Unlike the ControlPropertyHolder above, this one takes its defaults from the control's current
  // rectangle, not from the origin and 50 by 50.
  PropertyControlHolder from_control(control, "root/c", true);
  EXPECT_EQ(stored(common_property_manager_id, "root/c", "position"), "3; 4");
  EXPECT_EQ(stored(common_property_manager_id, "root/c", "dimensions"), "11; 12");

  // A given rectangle goes before the control's own and is applied to it at once. The empty width
  // still becomes 50, and the height 13 is kept.
  PropertyControlHolder given(control, "root/g", Point(8, 9), Dimensions(0, 13), common_property_manager_id);
  EXPECT_EQ(control.position(), Point(8, 9));
  EXPECT_EQ(control.dimensions(), Dimensions(50, 13));

  spot.set_position({1, 2});
  spot.set_dimensions({3, 4});
  // The false leaves the spot's size free to follow the holder; with true the spot would keep its
  // 3 by 4.
  PropertySpotHolder spot_holder(spot, &parent, "root/s", Point(21, 22), Dimensions(23, 24), false,
                                 common_property_manager_id);
  EXPECT_EQ(spot.position(), Point(21, 22));
  EXPECT_EQ(spot.dimensions(), Dimensions(23, 24));
}

// Each holder over the stored 5; 6 and 30 by 20: its answers once its object
// was resized behind its back to 70 by 80, and where a drag to (30, 40) and a
// resize to 12 by 34 leave its object (the plain holder has none: the
// control stays as it was).
TEST_F(RectangleHolders, EachHolderAnswersTheEditorAndStoresWhatItIsGiven) {
  // Tells the checks at the end of the loop which object to read; with none they read the control,
  // which must not have moved.
  enum Object { none, the_control, the_spot };
  struct Case {
    const char* what;
    std::function<std::unique_ptr<RectanglePropertyHolderBase>()> make;
    Object object;
    // Shows where the holder takes its answer from: 70 by 80 means it asks the live object, 30 by
    // 20 means it reads the stored group.
    Dimensions dimensions;
    Point screen_position;
    Dimensions object_after_resize;
  };
  const std::string id = common_property_manager_id;
  // A screen position of (105, 16) is the parent's (100, 10) plus the stored (5, 6). The control
  // position holder moves its control but never sizes it, so the control stays at 70 by 80
  // although 12; 34 is stored.
  const std::vector<Case> cases = {
      {"plain", [&] { return std::make_unique<RectanglePropertyHolder>("root/box", id); }, none, {30, 20}, {5, 6},
       {70, 80}},
      {"control", [&] { return std::make_unique<ControlPropertyHolder>(control, "root/box", id); }, the_control,
       {70, 80}, {105, 16}, {12, 34}},
      {"property control", [&] { return std::make_unique<PropertyControlHolder>(control, "root/box", id); },
       the_control, {30, 20}, {105, 16}, {12, 34}},
      {"control position", [&] { return std::make_unique<ControlPositionPropertyHolder>(control, "root/box", id); },
       the_control, {70, 80}, {105, 16}, {70, 80}},
      {"spot", [&] { return std::make_unique<PropertySpotHolder>(spot, &parent, "root/box", false, id); }, the_spot,
       {30, 20}, {105, 16}, {12, 34}},
  };
  for (const Case& c : cases) {
    // Must come before the holder is made, since construction reads the group and the previous
    // case left 30; 40 and 12; 34 in it.
    reset_box();
    control.set_position({0, 0});
    std::unique_ptr<RectanglePropertyHolderBase> holder = c.make();
    EXPECT_TRUE(registered(holder.get())) << c.what;
    // Resized after construction, which may already have applied the stored size. Both objects are
    // changed in every case because only the case's own one is read.
    control.set_dimensions({70, 80});
    spot.set_dimensions({70, 80});

    EXPECT_EQ(holder->position(), Point(5, 6)) << c.what;
    EXPECT_EQ(holder->dimensions(), c.dimensions) << c.what;
    EXPECT_EQ(holder->screen_position(), c.screen_position) << c.what;

    holder->set_position({30, 40});
    holder->set_dimensions({12, 34});
    EXPECT_EQ(stored(id, "root/box", "position"), "30; 40") << c.what;
    EXPECT_EQ(stored(id, "root/box", "dimensions"), "12; 34") << c.what;
    EXPECT_EQ(holder->position(), Point(30, 40)) << c.what;
    const Point moved = c.object == the_spot ? spot.position() : control.position();
    const Dimensions resized = c.object == the_spot ? spot.dimensions() : control.dimensions();
    EXPECT_EQ(moved, c.object == none ? Point(0, 0) : Point(30, 40)) << c.what;
    EXPECT_EQ(resized, c.object_after_resize) << c.what;

    // Kept for its address alone: after the reset it is compared with the editor's list, to show
    // that a dying holder takes itself off.
    const RectanglePropertyHolderBase* gone = holder.get();
    holder.reset();
    EXPECT_FALSE(registered(gone)) << c.what;
  }
}

TEST_F(RectangleHolders, ASpotWithFixedDimensionsKeepsItsSizeWhileTheGroupStillHasOne) {
  spot.set_dimensions({3, 4});
  // The true fixes the spot's size: the position is taken from the group, the 30 by 20 is not.
  PropertySpotHolder holder(spot, &parent, "root/box", true, common_property_manager_id);
  EXPECT_EQ(spot.position(), Point(5, 6));
  EXPECT_EQ(spot.dimensions(), Dimensions(3, 4));
  // The new size goes to the group and the holder answers from there, so holder and spot now
  // differ on purpose.
  holder.set_dimensions({12, 34});
  EXPECT_EQ(spot.dimensions(), Dimensions(3, 4));
  EXPECT_EQ(holder.dimensions(), Dimensions(12, 34));
}

TEST_F(RectangleHolders, APositionHolderNeverMakesDimensionsNorTouchesThemWhenMissing) {
  // This group is not in the XML. With "root/box", where dimensions exist, the same kind of holder
  // does store a new size.
  ControlPositionPropertyHolder holder(control, "root/only-position", common_property_manager_id);
  control.set_dimensions({7, 8});
  holder.set_dimensions({12, 34});
  EXPECT_EQ(stored(common_property_manager_id, "root/only-position", "dimensions"), "<missing>");
  // With nothing stored the answer is the control's live size, so the 12 by 34 has left no trace.
  EXPECT_EQ(holder.dimensions(), Dimensions(7, 8));
}

// Whether the editor may pick the object: the control holders want their
// control to ask for layout editing (not the property control holder), to be
// visible (not the spot holder, whose control only draws the spot) and to lie
// in the top screen (all of them).
TEST_F(RectangleHolders, ControlsAreSelectableOnlyWhereTheirHolderAllowsIt) {
  // The control holder and the position holder follow the same rules and share the control_holder
  // column.
  struct Case {
    const char* what;
    bool editable;
    bool visible;
    bool in_top_screen;
    bool control_holder;
    bool property_control_holder;
    bool spot_holder;
  };
  // The row with the covering screen must stay last, because the loop pushes that screen and never
  // pops it.
  const std::vector<Case> cases = {
      {"everything", true, true, true, true, true, true},
      {"layout not editable", false, true, true, false, true, true},
      {"hidden", true, false, true, false, false, true},
      {"under another screen", true, true, false, false, false, false},
  };
  const std::string id = common_property_manager_id;
  // The holders are built once and outlive all the rows, so is_selectable has to look at the
  // control's state at each call.
  ControlPropertyHolder control_holder(control, "root/box", id);
  ControlPositionPropertyHolder position_holder(control, "root/box", id);
  PropertyControlHolder property_control_holder(control, "root/box", id);
  // The editable control itself serves as the spot's parent here, so the flags of each row reach
  // this holder too.
  PropertySpotHolder spot_holder(spot, &control, "root/box", false, id);
  JournalScreen cover(*system, "C", journal);
  for (const Case& c : cases) {
    control.editable = c.editable;
    control.set_visible(c.visible);
    if (!c.in_top_screen) {
      // Even a modal screen, which leaves the one below active, takes the top place; calculate
      // carries the queued push out before the checks.
      system->push_modal_screen(cover);
      system->calculate();
    }
    EXPECT_EQ(control_holder.is_selectable(), c.control_holder) << c.what;
    EXPECT_EQ(position_holder.is_selectable(), c.control_holder) << c.what;
    EXPECT_EQ(property_control_holder.is_selectable(), c.property_control_holder) << c.what;
    EXPECT_EQ(spot_holder.is_selectable(), c.spot_holder) << c.what;
  }
}

}  // namespace
