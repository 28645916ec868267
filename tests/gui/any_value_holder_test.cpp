/*
 * Checks the frame an editor shows for a point property. The holder registers itself with the
 * editor's manager, stands at the point plus a fixed offset, and on a drag writes the new point
 * back without the offset. It needs its owner to read the property through get_point first; until
 * then a drag stores nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "gui/AnyValuePropertyHolder.hpp"
#include "props/registry_fixture.hpp"

namespace {

using corva::kite::KiteVisualHoldersManager;
using corva::tidewell::gui::AnyValuePropertyHolder;
using Point = corva::math::Point2<int>;
using Dimensions = corva::math::Dimensions2<int>;

// Makes the member manager the global instance while a test runs. The destructor body runs before
// the members are destroyed, so the global pointer is cleared while the manager still exists.
class AnyValueHolder : public props_test::RegistryFixture {
 protected:
  AnyValueHolder() { KiteVisualHoldersManager::set_instance(&editor); }
  ~AnyValueHolder() override { KiteVisualHoldersManager::set_instance(nullptr); }

  // Returns a marker text when the property is absent, so a test can tell that apart from an empty
  // value. The node itself is expected to exist.
  std::string stored(const std::string& name) {
    const auto* property = common().find_properties("root/selector")->find_property(name);
    return property != nullptr ? property->value() : "<missing>";
  }

  KiteVisualHoldersManager editor;
};

TEST_F(AnyValueHolder, TheFrameStandsAtThePointPlusTheOffsetAndADragStoresThePointLessTheOffset) {
  AnyValuePropertyHolder holder("root/selector", "offset-1", {100, 0}, {40, 30},
                                corva::kite::common_property_manager_id);
  EXPECT_EQ(editor.holders(), std::vector<corva::kite::RectanglePropertyHolderBase*>{&holder});
  std::vector<Point> owner_saw;
  holder.get_point("offset-1", {5, 5},
                   corva::properties::make_property_value_updater<const Point&>(
                       [&](const Point& point) { owner_saw.push_back(point); }));

  // The default point 5, 5 plus the offset 100, 0 gives 105, 5.
  EXPECT_EQ(holder.position(), Point(105, 5));
  EXPECT_EQ(holder.screen_position(), Point(105, 5));
  EXPECT_TRUE(holder.is_selectable());

  // Dragging to 110, 10 takes the offset off again: 110 - 100 = 10 and 10 - 0 = 10. The owner
  // hears of it through the updater, which was already called once with the default point.
  holder.set_position({110, 10});
  EXPECT_EQ(stored("offset-1"), "10; 10");
  EXPECT_EQ(owner_saw, (std::vector<Point>{{5, 5}, {10, 10}}));
  EXPECT_EQ(holder.position(), Point(110, 10));

  // The size was fixed at construction, so resizing is ignored and leaves no property behind.
  holder.set_dimensions({1, 1});
  EXPECT_EQ(holder.dimensions(), Dimensions(40, 30));
  EXPECT_EQ(stored("dimensions"), "<missing>");
}

TEST_F(AnyValueHolder, BeforeItsOwnerReadsThePropertyTheHolderStandsAtTheOffsetAndStoresNothing) {
  {
    AnyValuePropertyHolder holder("root/selector", "offset-2", {-3, 4}, {10, 10},
                                  corva::kite::common_property_manager_id);
    EXPECT_EQ(holder.position(), Point(-3, 4));
    holder.set_position({50, 50});
    EXPECT_EQ(stored("offset-2"), "<missing>");
  }
  // The inner scope has ended, so the holder must have taken itself off the manager's list;
  // otherwise a dangling pointer would stay there.
  EXPECT_TRUE(editor.holders().empty());
}

}  // namespace
