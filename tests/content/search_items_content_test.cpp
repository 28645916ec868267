// What the search level's items, hints and cursor read of the skin: a cursor
// for each hand and for every item the player can hold (the item beside the
// point it clicks, not over it), the hint's star strip cut into whole frames,
// the seller's light and the cues of a find and a hint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "animation/TextureCache.hpp"
#include "animation/load_animation.hpp"
#include "content/content_test_support.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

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

// The cursor's picture drawn with its hot spot at (hot, hot) on a clear
// square twice as wide.
Kite::MemoryImage drawn_cursor(const std::string& a3d, int hot) {
  Kite::InitRasterTable();
  content_test::PictureLoader loader;
  Kite::MemoryImage square;
  square.Create(2 * hot, 2 * hot);
  const auto animation = corva::kite::a3d::load_animation(a3d, corva::kite::a3d::report_to_log, loader);
  if (!animation) return square;
  corva::kite::a3d::AnimationRender render;
  render.set_animation(animation);
  render.set_position(static_cast<float>(hot), static_cast<float>(hot));
  Kite::Graphics g(&square);
  render.render(g);
  return square;
}

// A held item drawn over the point it clicks hid what the player aimed at:
// the item hangs below and right of a small arrow whose tip is the hot spot.
TEST_F(SearchItemsContent, AHeldItemsCursorLeavesThePointItClicksInSight) {
  constexpr int hot = 64;
  constexpr int near = 10;
  for (const std::string& name : active_items()) {
    const std::string path = common.raw_value(root + "/cursor-control/cursors/" + name, "path", "");
    Kite::MemoryImage square = drawn_cursor((fs::path(GENERATED_CONTENT_DIR) / "data" / path).string(), hot);
    int drawn = 0, near_drawn = 0, above_or_left = 0;
    for (int y = 0; y < square.mHeight; ++y)
      for (int x = 0; x < square.mWidth; ++x) {
        if ((square.GetBits()[y * square.mWidth + x] >> 24) == 0) continue;
        ++drawn;
        if (x < hot - 2 || y < hot - 2) ++above_or_left;  // the tip's outline
        if (std::abs(x - hot) <= near && std::abs(y - hot) <= near) ++near_drawn;
      }
    ASSERT_GT(drawn, 400) << name << ": the item shows";
    EXPECT_EQ(above_or_left, 0) << name;
    EXPECT_LT(near_drawn, (2 * near + 1) * (2 * near + 1) / 3) << name << ": only the arrow's tip near the point";
  }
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
