// Inactive-screen drawers: made only when the skin asks, they take a grey
// picture of their screen while modal screens cover it and fade it in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/InactiveScreenDrawer.hpp"
#include "corva/kite/screens/InactiveScreenDrawer_BlackAndWhite.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

// Checks the grey conversion pixel by pixel, then the drawer that a screen's control creates as
// its own child on its first update if the skin properties enable it. The tests drive time by
// hand: they call on_update with 0.1 s and use the system's calculate only to carry out stack
// changes. The drawer holds a picture as long as only modal screens lie above its screen, and
// drops it otherwise.
TEST(GreyConversion, KeepsAlphaAndAveragesTheColours) {
  // The average is cut, not rounded: (10 + 20 + 31) / 3 = 20.3 gives 20, and 764 / 3 = 254.7 gives
  // 254. A fully transparent pixel is converted as well.
  auto image = display_test::MakeImage(2, 1, {Argb(200, 10, 20, 31), Argb(0, 255, 255, 254)});
  convert_to_grey(*image);
  EXPECT_EQ(display_test::Pixels(*image), (std::vector<std::uint32_t>{Argb(200, 20, 20, 20), Argb(0, 254, 254, 254)}));
}

class Drawers : public ToolkitTest {
 protected:
  Drawers() {
    host.properties.set("root/menu/InactiveScreenDrawer/BlackAndWhite", "enabled", "true");
    host.properties.set("root/menu/InactiveScreenDrawer/BlackAndWhite", "alpha_inc_time", "0.5");
    below.control().set_dimensions({160, 120});
    system->push_screen(below);
    system->calculate();
  }

  // Looks through the child widgets for one whose control is a drawer. Null means that the screen
  // has not made one.
  InactiveScreenDrawer_BlackAndWhite* Drawer() {
    for (Kite::Widget* widget : below.control().widget().children) {
      if (auto* drawer = dynamic_cast<InactiveScreenDrawer_BlackAndWhite*>(Control::control_of_widget(widget))) {
        return drawer;
      }
    }
    return nullptr;
  }

  JournalScreen below{*system, "B", journal, "root/menu"};
};

TEST_F(Drawers, MadeAtTheFirstUpdateOnlyWhenTheSkinSwitchesThemOn) {
  EXPECT_EQ(Drawer(), nullptr);
  below.control().on_update(0.1f);
  ASSERT_NE(Drawer(), nullptr);
  EXPECT_EQ(Drawer()->dimensions(), Control::Dimensions(160, 120));

  // The skin is asked at the first update only. Enabling the drawer afterwards has no effect on
  // this screen.
  JournalScreen plain(*system, "P", journal, "root/plain");
  plain.control().on_update(0.1f);
  host.properties.set("root/plain/InactiveScreenDrawer/BlackAndWhite", "enabled", "true");
  plain.control().on_update(0.1f);  // it stopped trying
  EXPECT_TRUE(plain.control().widget().children.empty());
}

TEST_F(Drawers, FadesInAGreyPictureWhileModalScreensCoverTheScreen) {
  below.control().on_update(0.1f);
  InactiveScreenDrawer_BlackAndWhite& drawer = *Drawer();
  drawer.on_update(0.1f);
  // No modal screen lies above yet, so an update alone takes no picture.
  EXPECT_FALSE(drawer.has_picture());

  JournalScreen modal(*system, "M", journal);
  JournalScreen second(*system, "N", journal);
  system->push_modal_screen(modal);
  system->calculate();
  std::vector<float> alphas;
  for (int i = 0; i < 6; ++i) {
    drawer.on_update(0.1f);
    alphas.push_back(drawer.alpha());
  }
  EXPECT_TRUE(drawer.has_picture());
  // With alpha_inc_time at 0.5 s, each 0.1 s adds 255 × 0.1 / 0.5 = 51. The fifth update reaches
  // 255 and the sixth stays there.
  for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], std::min(51.0f * (i + 1), 255.0f), 0.01f);

  system->push_modal_screen(second);
  system->calculate();
  drawer.on_update(0.1f);
  EXPECT_TRUE(drawer.has_picture());

  JournalScreen plain(*system, "P", journal);
  // An ordinary screen on top ends the modal cover, so the next update releases the picture.
  system->push_screen(plain);
  system->calculate();
  drawer.on_update(0.1f);
  EXPECT_FALSE(drawer.has_picture());
}

}  // namespace
