/*
 * Checks which rectangle holders the visual editor lists, and in what order. A Box adds itself on
 * construction and removes itself on destruction, both through whatever instance is installed at
 * that moment, so the point at which a test calls set_instance decides which boxes are listed. The
 * listed pointers do not own the boxes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corva/kite/KiteVisualHoldersEventListener.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "props/registry_fixture.hpp"

namespace corva::kite {
namespace {

// A fixed rectangle; registers with the visual editor the way the concrete
// rectangle holders do.
class Box : public RectanglePropertyHolderBase {
 public:
  explicit Box(const std::string& name) : RectanglePropertyHolderBase(name, true) {
    if (auto* editor = KiteVisualHoldersManager::instance()) {
      editor->add_holder(this);
    }
  }
  // The editor keeps plain pointers, so a box has to leave the list before its memory goes away.
  ~Box() override {
    if (auto* editor = KiteVisualHoldersManager::instance()) {
      editor->remove_holder(this);
    }
  }
  math::Point2<int> position() const override { return {}; }
  math::Dimensions2<int> dimensions() const override { return {}; }
  void set_position(const math::Point2<int>&) override {}
  void set_dimensions(const math::Dimensions2<int>&) override {}
  math::Point2<int> screen_position() const override { return {}; }
  bool is_selectable() const override { return true; }
};

class VisualHoldersTest : public props_test::RegistryFixture {
 protected:
  // This body runs before the editor member is destroyed, so the global pointer never outlives the
  // object it points to.
  ~VisualHoldersTest() override { KiteVisualHoldersManager::set_instance(nullptr); }
  KiteVisualHoldersManager editor;
};

using Holders = std::vector<RectanglePropertyHolderBase*>;

TEST_F(VisualHoldersTest, HoldersRegisterWhileTheyLiveAndARepeatedAddMovesToTheEnd) {
  Box unregistered("u");  // made while there was no instance
  KiteVisualHoldersManager::set_instance(&editor);
  Box a("a");
  auto b = std::make_unique<Box>("b");
  EXPECT_EQ(editor.holders(), (Holders{&a, b.get()}));
  // Adding a listed holder again does not duplicate it: a, b becomes b, a.
  editor.add_holder(&a);
  EXPECT_EQ(editor.holders(), (Holders{b.get(), &a}));
  b.reset();
  EXPECT_EQ(editor.holders(), (Holders{&a}));
  // Removing a holder that was never listed changes nothing, which the destructor of such a box
  // also relies on at the end of the test.
  editor.remove_holder(&unregistered);
  EXPECT_EQ(editor.holders(), (Holders{&a}));
}

TEST_F(VisualHoldersTest, WithoutAnInstanceNothingRegistersAndEditingIsOff) {
  EXPECT_EQ(KiteVisualHoldersManager::instance(), nullptr);
  EXPECT_FALSE(visual_holders_editing_enabled());
  Box a("a");
  EXPECT_TRUE(editor.holders().empty());
  KiteVisualHoldersManager::set_instance(&editor);
  EXPECT_FALSE(visual_holders_editing_enabled());  // installed but not on screen
  editor.remove_holder(&a);
  EXPECT_TRUE(editor.holders().empty());
}

TEST_F(VisualHoldersTest, AListenerStartsWithTheEditorsControlState) {
  KiteVisualHoldersManager::set_instance(&editor);
  Box a("a");
  auto listener = std::make_shared<KiteVisualHoldersEventListener>();
  // Set to true beforehand so that the false below can only come from add_listener overwriting it.
  listener->ctrl_down = true;
  editor.add_listener(&a, listener);
  EXPECT_FALSE(listener->ctrl_down);
}

}  // namespace
}  // namespace corva::kite
