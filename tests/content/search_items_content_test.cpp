// What the search level's items, hints and cursor read of the skin: a cursor
// for each hand and for every item the player can hold, the hint's star strip
// cut into whole frames, the seller's light and the cues of a find and a hint.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "content/content_test_support.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"

namespace {

namespace fs = std::filesystem;

const std::string content_folder = CORAL_CONTENT_DIR;
const std::string root = "root/game-searching";

bool generated(const std::string& path) { return fs::exists(fs::path(GENERATED_CONTENT_DIR) / "data" / path); }

// The ids of the night level's items that go into the player's hand.
std::vector<std::string> active_items() {
  std::ifstream file(content_folder + "/data/levels-xml/driftwood-cove/level-03.xml");
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::regex item(R"re(<item\.\s+id="([^"]+)"[^>]*?is_active="true")re");
  std::vector<std::string> ids;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), item); match != std::sregex_iterator(); ++match)
    ids.push_back((*match)[1]);
  return ids;
}

class SearchItemsContent : public ::testing::Test {
 protected:
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
};

TEST_F(SearchItemsContent, EveryHandAndEveryItemThePlayerCanHoldHasItsCursor) {
  const std::string cursors = root + "/cursor-control/cursors/";
  std::vector<std::string> names = {"hand-normal", "hand-take"};
  const std::vector<std::string> held = active_items();
  ASSERT_FALSE(held.empty()) << "the lantern";
  names.insert(names.end(), held.begin(), held.end());
  for (const std::string& name : names) {
    const std::string path = common.raw_value(cursors + name, "path", "");
    ASSERT_FALSE(path.empty()) << name;
    EXPECT_TRUE(generated(path)) << path;
    EXPECT_TRUE(generated(fs::path(path).replace_extension(".png").string())) << "the texture of " << path;
  }
  EXPECT_EQ(common.dimensions(root + "/cursor-control"), (corva::math::Dimensions2<int>{1024, 768}))
      << "the cursor is the level's over the whole scene";
}

// The strip's height must be a whole number of frames, or every star would
// slide through its picture.
TEST_F(SearchItemsContent, TheHintStarIsAStripOfWholeFrames) {
  const std::string star = root + "/disappearing-contour-effect";
  const std::unique_ptr<Kite::MemoryImage> picture(content_test::decode_picture(
      (fs::path(GENERATED_CONTENT_DIR) / "data" / (common.raw_value(star, "path", "") + ".png")).string()));
  ASSERT_NE(picture, nullptr);
  const int rows = common.float_value(star, "n_rows");
  ASSERT_GE(rows, 1);
  EXPECT_EQ(picture->GetHeight() % rows, 0);
  EXPECT_EQ(picture->GetHeight() / rows, picture->GetWidth()) << "square frames";
}

TEST_F(SearchItemsContent, TheLightAndTheCuesAreThere) {
  const auto light = common.dimensions(root + "/seller-lightspot");
  EXPECT_GT(light.width, 64) << "wider than an item";
  EXPECT_GT(light.height, 64);
  for (const char* cue : {"item-taken", "on_hint", "hint-charged"})
    EXPECT_TRUE(generated(common.raw_value(std::string("root/game/sounds/") + cue, "path", "") + ".wav")) << cue;
}

}  // namespace
