// What a level reads of the skins beside its screens: the end-of-level
// animation, the rescuer's place at every tower the game data has, the
// floating messages, the level's questions and the developer overlay's font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/XMLElement.hpp"
#include "engine/XMLParser.hpp"

namespace {

namespace fs = std::filesystem;

const std::string content_folder = CORAL_CONTENT_DIR;

// The ids of the buildings of one kind in the building catalogue.
std::vector<std::string> building_ids(const std::wstring& kind) {
  std::vector<std::string> ids;
  Kite::XMLParser parser;
  EXPECT_TRUE(parser.Open(content_folder + "/xml/buildings.xml"));
  Kite::XMLElement element;
  while (parser.ReadElement(&element)) {
    if (element.kind != Kite::XMLElement::Start || element.value != kind + L".") continue;
    const std::wstring& id = element.attributes[L"id"];
    ids.emplace_back(id.begin(), id.end());
  }
  return ids;
}

class LevelSkinContent : public ::testing::Test {
 protected:
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

TEST_F(LevelSkinContent, TheMissionOverAnimationIsAGeneratedFile) {
  const std::string path = common.raw_value("root/game/mission-over-animation", "path", "");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(fs::exists(fs::path(GENERATED_CONTENT_DIR) / "data" / path)) << path;
}

TEST_F(LevelSkinContent, TheRescuerHasAPlaceAtEveryTower) {
  const std::vector<std::string> towers = building_ids(L"tower");
  ASSERT_FALSE(towers.empty());
  for (const std::string& tower : towers)
    EXPECT_TRUE(common.attribute_exist("root/game/rescuer/parking-offsets/" + tower, "offset")) << tower;
}

TEST_F(LevelSkinContent, EveryMessageAndQuestionOfALevelHasItsTexts) {
  EXPECT_NE(language.text("root/game/messages/inc-money").find(L"%money%"), std::wstring::npos);
  EXPECT_TRUE(language.has_text("root/game/messages/open-lounge-reminder"));
  for (const char* question : {"root/game-break-confirmation", "root/confirm-restart-level", "root/confirm-skip-level"}) {
    const std::string box = question;
    EXPECT_TRUE(language.has_text(box + "/text")) << box;
    EXPECT_TRUE(language.has_text_attribute(box + "/ok", "label")) << box;
    EXPECT_TRUE(language.has_text_attribute(box + "/cancel", "label")) << box;
  }
}

// Loaded with the menus' fonts, so that a level in tuning mode finds it.
TEST_F(LevelSkinContent, TheDebugFontIsASystemFontOfTheCommonGroup) {
  Kite::ResourceManager manager(nullptr);
  ASSERT_TRUE(manager.ParseResourcesFile(content_folder + "/xml/resources.xml")) << manager.GetErrorText();
  const auto found = manager.mFontMap.find("debug-font");
  ASSERT_NE(found, manager.mFontMap.end());
  const auto& font = static_cast<const Kite::ResourceManager::FontRes&>(*found->second);
  EXPECT_EQ(font.mResGroup, "Common");
  EXPECT_TRUE(font.mSysFont);
}

}  // namespace
