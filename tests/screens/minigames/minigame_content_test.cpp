// The packed drink game's pictures: every scale has its mask of the same
// size, painted only in the three pure zone colours, with a zone of each.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

using MiniGameContent = OwnScreenTest;

TEST_F(MiniGameContent, EachDrinkScaleHasAMaskOfPureZoneColours) {
  UsePackedGameWithoutThreads();
  StartQuietly();
  corva::kite::Skin& skin = *corva::kite::properties_skin();
  const std::string base = "root/minigames/zone-click-drink";
  const int variants = skin.float_value(base + "/mask", "n_masks");
  ASSERT_EQ(variants, 2);
  const std::set<std::uint32_t> zone_colours = {0xFFFF0000, 0xFFFFFF00, 0xFF00C800};
  for (int n = 0; n < variants; ++n) {
    const auto file = [&](const std::string& element) {
      std::string path = skin.value(base + "/" + element, "path", "");
      path.replace(path.find("%mask_n%"), 8, std::to_string(n));
      return skin.get_image(corva::tidewell::core::data_path(path));
    };
    const auto scale = file("scale");
    const auto mask = file("mask");
    ASSERT_TRUE(scale && mask) << "variant " << n;
    EXPECT_EQ(mask->GetWidth(), scale->GetWidth());
    EXPECT_EQ(mask->GetHeight(), scale->GetHeight());
    std::set<std::uint32_t> seen;
    const std::uint32_t* pixels = mask->GetBits();
    for (int i = 0; i < mask->GetWidth() * mask->GetHeight(); ++i) seen.insert(pixels[i]);
    EXPECT_EQ(seen, zone_colours) << "variant " << n;
  }
}

}  // namespace
}  // namespace screens_test
