// What the panel over a level reads of the skins: a picture, a place, a
// tooltip and a guest's badge for every customer bonus, its slide-in and gold-time numbers, the
// generated files, and a layout that keeps to its strip along the top.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "logic/BonusKind.hpp"

namespace {

namespace fs = std::filesystem;
namespace bonus = corva::tidewell::logic::bonus;

const std::string content_folder = CORAL_CONTENT_DIR;
const std::string panel = "root/game/interface";

bool generated(const std::string& path) { return fs::exists(fs::path(GENERATED_CONTENT_DIR) / "data" / path); }

class InterfaceContentPanel : public ::testing::Test {
 protected:
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin layout{nullptr, content_folder + "/xml-en/properties_en.xml", "en", "", false};
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

// The guest who brings it wears the same icon as a badge, which the
// tutorial's hint about such guests speaks of.
TEST_F(InterfaceContentPanel, EveryCustomerBonusHasAnIconItsPlaceATooltipAndABadge) {
  const std::string icon = common.raw_value(panel + "/bonus-icon", "path", "");
  const std::string badge = common.raw_value("root/game/customer-bonus", "path", "");
  const std::string key = "%bonus-kind%";
  const std::size_t at = icon.find(key);
  ASSERT_NE(at, std::string::npos) << icon;
  const std::size_t badge_at = badge.find(key);
  ASSERT_NE(badge_at, std::string::npos) << badge;
  for (bonus::BonusKind kind = bonus::bonus_inc_money; kind < bonus::bonus_shark;
       kind = static_cast<bonus::BonusKind>(kind + 1)) {
    const std::string name = bonus::name_of(kind);
    EXPECT_TRUE(generated(std::string(icon).replace(at, key.size(), name) + ".png")) << name;
    EXPECT_TRUE(common.attribute_exist(panel + "/bonus-icon/positions/" + name, "position")) << name;
    EXPECT_TRUE(language.has_text(panel + "/bonuses/" + name)) << name;
    EXPECT_TRUE(generated(std::string(badge).replace(badge_at, key.size(), name) + ".png")) << name;
  }
}

// The panel is not built without these, so a typo would stop every level.
TEST_F(InterfaceContentPanel, TheRequiredNumbersReadAndTheFilesAreGenerated) {
  for (const char* name : {"indent", "speed", "accel"})
    EXPECT_NO_THROW(common.float_variator(panel + "/appearance", name)) << name;
  const std::string appearance = panel + "/appearance";
  EXPECT_GT(common.float_variator(appearance, "speed") + common.float_variator(appearance, "accel"), 0.0f);
  EXPECT_NO_THROW(common.float_variator(panel + "/gold-time", "finish_sound_time"));
  EXPECT_TRUE(generated(common.raw_value(panel + "/gold-time", "path", "")));
  EXPECT_TRUE(generated(common.raw_value(panel + "/customer-bonus-progress-bar/animation", "path", "")));
  for (const char* picture : {"/money-background", "/bonus-slot"})
    EXPECT_TRUE(generated(common.raw_value(panel + picture, "path", "") + ".png")) << picture;
  for (const char* state : {"animation_normal", "animation_active", "animation_selected", "animation_disabled"})
    EXPECT_TRUE(generated(layout.raw_value(panel + "/menu", state, ""))) << state;
  EXPECT_TRUE(language.has_text(panel + "/money"));
}

// A strip along the top over the water: every element's place lies inside
// the panel, which leaves the beach below it to the player's clicks.
TEST_F(InterfaceContentPanel, EveryElementLiesInsideTheStripAlongTheTop) {
  const auto size = layout.dimensions(panel);
  EXPECT_EQ(size.width, 1024);
  EXPECT_LE(size.height, 96);
  const auto inside = [&](const corva::math::Point2<int>& at, const std::string& what) {
    EXPECT_TRUE(at.x >= 0 && at.x < size.width && at.y >= 0 && at.y < size.height) << what;
  };
  for (const char* element :
       {"/money-background", "/bonus-slot", "/bonus-icon", "/customer-bonus-progress-bar", "/gold-time"}) {
    EXPECT_TRUE(common.attribute_exist(panel + element, "position")) << element;
    inside(common.position(panel + element), element);
  }
  for (const char* element : {"/money", "/menu"}) {
    EXPECT_TRUE(layout.attribute_exist(panel + element, "position")) << element;
    inside(layout.position(panel + element), element);
  }
  for (int slot = 1; common.attribute_exist(panel + "/mission-control-arranger/slot.0000" + std::to_string(slot),
                                            "position");
       ++slot)
    inside(common.position(panel + "/mission-control-arranger/slot.0000" + std::to_string(slot)), "slot");
}

}  // namespace
