// Items drawn as pictures: loading their picture, their box and pixel test,
// and the trash and search-level holders.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/engine_test_support.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controllers/ItemSearchingProperty.hpp"
#include "gui/controllers/ItemTrashProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"
#include "session/sample_session.hpp"

namespace {

using corva::tidewell::gui::add_item_searching_property;
using corva::tidewell::gui::add_item_trash_property;
using corva::tidewell::gui::add_item_visual_property;
using corva::tidewell::gui::item_searching_property;
using corva::tidewell::gui::item_trash_property;
using corva::tidewell::gui::item_visual_property;
using corva::tidewell::gui::ItemVisualProperty;
using corva::tidewell::logic::Item;

// Every item picture is 20 by 30 pixels of alpha 100, but for its top-left
// pixel of alpha 99; "data/Gui/Items/missing" has none. Loads are counted.
class ItemPictureApp : public Kite::KiteAppBase {
 public:
  Kite::MemoryImage* GetImage(const std::string& file_name, bool) override {
    // A start position of 0 lets rfind match at the very beginning alone, so this is a prefix
    // test. Refused names return before the count, so loads holds just the requests that got a
    // picture.
    if (file_name.rfind("data/Gui/Items/", 0) != 0 || file_name.find("missing") != std::string::npos) return nullptr;
    ++loads[file_name];
    auto* image = new Kite::MemoryImage(this);
    image->Create(20, 30);
    // Alpha is the top byte of a pixel: 0x64 is 100 and the 0x63 below is 99, one on each side of
    // the limit the hit test checks.
    std::fill_n(image->GetBits(), 20 * 30, 0x64FFFFFFu);
    image->GetBits()[0] = 0x63FFFFFFu;
    return image;
  }
  std::map<std::string, int> loads;
};

class ItemPropertiesTest : public ::testing::Test {
 protected:
  // Takes the folder's path, so folder has to stay declared before skins; members are built in
  // declaration order and torn down in reverse.
  ItemPropertiesTest() : skins(folder.path(), "") {}

  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  ItemPictureApp app;
  loader_test::DataFolders data_folders;
  loader_test::Skins skins;
};

TEST_F(ItemPropertiesTest, TheBoxStartsAtTheRoundedPositionAndHasThePictureSize) {
  const auto item = std::make_shared<Item>("cream");
  item->set_position(10.5f, -2.5f);
  const auto visual = add_item_visual_property(item);
  EXPECT_EQ(visual->image_name(), "cream");
  // Halves round away from zero: 10.5 becomes 11 and -2.5 becomes -3. The 20 by 30 picture then
  // gives 11 + 20 = 31 and -3 + 30 = 27.
  EXPECT_EQ(visual->bounds(), (corva::math::Rectangle2<int>{11, -3, 31, 27}));
  EXPECT_TRUE(visual->is_visible());
  EXPECT_EQ(visual->depth(), INT_MIN);
  EXPECT_EQ(item_visual_property(*item), visual);
}

TEST_F(ItemPropertiesTest, AHitNeedsAPointInsideTheBoxOnAPixelOfAlphaAtLeast100) {
  const auto item = std::make_shared<Item>("cream");
  const auto visual = add_item_visual_property(item);
  struct Case {
    corva::math::Point2<int> point;
    bool hit;
  };
  // The item keeps its default position, so the box runs from 0 to 20 and 0 to 30, right and
  // bottom excluded: (19, 29) is the last pixel in, (20, 5) is out. (0, 0) lies inside the box but
  // misses on its alpha of 99.
  for (const Case& c : {Case{{0, 0}, false}, Case{{1, 0}, true}, Case{{0, 1}, true}, Case{{19, 29}, true},
                        Case{{20, 5}, false}, Case{{5, 30}, false}, Case{{-1, 5}, false}, Case{{5, -1}, false}}) {
    EXPECT_EQ(visual->hit_test(c.point), c.hit) << c.point.x << "," << c.point.y;
  }
}

TEST_F(ItemPropertiesTest, ItemPicturesAreSharedThroughTheCacheAndSearchPicturesLoadedAnew) {
  const auto first = add_item_visual_property(std::make_shared<Item>("cream"));
  // The second argument names the picture in place of the item's own name, so a juice item shares
  // the cream image.
  const auto second = add_item_visual_property(std::make_shared<Item>("juice"), "cream");
  EXPECT_EQ(first->image(), second->image());
  EXPECT_EQ(first->image_for("juice"), first->image());

  const ItemVisualProperty found_once("Gui/Items/Searching", "shell", true, false);
  const ItemVisualProperty found_twice("Gui/Items/Searching", "shell", true, true);
  EXPECT_NE(found_once.image(), found_twice.image());
  EXPECT_FALSE(found_once.is_visible());
  int shell_loads = 0;
  // Two loads of one file add up in a single map entry, so the counts are summed rather than the
  // entries; a cached picture would leave the sum at 1.
  for (const auto& [file, count] : app.loads) {
    if (file.find("Searching/shell") != std::string::npos) shell_loads += count;
  }
  EXPECT_EQ(shell_loads, 2);
}

TEST_F(ItemPropertiesTest, AMissingPictureRaisesAndLeavesTheItemWithout) {
  const auto item = std::make_shared<Item>("missing");
  EXPECT_EQ(session_test::failure_of([&] { add_item_visual_property(item); }),
            "Attempt to load non-existent item's image: missing");
  // The exception must come before the property is attached, or the item would keep one without an
  // image.
  EXPECT_EQ(item_visual_property(*item), nullptr);
}

// No picture is involved, so this needs neither the app nor the skins of the fixture above.
TEST(ItemHolderProperties, TrashKnowsItsBuildingAndSearchItemsTheirFoundFlag) {
  const auto trash = std::make_shared<Item>("trash");
  const auto building =
      std::make_shared<corva::tidewell::logic::Building>(corva::tidewell::logic::BuildingKind(0), "towel-mat", 0);
  add_item_trash_property(trash, building);
  // The building comes back as a weak pointer that has to be locked, so it can be gone by the time
  // it is asked for.
  EXPECT_EQ(item_trash_property(*trash)->building().lock(), building);
  EXPECT_EQ(item_searching_property(*trash), nullptr);

  const auto searched = add_item_searching_property(trash);
  EXPECT_FALSE(searched->is_found());
  searched->set_found(true);
  // Looked up again from the item rather than read through searched, to show that the flag lives
  // in the attached property.
  EXPECT_TRUE(item_searching_property(*trash)->is_found());
}

}  // namespace
