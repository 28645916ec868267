// What the campaign map reads of the skins against the sample campaign: a
// card and a marker place for every level of every beach, with the markers
// on their beach's card; a progress step for every progress index the
// beach's levels reach; and the generated files of the markers, buttons
// and progress.
#include <gtest/gtest.h>

#include <algorithm>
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
const std::string markers = "root/campaign-level-markers";

bool generated(const std::string& path) { return fs::exists(fs::path(GENERATED_CONTENT_DIR) / "data" / path); }

std::string read_file(const fs::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct SampleBeach {
  std::string id;
  unsigned levels = 0;
  int highest_progress = 0;  // the largest campaign_progress_index of its levels
};

// The beaches and their levels as the sample content lists them.
std::vector<SampleBeach> sample_beaches() {
  std::vector<SampleBeach> beaches;
  for (const auto& entry : fs::directory_iterator(content_folder + "/xml/beaches")) {
    SampleBeach beach{entry.path().stem().string()};
    for (const auto& level : fs::directory_iterator(content_folder + "/data/levels-xml/" + beach.id)) {
      ++beach.levels;
      std::smatch found;
      const std::string text = read_file(level.path());
      if (std::regex_search(text, found, std::regex("campaign_progress_index=\"(\\d+)\"")))
        beach.highest_progress = std::max(beach.highest_progress, std::stoi(found[1]));
    }
    beaches.push_back(beach);
  }
  return beaches;
}

class CampaignContent : public ::testing::Test {
 protected:
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin layout{nullptr, content_folder + "/xml-en/properties_en.xml", "en", "", false};
};

// A level without a slot would stand at the corner of the screen, one on
// another beach's card would be clicked for the wrong beach.
TEST_F(CampaignContent, EveryLevelHasAMarkerPlaceOnItsBeachsCard) {
  const auto beaches = sample_beaches();
  ASSERT_EQ(beaches.size(), 2u);
  for (const SampleBeach& beach : beaches) {
    SCOPED_TRACE(beach.id);
    const std::string card = "root/campaign/beach-buttons/" + beach.id;
    const std::string file = layout.raw_value(card, "path", "");
    ASSERT_TRUE(generated(file)) << file;
    const std::unique_ptr<Kite::MemoryImage> picture(content_test::decode_picture(
        (fs::path(GENERATED_CONTENT_DIR) / "data" / fs::path(file).replace_extension(".png")).string()));
    ASSERT_NE(picture, nullptr);
    const auto at = layout.position(card);
    for (unsigned level = 0; level < beach.levels; ++level) {
      const std::string slot = markers + "/slots/" + beach.id + "/slot-" + std::to_string(level);
      ASSERT_TRUE(common.attribute_exist(slot, "position")) << level;
      const auto marker = common.position(slot);
      EXPECT_TRUE(marker.x >= at.x && marker.x + 44 <= at.x + picture->GetWidth() && marker.y >= at.y &&
                  marker.y + 44 <= at.y + picture->GetHeight())
          << level;
    }
  }
}

// A step the levels reach but the skin lacks would never be shown.
TEST_F(CampaignContent, EveryProgressStepTheLevelsReachIsDrawn) {
  for (const SampleBeach& beach : sample_beaches()) {
    for (int step = 0; step < beach.highest_progress; ++step) {
      const std::string node = "root/campaign/progress-animations/" + beach.id + "/animation-" + std::to_string(step);
      for (const char* look : {"/normal", "/alpha"})
        EXPECT_TRUE(generated(common.raw_value(node + look, "path", ""))) << node << look;
    }
  }
}

TEST_F(CampaignContent, TheMarkersButtonsAndPicturesAreGenerated) {
  for (const char* state : {"complete", "complete-gold", "available", "not-available", "locked", "current-marker"}) {
    const std::string node = markers + (std::string(state) == "current-marker" ? "/" : "/markers/") + state;
    EXPECT_TRUE(generated(common.raw_value(node, "path", ""))) << state;
  }
  for (const char* node : {"/title", "/background-animation"})
    EXPECT_TRUE(generated(common.raw_value(std::string("root/campaign") + node, "path", ""))) << node;
  for (const char* button : {"/play", "/menu"})
    for (const char* state : {"animation_normal", "animation_active", "animation_selected", "animation_disabled"})
      EXPECT_TRUE(generated(layout.raw_value(std::string("root/campaign") + button, state, ""))) << button << state;
  EXPECT_TRUE(generated(layout.raw_value("root/campaign/background-image", "path", "") + ".png"));
  // The replay button's looks are resources of the map's group.
  const std::string resources = read_file(content_folder + "/xml/resources.xml");
  for (const std::string state : {"normal", "active", "selected", "disabled"}) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(resources, found,
                                  std::regex("id=\"root/campaign/replay/" + state + "\" path=\"data/([^\"]+)\"")))
        << state;
    EXPECT_TRUE(generated(found[1].str() + ".png")) << state;
  }
}

}  // namespace
