// The upgrades screen's tabs over the packed game: the picture and caption
// style each checked and visual state chooses, two tabs in one group, a
// style without a font, and a caption scaled about its centre.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/BasicRadioGroup.hpp"
#include "corva/kite/screens/Control.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controls/ImageTextRadioButton.hpp"
#include "gui/controls/click_button.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;
namespace kite = corva::kite;

// Serves twice: as the path a tab is built from and as the prefix of its caption styles, such as
// root/upgrades/upgrade-button/text/unchecked/normal.
const std::string tab_path = "root/upgrades/upgrade-button";

class ImageTextRadioTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietly();
    // The captions' font comes with the loading screen, which these tests skip.
    kite::skin()->load_resources("Common");
    parent.set_dimensions({1024, 768});
  }

  // The file the tab's pictures are drawn from, for a checked part and a state.
  Kite::Image* picture(const std::string& checked, const std::string& state) const {
    // The tests compare this bare pointer with the tab's own, so they ask for the very same image
    // object from the skin, not for equal pixels. The pair "checked", "normal-active" names
    // Gui/Upgrades/tab-checked-normal-active.
    return kite::skin()->get_image(corva::tidewell::core::data_path("Gui/Upgrades/tab-" + checked + "-" + state)).get();
  }
  // An edit of the language skin's property, as the property editor makes it.
  void edit(const std::string& holder, const std::string& name, const std::string& value) {
    // The tests edit a style before they build the tab that should show it. The property found by
    // name is used unchecked, so the holder must know that name by then.
    kite::KitePropertyHolder properties(holder, kite::lang_property_manager_id);
    properties.value_text(name, value);
    properties.properties()->find_property(name)->set_value(value);
  }

  // The tabs are locals of the test bodies and take this parent by reference; as a member of the
  // fixture it outlives them.
  kite::Control parent;
  kite::Input input;
};

TEST_F(ImageTextRadioTest, TheCheckedAndVisualStatesChooseThePictureAndTheCaption) {
  gui::ImageTextRadioButton tab(parent, tab_path, kite::lang_property_manager_id);
  EXPECT_EQ(tab.visual_state_name(), "normal");
  EXPECT_EQ(tab.button_image(), picture("unchecked", "normal"));
  ASSERT_NE(tab.caption(), nullptr);
  // Kept as a number, because the click below moves the tab to another caption style.
  const int unchecked_width = tab.caption()->GetWidth();

  controls_test::ClickButton(input, tab, {20, 10});
  EXPECT_TRUE(tab.is_checked());
  EXPECT_EQ(tab.visual_state_name(), "normal-active") << "released, the cursor still over it";
  EXPECT_EQ(tab.button_image(), picture("checked", "normal-active"));
  EXPECT_EQ(tab.caption()->GetWidth(), unchecked_width) << "the same text and font";

  // Disabling changes the visual state alone: the tab stays checked, and so its picture goes from
  // checked-normal-active to checked-disabled.
  tab.disable();
  EXPECT_EQ(tab.visual_state_name(), "disabled");
  EXPECT_EQ(tab.button_image(), picture("checked", "disabled"));
  tab.uncheck();
  EXPECT_EQ(tab.button_image(), picture("unchecked", "disabled"));
}

TEST_F(ImageTextRadioTest, TwoTabsOfAGroupKeepOneChecked) {
  gui::ImageTextRadioButton buildings(parent, tab_path, kite::lang_property_manager_id);
  gui::ImageTextRadioButton decors(parent, "root/upgrades/decorate-button", kite::lang_property_manager_id);
  // Declared after the tabs whose addresses it is given, so it is destroyed before them.
  kite::BasicRadioGroup group;
  group.add(&buildings);
  group.add(&decors);
  // Without this first click the buildings tab would be unchecked anyway, and the checks below
  // would prove nothing about the group.
  controls_test::ClickButton(input, buildings, {20, 10});
  controls_test::ClickButton(input, decors, {20, 10});
  EXPECT_FALSE(buildings.is_checked());
  EXPECT_TRUE(decors.is_checked());
  EXPECT_EQ(buildings.button_image(), picture("unchecked", buildings.visual_state_name()));
}

TEST_F(ImageTextRadioTest, AStyleWithoutAFontLeavesTheCaptionOutButNotThePicture) {
  // A new tab starts unchecked and normal, so this is the one style that decides its first
  // caption.
  edit(tab_path + "/text/unchecked/normal", "font", "");
  gui::ImageTextRadioButton tab(parent, tab_path, kite::lang_property_manager_id);
  EXPECT_EQ(tab.caption(), nullptr);
  EXPECT_EQ(tab.button_image(), picture("unchecked", "normal"));
}

TEST_F(ImageTextRadioTest, AScaledCaptionGrowsAboutItsCentreWithinItsOwnSize) {
  gui::ImageTextRadioButton plain(parent, tab_path, kite::lang_property_manager_id);
  auto* unscaled = dynamic_cast<Kite::MemoryImage*>(plain.caption());
  ASSERT_NE(unscaled, nullptr);
  // Both tabs read the same path, so the plain one has to be built before this edit to serve as
  // the measure at the usual scale.
  edit(tab_path + "/text/unchecked/normal", "scale", "2");
  gui::ImageTextRadioButton scaled(parent, tab_path, kite::lang_property_manager_id);
  auto* grown = dynamic_cast<Kite::MemoryImage*>(scaled.caption());
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->GetWidth(), unscaled->GetWidth());
  EXPECT_EQ(grown->GetHeight(), unscaled->GetHeight());
  // Counts the pixels whose top byte, the alpha, is not zero: 0x01000000 counts, 0x00FFFFFF does
  // not, so faint letter edges are included.
  const auto covered = [](Kite::MemoryImage& image) {
    int count = 0;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) count += (image.GetBits()[i] >> 24) != 0;
    return count;
  };
  EXPECT_GT(covered(*grown), covered(*unscaled)) << "twice the size, cropped to the same box";
}

}  // namespace
}  // namespace screens_test
