// What the search level's panel reads of the skins: the numbers it cannot be
// built without, the generated pictures and animations, its texts, and a
// strip along the top that leaves every hidden item of the night level
// clear for the player's clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "content/content_test_support.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/math/Rectangle2.hpp"
#include "engine/MemoryImage.hpp"

namespace {

namespace fs = std::filesystem;
using Rect = corva::math::Rectangle2<int>;

const std::string content_folder = CORAL_CONTENT_DIR;
const std::string panel = "root/game-searching/interface";
const std::string counters = panel + "/mission/items-count-mission";
const std::string card_view = panel + "/mission/items-count-mission-short";

bool generated(const std::string& path) { return fs::exists(fs::path(GENERATED_CONTENT_DIR) / "data" / path); }

std::unique_ptr<Kite::MemoryImage> picture_of(const std::string& path) {
  return std::unique_ptr<Kite::MemoryImage>(
      content_test::decode_picture((fs::path(GENERATED_CONTENT_DIR) / "data" / path).string()));
}

class SearchContentPanel : public ::testing::Test {
 protected:
  Rect Box(const std::string& path) {
    const auto at = common.position(path);
    const auto size = common.dimensions(path);
    return {at.x, at.y, at.x + size.width, at.y + size.height};
  }

  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin layout{nullptr, content_folder + "/xml-en/properties_en.xml", "en", "", false};
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

// The panel is not built without these, so a typo would stop the level.
TEST_F(SearchContentPanel, TheRequiredNumbersReadAndTheFilesAreGenerated) {
  EXPECT_NO_THROW(common.float_variator(panel + "/gold-time", "finish_sound_time"));
  EXPECT_GT(common.float_value(panel + "/item-taken-effect", "max_coins"), 0);
  for (const char* value : {"speed", "acceleration"})
    EXPECT_NO_THROW(common.float_variator(panel + "/item-taken-effect", value)) << value;
  EXPECT_GT(common.float_variator(counters + "/slot", "delta_x"), 0.0f);
  for (const std::string& node :
       {panel + "/gold-time", panel + "/item-taken-animation", panel + "/hint-control/hint-button/normal",
        panel + "/hint-control/hint-button/disabled"})
    EXPECT_TRUE(generated(common.raw_value(node, "path", ""))) << node;
  for (const std::string& node :
       {panel + "/background", panel + "/hint-control/background-image", panel + "/hint-control/progress-image",
        panel + "/hint-control/light-image", counters + "/items-count/complete-icon",
        card_view + "/task-slot-control/icon", panel + "/item-taken-effect/coin", panel + "/item-taken-effect/stars"})
    EXPECT_TRUE(generated(common.raw_value(node, "path", "") + ".png")) << node;
  for (const char* state : {"animation_normal", "animation_active", "animation_selected", "animation_disabled"})
    EXPECT_TRUE(generated(layout.raw_value(panel + "/menu", state, ""))) << state;
}

TEST_F(SearchContentPanel, TheSkipLabelTheCountsAndTheCardsTextsAreWritten) {
  EXPECT_TRUE(language.has_text(panel + "/skip"));
  const std::wstring numbers = language.text(counters + "/items-count/numbers");
  EXPECT_NE(numbers.find(L"%current-items%"), std::wstring::npos);
  EXPECT_NE(numbers.find(L"%target-items%"), std::wstring::npos);
  EXPECT_TRUE(language.has_text(card_view + "/mission-started"));
  EXPECT_TRUE(language.has_text(card_view + "/mission-finished"));
}

// A compact strip along the top: its elements lie on it, a counter for each
// of the night level's tasks fits their place, clear of the magnifier and
// the gold-time bar, and no hidden item lies under it.
TEST_F(SearchContentPanel, TheStripHoldsItsElementsAndLeavesEveryHiddenItemClear) {
  std::ifstream file(content_folder + "/data/levels-xml/driftwood-cove/level-03.xml");
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::regex task(R"re(<task\.\s+item_ids=)re");
  const auto tasks = std::distance(std::sregex_iterator(text.begin(), text.end(), task), std::sregex_iterator());
  ASSERT_GE(tasks, 1);

  const auto strip_at = common.position(panel + "/background");
  const auto picture = picture_of(common.raw_value(panel + "/background", "path", "") + ".png");
  ASSERT_NE(picture, nullptr);
  const Rect strip{strip_at.x, strip_at.y, strip_at.x + picture->GetWidth(), strip_at.y + picture->GetHeight()};
  EXPECT_LE(strip.bottom, 96);
  const auto inside = [&](const Rect& box, const std::string& what) {
    EXPECT_TRUE(box.left >= strip.left && box.right <= strip.right && box.top >= strip.top &&
                box.bottom <= strip.bottom)
        << what;
  };
  const Rect hint = Box(panel + "/hint-control");
  const Rect slots = Box(panel + "/mission");
  inside(hint, "hint");
  inside(slots, "counters");
  const int step = static_cast<int>(common.float_variator(counters + "/slot", "delta_x"));
  EXPECT_LE((tasks - 1) * step + common.dimensions(counters + "/slot").width, slots.right - slots.left)
      << tasks << " counters in a row";
  EXPECT_LE(slots.right, hint.left) << "the counters left of the magnifier";
  // The gold-time bar's sun reaches this far left of the bar's place.
  constexpr int sun_reach = 18;
  EXPECT_LE(hint.right, common.position(panel + "/gold-time").x - sun_reach) << "the magnifier left of the bar";
  for (const char* element : {"/menu", "/skip"}) {
    const auto at = layout.position(panel + element);
    const auto size = layout.dimensions(panel + element);
    inside({at.x, at.y, at.x + size.width, at.y + size.height}, element);
  }

  // Each hidden item's element: its id, place and picture, in that order.
  const std::regex item(R"re(<item\.\s+id="([^"]+)"\s+position="(-?\d+); (-?\d+)"\s+image_file="([^"]+)")re");
  int items = 0;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), item); match != std::sregex_iterator(); ++match) {
    ++items;
    const std::string id = (*match)[1];
    EXPECT_GE(std::stoi((*match)[3]), strip.bottom) << id;
    EXPECT_NE(picture_of("Gui/Items/Searching/" + (*match)[4].str() + ".png"), nullptr) << id;
  }
  EXPECT_EQ(items, 10);
}

}  // namespace
