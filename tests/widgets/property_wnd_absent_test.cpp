/*
 * Runs the property window host and the visual editor where no property window can be opened. Each
 * host call must be harmless and report nothing visible or selected, while dragging a registered
 * holder with the mouse keeps working. The fixture installs the registry and the editor as global
 * instances, which the host, the common property manager and the holders then look up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/PropertyWnd.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "support/TempFolder.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace corva::kite;
using Point = corva::math::Point2<int>;

// A 20 × 20 rectangle at its own position.
class Box : public RectanglePropertyHolderBase {
 public:
  explicit Box(Point at) : RectanglePropertyHolderBase("box", true), at(at) {
    // Registers with the global editor, so that instance must be set before a Box is built and
    // must still be set when it is destroyed.
    KiteVisualHoldersManager::instance()->add_holder(this);
  }
  ~Box() override { KiteVisualHoldersManager::instance()->remove_holder(this); }
  Point position() const override { return at; }
  corva::math::Dimensions2<int> dimensions() const override { return {20, 20}; }
  void set_position(const Point& position) override { at = position; }
  void set_dimensions(const corva::math::Dimensions2<int>&) override {}
  // Screen and own position are the same, so mouse coordinates in the test can be compared with
  // the box directly.
  Point screen_position() const override { return at; }
  bool is_selectable() const override { return true; }
  Point at;
};

// This program has no property-window library beside it.
class NoPropertyWindowTest : public WidgetsTest {
 protected:
  NoPropertyWindowTest() {
    set_property_manager_registry(&registry);
    registry.load(common_property_manager_id, folder.file("properties.xml"));
    KiteVisualHoldersManager::set_instance(&editor);
  }
  // The global pointers refer to members of this fixture and are cleared before those are
  // destroyed; the host is destroyed while the registry is still installed.
  ~NoPropertyWindowTest() override {
    KiteVisualHoldersManager::set_instance(nullptr);
    PropertyWnd::destroy_instance();
    set_property_manager_registry(nullptr);
  }

  test_support::TempFolder folder;
  PropertyManagerRegistry registry;
  KiteVisualHoldersManager editor;
};

TEST_F(NoPropertyWindowTest, EveryOperationDoesNothingAndTheEditorStillDrags) {
  PropertyWnd& host = *PropertyWnd::instance();
  corva::properties::Properties* group = common_property_manager()->create_properties("box");
  host.show();
  EXPECT_FALSE(host.is_visible());
  host.select(group);
  host.edit_at(group, 1, 2);
  std::vector<corva::properties::Properties*> selected;
  EXPECT_FALSE(host.selected_groups(selected));
  EXPECT_TRUE(selected.empty());

  Box box(Point{10, 10});
  editor.enable();
  EXPECT_TRUE(visual_holders_editing_enabled());
  Press(15, 15, Kite::ClickRight);  // nothing to select in
  Release(15, 15, Kite::ClickRight);
  // The box is grabbed 5 pixels in from its corner and moved by (5, 10), which takes it from (10,
  // 10) to (15, 20).
  Press(15, 15);
  MoveMouse(20, 25);
  Release(20, 25);
  EXPECT_EQ(box.at, (Point{15, 20}));
  editor.disable();
}

}  // namespace
}  // namespace widget_test
