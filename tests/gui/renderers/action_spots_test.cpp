// The action spots: a picture that fades in over a third of a second, and
// the counter text that swells once each time it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/renderers/BlinkingStringSpot.hpp"
#include "gui/renderers/ImageActionSpot.hpp"
#include "session/sample_session.hpp"

namespace corva::tidewell::gui {
namespace {

// The single node given here is the one the test opens as root/money-image.
class ActionSpotTest : public loader_test::LoaderTest {
 protected:
  ActionSpotTest() : LoaderTest("<money-image path=\"Gui/LevelComplete/money\"/>") {}
};

// Three steps of 0.1 make 0.3 s, short of a third; the 0.04 brings 0.34 s and the picture is shown
// in that same update. The 2-second step covers an overshoot.
TEST_F(ActionSpotTest, IsShownOnTheUpdateThatBringsItToFullAlpha) {
  const struct {
    std::vector<float> steps;
    std::vector<bool> shown;
  } cases[] = {
      {{0.1f, 0.1f, 0.1f, 0.04f}, {false, false, false, true}},
      {{1.0f / 3.0f}, {true}},
      {{2.0f, 0.1f}, {true, true}},
  };
  for (const auto& c : cases) {
    ImageActionSpot spot("root/money-image");
    EXPECT_FALSE(spot.is_shown()) << "starts transparent";
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // True even for a picture already at full alpha, as in the second step of the last case.
      EXPECT_TRUE(spot.update(c.steps[i]));
      EXPECT_EQ(spot.is_shown(), c.shown[i]) << "step " << i << " of " << c.steps[i];
    }
    EXPECT_LE(spot.alpha(), 1.0f);
  }
}

// Every character is 6 pixels wide; the font is 10 high.
class BoxFont : public Kite::Font {
 public:
  // Height and ascent are set directly, as no font file is loaded; the height gives the box its 10
  // below.
  BoxFont() { mHeight = mAscent = 10; }
  int StringWidth(const std::wstring& text) override { return 6 * static_cast<int>(text.size()); }
  Kite::Font* Duplicate() override { return new BoxFont(*this); }
  void DrawString(Kite::Graphics*, int, int, const std::wstring&, const Kite::Color&, const Kite::Rect&) override {}
};

class ActionSpotBlinkingTextTest : public ::testing::Test {
 protected:
  ActionSpotBlinkingTextTest() {
    // The configuration outlives a single test, so it is reset both before and after, lest a
    // changed step leak into others.
    session_test::reset_configuration();
    session_test::configure("app/@dt", 0.02f);
    spot.set_font(&font);
  }
  ~ActionSpotBlinkingTextTest() override { session_test::reset_configuration(); }

  // Updates in the configured step until the swell is over; the scales seen.
  std::vector<float> blink() {
    std::vector<float> scales;
    // The cap of 100 updates keeps a swell that never ends from hanging the test; is_blinking() is
    // then still true and the callers' checks fail. A spot at rest gives an empty list.
    for (int i = 0; i < 100 && spot.is_blinking(); ++i) {
      spot.update(0.02f);
      scales.push_back(spot.scale());
    }
    return scales;
  }

  // Declared before the spot, which is given its address, and so destroyed after it.
  BoxFont font;
  BlinkingStringSpot spot;
};

TEST_F(ActionSpotBlinkingTextTest, ANewTextSwellsToAboutOnePointThreeAndBackOnce) {
  EXPECT_FALSE(spot.is_blinking());
  spot.set_text(L"12");
  // Two characters of 6 make 12, and the box adds 20 across but nothing to the height of 10.
  EXPECT_EQ(spot.box_size(), (math::Dimensions2<int>{12 + 20, 10}));
  const std::vector<float> scales = blink();
  ASSERT_FALSE(scales.empty());
  EXPECT_FALSE(spot.is_blinking());
  EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.32f, 1e-4f);
  EXPECT_LE(scales.back(), 1.0f) << "ends on the first scale at or below 1";

  spot.set_text(L"12");
  EXPECT_FALSE(spot.is_blinking()) << "the same text does not blink";
  spot.set_color(Kite::Color(255, 0, 0, 255));
  EXPECT_FALSE(spot.is_blinking()) << "nor does a colour";
  spot.set_text(L"13");
  EXPECT_TRUE(spot.is_blinking());
  // Read before any update, so this is the starting scale itself, not the last one of the previous
  // swell.
  EXPECT_FLOAT_EQ(spot.scale(), 1.0f) << "each change restarts from 1";
}

// A step of 0 or less would never use up the time of an update.
TEST_F(ActionSpotBlinkingTextTest, ANonPositiveStepStillEndsTheSwell) {
  for (const float step : {0.0f, -0.5f}) {
    session_test::configure("app/@dt", step);
    // The text must differ between the two passes, since setting the same one again starts no
    // swell.
    spot.set_text(step == 0.0f ? L"1" : L"2");
    EXPECT_FALSE(blink().empty());
    EXPECT_FALSE(spot.is_blinking()) << step;
  }
}

}  // namespace
}  // namespace corva::tidewell::gui
