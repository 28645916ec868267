// What the night search level's desktop reads of the common skin: the
// animations of its night and of the mission's end, generated and of the
// length the level's end waits for; the seller's place on free sand, with
// the first find (the storm lantern) in his light, which is as large as the
// torch's drawn light; and the music its ambient document plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "animation/Animation.hpp"
#include "animation/TextureCache.hpp"
#include "animation/load_animation.hpp"
#include "content/content_test_support.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"

namespace {

namespace fs = std::filesystem;

const std::string content_folder = CORAL_CONTENT_DIR;
const std::string root = "root/game-searching";
const fs::path generated = fs::path(GENERATED_CONTENT_DIR) / "data";

std::shared_ptr<corva::kite::a3d::Animation> load(const std::string& relative) {
  content_test::PictureLoader loader;
  return corva::kite::a3d::load_animation((generated / relative).string(), corva::kite::a3d::report_to_log, loader);
}

class SearchContentScene : public ::testing::Test {
 protected:
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
};

// The night's moon and fireflies loop; the mission's end lasts long enough
// to be seen, and not so long that the player waits for the card.
TEST_F(SearchContentScene, TheNightsAnimationsAndTheMissionsEndAreGenerated) {
  for (const char* node : {"/moon-animation", "/top-animation", "/sky-animation"}) {
    const auto animation = load(common.raw_value(root + node, "path", ""));
    ASSERT_NE(animation, nullptr) << node;
    EXPECT_GT(animation->play_time(), 0.0f) << node;
  }
  const auto end = load(common.raw_value(root + "/mission-over-animation", "path", ""));
  ASSERT_NE(end, nullptr);
  EXPECT_GE(end->play_time(), 1.0f);
  EXPECT_LE(end->play_time(), 3.0f);
}

// The seller starts on the sand, not in a blocked cell of the night level's
// obstacles, and the lantern that every other find needs lies in his light.
TEST_F(SearchContentScene, TheSellerStartsOnFreeSandWithTheLanternInHisLight) {
  const auto seller = common.position(root + "/seller");
  const std::unique_ptr<Kite::MemoryImage> obstacles(content_test::decode_picture(
      (generated / "Gui/Obstacles/driftwood-cove-level-03-static.png").string()));
  ASSERT_NE(obstacles, nullptr);
  // The picture is the level's size; each cell is judged by its top-left pixel.
  constexpr int cell = 10;
  const int x = seller.x / cell * cell, y = seller.y / cell * cell;
  ASSERT_LT(x, obstacles->GetWidth());
  ASSERT_LT(y, obstacles->GetHeight());
  EXPECT_EQ(obstacles->GetBits()[y * obstacles->GetWidth() + x] & 0xFFFFFFu, 0u) << "a free cell";

  const auto light = common.dimensions(root + "/seller-lightspot");
  const int left = seller.x - light.width / 2, top = seller.y - light.height / 2;
  // The storm lantern's top-left corner, as the level's document places it.
  constexpr int lantern_x = 92, lantern_y = 598;
  EXPECT_LE(left, lantern_x);
  EXPECT_LE(top, lantern_y);
  EXPECT_GT(left + light.width, lantern_x);
  EXPECT_GT(top + light.height, lantern_y);
}

// What the player sees lit is what the seller may take: the light rectangle
// is the part of the torch's picture bright enough to open the darkness (the
// shipped configuration keeps the threshold's default, a mean colour of 30),
// and that part lies in the picture's middle, where the rectangle is centred.
TEST_F(SearchContentScene, TheSellersLightIsTheTorchsVisibleLight) {
  const std::unique_ptr<Kite::MemoryImage> torch(
      content_test::decode_picture((generated / "Gui/Lighting/lightsource.png").string()));
  ASSERT_NE(torch, nullptr);
  constexpr int threshold = 30;
  const int width = torch->GetWidth(), height = torch->GetHeight();
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = torch->GetBits()[y * width + x];
      if (static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3 < threshold) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = y + 1;
    }
  ASSERT_LT(left, right) << "the torch lights something";
  EXPECT_EQ(common.dimensions(root + "/seller-lightspot"),
            (corva::math::Dimensions2<int>{right - left, bottom - top}));
  EXPECT_EQ(left, width - right);
  EXPECT_EQ(top, height - bottom);
}

TEST_F(SearchContentScene, TheNightMusicOfTheAmbientDocumentIsGenerated) {
  EXPECT_TRUE(fs::exists(generated / "Music/cove-night.ogg"));
}

}  // namespace
