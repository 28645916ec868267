// The screen's root control: its background from the skin, drawn or
// stretched, centring, and the drawing hook of its screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Journal = std::vector<std::string>;

// release() hands the image to the shared pointer, which becomes its only owner and converts it to
// the base type the file tables hold.
std::shared_ptr<Kite::Image> Picture(int width, int height, std::uint32_t fill) {
  return std::shared_ptr<Kite::Image>(display_test::MakeImage(width, height, fill).release());
}

class ScreenControls : public ToolkitTest {};

TEST_F(ScreenControls, BackgroundImageFromTheSkinSizesAnUnsizedScreen) {
  host.language.set("root/menu/background-image", "path", "menu.png");
  // The property says "menu.png" while the file is served under "data/menu.png", so the lookup
  // must add the folder.
  host.language.files["data/menu.png"] = Picture(30, 20, Argb(255, 0, 255, 0));
  // Built after the skin entries are set, because the size is already expected before any
  // calculate.
  JournalScreen screen(*system, "S", journal, "root/menu");
  EXPECT_EQ(screen.control().dimensions(), Control::Dimensions(30, 20));
  EXPECT_EQ(screen.control_dimensions(), corva::math::Point2<int>(30, 20));
  system->push_screen(screen);
  system->calculate();
  Kite::MemoryImage& shot = DrawScreen();
  // (29, 19) is the last pixel inside 30 by 20, and (30, 19) the first one outside, still black.
  EXPECT_EQ(display_test::PixelAt(shot, 29, 19), Argb(255, 0, 255, 0));
  EXPECT_EQ(display_test::PixelAt(shot, 30, 19), Argb(255, 0, 0, 0));
}

TEST_F(ScreenControls, ImageResourceIsTheLastChoiceAndIsStretchedToTheControl) {
  auto image = display_test::MakeImage(2, 2, Argb(255, 255, 0, 0));
  // The table holds a bare pointer; the local image is declared before the screen and so outlives
  // it.
  host.language.images["root/game/background"] = image.get();
  host.language.set("root/game", "dimensions", "10 8");
  JournalScreen screen(*system, "S", journal, "root/game");
  screen.control().set_dimensions({10, 8});
  EXPECT_EQ(screen.control().background_image(), image.get());
  system->push_screen(screen);
  system->calculate();
  Kite::MemoryImage& shot = DrawScreen();
  // Filtered stretching may shade the far corner by a step.
  EXPECT_GE(display_test::PixelAt(shot, 9, 7) >> 16 & 0xFF, 250u);
  EXPECT_EQ(display_test::PixelAt(shot, 10, 8), Argb(255, 0, 0, 0));
}

TEST_F(ScreenControls, AnimationPathMissingOnDiskFallsBackToAnImage) {
  // The path is known to the host as an image only, so the lookup must go on from animation to
  // image.
  host.properties.set("root/logo/backgroundA3D-image", "path", "no/such/file");
  host.properties.files["no/such/file"] = Picture(5, 5, Argb(255, 1, 1, 1));
  JournalScreen screen(*system, "S", journal, "root/logo");
  EXPECT_NE(screen.control().background_image(), nullptr);
  // The animation object is there even with nothing loaded, which is why it is asked instead of
  // compared with null.
  EXPECT_FALSE(screen.control().background_animation()->has_animation());
}

TEST_F(ScreenControls, CentringUsesTheScreenSize) {
  host.size = {1024, 768};
  JournalScreen screen(*system, "S", journal);
  screen.control().set_dimensions({400, 300});
  screen.control().set_centered(false);
  EXPECT_EQ(screen.control().position(), Control::Point(0, 0));
  screen.control().set_centered(true);
  // Half of what is left on each axis: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
  EXPECT_EQ(screen.control().position(), Control::Point(312, 234));
}

TEST_F(ScreenControls, TheScreenDrawsLastOverItsBackground) {
  class Painter : public JournalScreen {
   public:
    using JournalScreen::JournalScreen;
    // Covers one pixel only, so its neighbour still shows the background and both layers can be
    // checked.
    void on_draw(Kite::Graphics& g) override {
      g.SetColor(Kite::Color(0, 0, 255, 255));
      g.FillRect(0, 0, 1, 1);
    }
  } screen(*system, "S", journal);
  screen.control().set_dimensions({4, 4});
  screen.control().set_background_image(display_test::MakeImage(4, 4, Argb(255, 255, 0, 0)).release());
  // The control was given a bare pointer by release(), so the test takes the image back to free
  // it.
  std::unique_ptr<Kite::Image> owned(screen.control().background_image());
  system->push_screen(screen);
  system->calculate();
  Kite::MemoryImage& shot = DrawScreen();
  EXPECT_EQ(display_test::PixelAt(shot, 0, 0), Argb(255, 0, 0, 255));
  EXPECT_EQ(display_test::PixelAt(shot, 1, 0), Argb(255, 255, 0, 0));
}

}  // namespace
