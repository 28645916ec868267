// The logo fader: each logo fades in, stays and fades out one frame step per
// drawn tick, then the end is reported; a click skips the rest.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "corva/kite/screens/FlashLogoFaderObject.hpp"
#include "corva/kite/screens/ImageLogoFaderObject.hpp"
#include "corva/kite/screens/LogoFaderObject.hpp"
#include "corva/kite/screens/LogoFaderScreen.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

// Records the factors it is drawn at; its own show time when given.
class RecordingLogo : public LogoFaderObject {
 public:
  // A negative time leaves the choice to the screen's show time; 0 or more replaces it.
  explicit RecordingLogo(float own_show_time = -1.0F) : own_show_time_(own_show_time) {}
  void update(float dt) override { advanced += dt; }
  void draw(Kite::Graphics&, float factor) override { factors.push_back(factor); }
  float show_time(const LogoFaderScreen&) const override { return own_show_time_; }

  std::vector<float> factors;
  float advanced = 0.0F;

 private:
  float own_show_time_;
};

class LogoFader : public ToolkitTest {
 protected:
  LogoFader() {
    // With these values a fade moves the factor by 0.5 / 2 = 0.25 per frame, so a fade takes four
    // frames. The numbers are exact in binary, which lets the tests compare factors with plain
    // equality.
    fader.set_fade_time(2.0F);
    fader.set_show_time(1.0F);
    fader.set_frame_step(0.5F);
    fader.set_finished_callback([this] { ++finished; });
  }

  // One tick and one drawing.
  void Frame() {
    // The tick comes first because it moves the factor that the drawing then shows; the drawing in
    // turn allows the next tick to advance.
    fader.calculate();
    fader.on_draw(g);
  }

  // The canvas is declared before the graphics object, which is built from its pointer.
  std::unique_ptr<Kite::MemoryImage> canvas = display_test::MakeImage(160, 120, 0);
  Kite::Graphics g{canvas.get()};
  LogoFaderScreen fader{*system};
  int finished = 0;
};

TEST_F(LogoFader, EachLogoFadesInStaysAndFadesOutThenTheEndIsReported) {
  auto first = std::make_shared<RecordingLogo>();
  auto second = std::make_shared<RecordingLogo>(0.0F);
  fader.add_logo(first);
  fader.add_logo(second);
  // The first logo takes ten frames: four in, two at full for 1 s, four out. The last of them
  // reaches 0 and draws nothing, so nine factors are recorded.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(first->factors, (std::vector<float>{0.25F, 0.5F, 0.75F, 1.0F, 1.0F, 1.0F, 0.75F, 0.5F, 0.25F}))
      << "in over 2 s, shown 1 s, out over 2 s; nothing drawn at factor 0";
  // Ten ticks of 0.5 s: the logo is also updated on the tick whose factor of 0 is not drawn.
  EXPECT_FLOAT_EQ(first->advanced, 5.0F);
  EXPECT_EQ(finished, 0);
  // Nine frames for the second logo: four in, one at full, four out. The end is reported on the
  // ninth, when its factor reaches 0.
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_EQ(second->factors, (std::vector<float>{0.25F, 0.5F, 0.75F, 1.0F, 1.0F, 0.75F, 0.5F, 0.25F}))
      << "its own show time of 0 still shows one full frame";
  EXPECT_EQ(finished, 1);
  // A finished callback has to bear being called again for as long as the screen keeps ticking.
  fader.calculate();
  EXPECT_EQ(finished, 2) << "reported at every tick while no logo is left";
}

TEST_F(LogoFader, TicksWithoutDrawingDoNotAdvance) {
  auto logo = std::make_shared<RecordingLogo>();
  fader.add_logo(logo);
  fader.calculate();
  fader.calculate();
  fader.calculate();
  // Only the first of the three ticks moved the factor, so this drawing shows a single step of
  // 0.25.
  fader.on_draw(g);
  EXPECT_EQ(logo->factors, std::vector<float>{0.25F});
  // The canvas began fully transparent, so the opaque black comes from the fader itself.
  EXPECT_EQ(display_test::PixelAt(*canvas, 5, 5), Argb(255, 0, 0, 0)) << "the black background";
}

TEST_F(LogoFader, AClickSkipsUnlessSkippingIsDisabled) {
  auto logo = std::make_shared<RecordingLogo>();
  fader.add_logo(logo);
  fader.disable_skip();
  // The screen is pushed so that the mouse presses below reach it through the system.
  system->push_screen(fader);
  system->calculate();
  Press(50, 50);
  EXPECT_EQ(finished, 0);
  Frame();
  EXPECT_EQ(logo->factors.size(), 1U);
  // Skipping can be turned on again while a logo is showing, and the next press then ends the
  // sequence without waiting for a tick.
  fader.set_skippable(true);
  Press(50, 50);
  EXPECT_EQ(finished, 1) << "at once";
  Frame();
  EXPECT_EQ(logo->factors.size(), 1U) << "the sequence is empty";
}

TEST_F(LogoFader, ImageAndFlashLogosFollowTheFactor) {
  std::shared_ptr<Kite::Image> picture(display_test::MakeImage(2, 2, Argb(255, 200, 200, 200)).release());
  ImageLogoFaderObject image(picture);
  auto black = display_test::MakeOpaqueCanvas(160, 120, Argb(255, 0, 0, 0));
  Kite::Graphics on_black(black.get());
  image.draw(on_black, 0.5F);
  const std::uint32_t half = display_test::PixelAt(*black, 150, 110);
  // Grey 200 at half strength over black gives 100, read here from the green byte. The pixel lies
  // far outside the picture's own 2 × 2, so it has colour only if the picture was stretched.
  EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 100, 3) << "half faded in, stretched over the window";

  auto white = display_test::MakeImage(160, 120, Argb(255, 255, 255, 255));
  Kite::Graphics on_white(white.get());
  FlashLogoFaderObject movie("no-such-movie.swf");  // no player here: the cover still fades
  movie.draw(on_white, 0.0F);
  // The mask drops the alpha byte, leaving only the colour to be black.
  EXPECT_EQ(display_test::PixelAt(*white, 80, 60) & 0xFFFFFF, 0U) << "fully covered at factor 0";
}

}  // namespace
