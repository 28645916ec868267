// The items ranger: the item under the cursor (the later in the item system
// on top, only where its picture is opaque), the hover that sticks while its
// pixels are under the cursor, and the click on the hovered item.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/engine_test_support.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/ItemsRangerControl.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {
namespace {

using Point = math::Point2<int>;
using Item = std::shared_ptr<logic::Item>;

// Every item picture is 20 by 20 opaque pixels; a "hollow" one is clear on
// its left half.
class ItemPictureApp : public Kite::KiteAppBase {
 public:
  // The file name only decides between an opaque and a half-clear picture, so the tests need no
  // image files. Each call makes a new image.
  Kite::MemoryImage* GetImage(const std::string& file_name, bool) override {
    auto* image = new Kite::MemoryImage(this);
    image->Create(20, 20);
    std::uint32_t* bits = image->GetBits();
    std::fill_n(bits, 20 * 20, 0xFF336699u);
    // Columns 0 to 9 of each row get alpha zero, which the ranger must treat as not belonging to
    // the item.
    if (file_name.find("hollow") != std::string::npos)
      for (int y = 0; y < 20; ++y) std::fill_n(bits + y * 20, 10, 0x00000000u);
    return image;
  }
};

class ItemsRangerTest : public ::testing::Test {
 protected:
  ItemsRangerTest() {
    level.set_dimensions({800, 600});
    ranger.set_dimensions({800, 600});
    // Calls are kept in order with their item and direction, so a test can also prove that a call
    // was not made.
    ranger.set_on_hover([this](const Item& item, bool entered) { hovers.emplace_back(item, entered); });
  }

  // Picture names differ so that each item has a picture of its own.
  Item lay(const std::string& picture, Point at) {
    auto item = std::make_shared<logic::Item>("trash");
    item->set_position(static_cast<float>(at.x), static_cast<float>(at.y));
    add_item_visual_property(item, picture);
    // Added last, with position and picture already in place. The order of lay() calls becomes the
    // order in the item system and so decides which item lies on top.
    items->add(item);
    return item;
  }

  // The event goes straight to do_process_event without a catching step; the result tells whether
  // the ranger consumed it.
  bool move_to(Point point) {
    input.set_cursor(point);
    kite::PositionEvent move(input, {0, 0});
    return ranger.do_process_event(move).get();
  }

  bool press() {
    kite::SelectPressEvent press(input);
    return ranger.do_process_event(press).get();
  }

  // Read from the item's own visual property rather than from the ranger, so the tests check the
  // mark left on the item as well as hovered().
  static bool highlighted(const Item& item) { return item_visual_property(*item)->is_hovered(); }

  // The order of these members matters: skins reads the path of folder, and ranger is built from
  // level and items, so each is declared after what it uses.
  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  ItemPictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins{folder.path(), ""};
  std::shared_ptr<logic::ItemSystem> items = std::make_shared<logic::ItemSystem>();
  kite::Control level;
  ItemsRangerControl ranger{level, items};
  kite::Input input;
  std::vector<std::pair<Item, bool>> hovers;
};

// Picture items all share one depth: the later item lies on top.
TEST_F(ItemsRangerTest, OfOverlappingItemsTheLaterInTheItemSystemIsPicked) {
  const Item below = lay("can", {100, 100});
  // Both items cover 100 to 119 in each direction, so the cursor at (105, 105) hits both and only
  // their order can decide.
  const Item above = lay("bottle", {100, 100});
  EXPECT_TRUE(move_to({105, 105}));
  EXPECT_EQ(ranger.hovered(), above);
  EXPECT_TRUE(highlighted(above));
  EXPECT_FALSE(highlighted(below));
}

TEST_F(ItemsRangerTest, TheHoveredItemStaysWhileItsPixelsAreUnderTheCursor) {
  const Item a = lay("can", {0, 0});
  // The first item covers x from 0 to 19 and this one from 10 to 29. So x = 5 hits only a, 15 hits
  // both and 25 hits only b.
  const Item b = lay("bottle", {10, 0});
  EXPECT_TRUE(move_to({5, 5}));
  EXPECT_EQ(ranger.hovered(), a);
  EXPECT_TRUE(move_to({15, 5})) << "b lies on top here, a is still hit";
  EXPECT_EQ(ranger.hovered(), a);
  EXPECT_TRUE(move_to({25, 5}));
  EXPECT_EQ(ranger.hovered(), b);
  EXPECT_FALSE(highlighted(a));
  EXPECT_TRUE(highlighted(b));
  EXPECT_FALSE(move_to({300, 300})) << "off every item: not consumed";
  EXPECT_EQ(ranger.hovered(), nullptr);
  EXPECT_FALSE(highlighted(b));
  // The take-over at x = 25 gives one call, for b entering; a leaving call comes only when the
  // cursor ends up on no item.
  const std::vector<std::pair<Item, bool>> expected{{a, true}, {b, true}, {b, false}};
  EXPECT_EQ(hovers, expected) << "the item that loses the hover to another hears nothing";
}

TEST_F(ItemsRangerTest, HiddenItemsAndClearPixelsAreNeverPicked) {
  const Item hidden = lay("can", {0, 0});
  // The picture is opaque at (5, 5), so being hidden is the only reason for the miss there.
  item_visual_property(*hidden)->set_visible(false);
  const Item below_hollow = lay("cup", {95, 0});
  // The cup covers x from 95 to 114, the hollow item 100 to 119 with its clear part up to 109. At
  // 105 only the cup has an opaque pixel. At 115 the cup has ended, so the hover cannot stick to
  // it and passes on.
  const Item hollow = lay("hollow", {100, 0});
  EXPECT_FALSE(move_to({5, 5}));
  EXPECT_EQ(ranger.hovered(), nullptr);
  EXPECT_TRUE(move_to({105, 5})) << "the hollow item's clear half shows what lies below";
  EXPECT_EQ(ranger.hovered(), below_hollow);
  EXPECT_TRUE(move_to({115, 5})) << "off the item below, onto the hollow one's opaque half";
  EXPECT_EQ(ranger.hovered(), hollow);
}

TEST_F(ItemsRangerTest, APressReportsTheHoveredItemAndNothingElse) {
  std::vector<Item> clicks;
  const Item can = lay("can", {0, 0});
  EXPECT_FALSE(press()) << "no handler yet";
  ranger.set_on_click([&](const Item& item) { clicks.push_back(item); });
  // A handler alone is not enough: until a move has set the hovered item, the press is passed on
  // and nothing is reported.
  EXPECT_FALSE(press()) << "nothing hovered";
  EXPECT_TRUE(clicks.empty());
  move_to({5, 5});
  EXPECT_TRUE(press());
  // The press alone makes the click, so the release is not consumed and adds no second entry.
  kite::SelectReleaseEvent release(input);
  EXPECT_FALSE(ranger.do_process_event(release).get());
  EXPECT_EQ(clicks, std::vector<Item>{can});
}

}  // namespace
}  // namespace corva::tidewell::gui
