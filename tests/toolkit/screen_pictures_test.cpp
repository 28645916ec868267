// Screens drawn into the in-memory screen at chosen moments and compared
// with golden pictures (tests/toolkit/golden, rewritten only with
// CORAL_UPDATE_GOLDEN=1): a modal screen over its dark fill, the grey
// picture of a covered screen half faded in, and an appear effect half way;
// and the picture of a hidden screen taken for such effects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/ScreenEffect.hpp"
#include "corva/kite/screens/StaticFillRect.hpp"
#include "corva/kite/utils/screen_capture.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

// Four coloured quarters with a white frame, so that greying and fading show.
std::unique_ptr<Kite::MemoryImage> Quarters(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t colour = x < width / 2 ? (y < height / 2 ? Argb(255, 220, 40, 40) : Argb(255, 40, 160, 60))
                                           : (y < height / 2 ? Argb(255, 40, 80, 220) : Argb(255, 240, 200, 40));
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) colour = Argb(255, 255, 255, 255);
      pixels[static_cast<std::size_t>(y) * width + x] = colour;
    }
  }
  return display_test::MakeImage(width, height, pixels);
}

// A curtain that closes from both sides over its running time.
class Curtain : public ScreenEffect {
 public:
  Curtain() : ScreenEffect(1) {}
  void start() override { elapsed_ = 0.0f; }
  bool is_running() override { return elapsed_ < 1.0f; }
  void update(float dt) override { elapsed_ += dt; }
  void draw(Kite::Graphics& g) override {
    const int width = static_cast<int>(80 * (1.0f - elapsed_));
    g.SetColor(Kite::Color(20, 20, 20, 255));
    g.FillRect(0, 0, width, 120);
    g.FillRect(160 - width, 0, width, 120);
  }

 private:
  float elapsed_ = 0.0f;
};

class CurtainScreen : public JournalScreen {
 public:
  using JournalScreen::JournalScreen;
  ScreenEffect* create_appear_effect() override { return &curtain; }
  Curtain curtain;
};

class ScreenPictures : public ToolkitTest {
 protected:
  ScreenPictures() {
    below.control().set_background_image(background.get());
    below.control().set_dimensions({160, 120});
    dialog_image = display_test::MakeImage(60, 40, Argb(255, 250, 250, 250));
    dialog.control().set_background_image(dialog_image.get());
    dialog.control().set_dimensions({60, 40});
  }

  // Updates the widget tree and the stack for the given seconds, 10 ms a step.
  void Play(float seconds) {
    for (int steps = static_cast<int>(seconds * 100.0f + 0.5f); steps > 0; --steps) {
      manager().UpdateFrame();
      system->calculate();
    }
  }

  std::string Compare(const std::string& name) {
    return display_test::CompareWithGolden(name, DrawScreen(), "toolkit");
  }

  std::unique_ptr<Kite::MemoryImage> background = Quarters(160, 120);
  std::unique_ptr<Kite::MemoryImage> dialog_image;
  JournalScreen below{*system, "B", journal, "root/menu"};
  JournalScreen dialog{*system, "D", journal};
};

TEST_F(ScreenPictures, ModalScreenOverItsDarkFill) {
  system->push_screen(below);
  system->push_modal_screen(dialog);
  Play(0.05f);
  EXPECT_EQ(Compare("modal_over_fill"), "");
}

TEST_F(ScreenPictures, CoveredScreenGreyHalfFadedIn) {
  host.properties.set("root/menu/InactiveScreenDrawer/BlackAndWhite", "enabled", "true");
  system->push_screen(below);
  Play(0.02f);  // the drawer is made at the first update
  system->push_modal_screen(dialog);
  Play(0.5f);
  EXPECT_EQ(Compare("covered_grey_half"), "");
}

TEST_F(ScreenPictures, AppearEffectHalfWay) {
  CurtainScreen curtained(*system, "C", journal);
  curtained.control().set_background_image(background.get());
  curtained.control().set_dimensions({160, 120});
  system->push_screen(curtained);
  Play(0.5f);
  EXPECT_EQ(Compare("appear_curtain_half"), "");
  Play(0.6f);
  EXPECT_EQ(Compare("appear_curtain_done"), "");
}

TEST_F(ScreenPictures, APictureOfAHiddenScreenIsItsRootAloneAtTheOrigin) {
  const auto small = Quarters(6, 4);
  JournalScreen pictured(*system, "P", journal);
  pictured.control().set_background_image(small.get());
  pictured.control().set_dimensions({6, 4});
  pictured.control().set_position({30, 20});
  system->push_screen(below);
  system->push_screen(pictured);
  system->calculate();
  pictured.control().set_visible(false);

  const auto picture = create_screen_image(pictured);
  ASSERT_EQ(picture->GetWidth(), 6);
  ASSERT_EQ(picture->GetHeight(), 4);
  // Drawing an opaque image may round each channel down by one.
  const std::vector<std::uint32_t> drawn = display_test::Pixels(*picture), expected = display_test::Pixels(*small);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int got = static_cast<int>(drawn[i] >> shift & 0xFF), want = static_cast<int>(expected[i] >> shift & 0xFF);
      EXPECT_NEAR(got, want, 1) << "pixel " << i << ", nothing of the screen below";
    }
  }
  EXPECT_FALSE(pictured.control().is_visible());
}

}  // namespace
