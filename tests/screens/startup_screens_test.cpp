// The logo and loading screens at the start of a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "engine/Graphics.hpp"
#include "gui/screens/LoadingScreen.hpp"
#include "gui/screens/LogoScreen.hpp"
#include "screens/own_screen_fixture.hpp"
#include "screens/solid_pictures.hpp"

namespace {

using corva::tidewell::gui::LoadingScreen;
using corva::tidewell::gui::LogoScreen;
using screens_test::Content;
using screens_test::NearRgb;
using screens_test::RgbAt;
using screens_test::WriteSolidPng;

constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00;

// Ticks of the game's 20 ms step, each followed by a drawn frame: the fader
// and the loading only move on after a drawing.
template <class Base>
class Playing : public Base {
 protected:
  // Plays until the loading screen is on top, before it draws (and so
  // loads) anything; false when that does not happen in time.
  bool PlayUntilLoading(int most_ms) {
    for (int elapsed = 0; elapsed < most_ms; elapsed += 20) {
      this->app->UpdateAfter(20);
      if (this->template top<LoadingScreen>() != nullptr) return true;
      this->DrawFrame();
    }
    return false;
  }
  void Play(int total_ms) {
    for (int elapsed = 0; elapsed < total_ms; elapsed += 20) {
      this->app->UpdateAfter(20);
      this->DrawFrame();
    }
  }
};

// ---- Logo screen -----------------------------------------------------------

// The game's own start-up sequence, with the logo.
class LogoScreenTest : public Playing<screens_test::GameTest> {
 protected:
  void Picture(const std::string& name, std::uint32_t rgb) { WriteSolidPng(world.file(name), 8, 8, rgb); }
  void StartWithLogo() {
    Content content;
    content.config =
        "<screen show_logo=\"true\" lx=\"1024\" ly=\"768\" full_screen=\"false\" "
        "acceleration_3d=\"false\"/><debug threads_enabled=\"false\"/>";
    // What the loading screen after the logos needs.
    content.language_properties = "<loading><loading-progress-indents indent_x=\"0\"/></loading>";
    Write(content);
    Start();
  }
};

TEST_F(LogoScreenTest, PublishersComeBeforeDevelopersEachInNameOrderAndOtherFilesAreIgnored) {
  const std::string folder = "data-logo/corvalen07/en/";
  for (const char* name : {"publisher_b.png", "developer_1.png", "publisher_a.png", "publisher_developer.png"}) {
    Picture(folder + name, red);
  }
  world.write(folder + "readme.txt", "not a logo");
  Picture("data-logo/publisher_root.png", red);
  StartWithLogo();
  EXPECT_EQ(corva::tidewell::gui::collect_logo_files(),
            (std::vector<std::string>{folder + "publisher_a.png", folder + "publisher_b.png",
                                      folder + "developer_1.png", folder + "publisher_developer.png"}))
      << "a name with both markers is a developer's";
}

// The archives list their names upper-cased: the markers are found in any case.
TEST_F(LogoScreenTest, MarkersAreFoundInNamesOfAnyCase) {
  const std::string folder = "data-logo/corvalen07/en/";
  for (const char* name : {"DEVELOPER.PNG", "Publisher.png", "README.TXT"}) Picture(folder + name, red);
  StartWithLogo();
  EXPECT_EQ(corva::tidewell::gui::collect_logo_files(),
            (std::vector<std::string>{folder + "Publisher.png", folder + "DEVELOPER.PNG"}));
}

TEST_F(LogoScreenTest, WithoutMarkedFilesInTheLanguageFolderTheLogoFolderItselfIsSearched) {
  world.write("data-logo/corvalen07/en/readme.txt", "not a logo");
  Picture("data-logo/developer.png", red);
  Picture("data-logo/publisher.png", red);
  StartWithLogo();
  EXPECT_EQ(corva::tidewell::gui::collect_logo_files(),
            (std::vector<std::string>{"data-logo/publisher.png", "data-logo/developer.png"}));
}

TEST_F(LogoScreenTest, MarkedFilesThatAreNoPicturesShowNoLogoAndLoadingFollowsAtOnce) {
  world.write("data-logo/corvalen07/en/publisher.txt", "not a picture");
  Picture("data-logo/publisher.png", red);
  StartWithLogo();
  EXPECT_EQ(corva::tidewell::gui::collect_logo_files(),
            std::vector<std::string>{"data-logo/corvalen07/en/publisher.txt"})
      << "the logo folder is not searched when the language folder has marked files";
  app->UpdateAfter(20);
  app->UpdateAfter(20);
  ASSERT_NE(top<LogoScreen>(), nullptr);
  EXPECT_TRUE(PlayUntilLoading(60));
}

TEST_F(LogoScreenTest, APictureThatFailsIsSkippedAndTheOtherIsShownFadedInHeldAndOut) {
  world.write("data-logo/corvalen07/en/publisher_a.png", "broken");
  Picture("data-logo/corvalen07/en/publisher_b.png", red);
  StartWithLogo();
  Play(3000);
  ASSERT_NE(top<LogoScreen>(), nullptr);
  EXPECT_TRUE(NearRgb(RgbAt(*frame, 512, 384), red)) << "the logo is held over the whole window";
  Play(2900);
  EXPECT_NE(top<LogoScreen>(), nullptr) << "still fading out";
  EXPECT_TRUE(PlayUntilLoading(300)) << "six seconds for the one logo, then the loading screen";
}

TEST_F(LogoScreenTest, AClickSkipsTheLogosAndTheLoadingScreenFollows) {
  Picture("data-logo/corvalen07/en/publisher.png", red);
  Picture("data-logo/corvalen07/en/developer.png", blue);
  StartWithLogo();
  Play(1000);
  ASSERT_NE(top<LogoScreen>(), nullptr);
  Click(100, 100);
  EXPECT_TRUE(PlayUntilLoading(100));
}

// ---- Loading screen ----------------------------------------------------------

// The progress strip is one 10 × 10 frame; its centre travels from (100, 200)
// to x 400 (the finish point's y is not used).
const char* const loading_properties =
    "<loading><animation-progress>"
    "<sprites>%SPRITES%</sprites>"
    "<start position=\"100;200\"/><finish position=\"400;50\"/>"
    "</animation-progress>%WATER%</loading>";

// Loading screens pushed by the test itself.
class LoadingScreenTest : public Playing<screens_test::OwnScreenTest> {
 protected:
  // Images of the group "Common", by file name under data/images/.
  void StartLoading(const std::vector<std::string>& common_images, const std::string& sprites,
                    const std::string& water = "") {
    Content content;
    content.common_properties = Replace(Replace(loading_properties, "%SPRITES%", sprites), "%WATER%", water);
    content.language_properties =
        "<loading position=\"0;0\" dimensions=\"1024;768\">"
        "<loading-title position=\"10;10\"/>"
        "<loading-progress position=\"10;30\" color=\"255;255;255\"><font id=\"percent\"/></loading-progress>"
        "<loading-progress-indents indent_x=\"4\"/>"
        "<logo path=\"images/logo.png\" position=\"600;600\"/></loading>";
    content.resources = "<Resources id=\"Common\">";
    for (const std::string& name : common_images) {
      content.resources += "<Image id=\"" + name + "\" path=\"data/images/" + name + "\"/>";
    }
    content.resources +=
        "</Resources><Resources id=\"Loading\">" + screens_test::font_resource("percent") + "</Resources>";
    for (const auto& [name, rgb] : std::map<std::string, std::uint32_t>{
             {"red.png", red}, {"green.png", green}, {"blue.png", blue}, {"yellow.png", yellow}}) {
      WriteSolidPng(world.file("data/images/" + name), 10, 10, rgb);
    }
    WriteSolidPng(world.file("data/images/logo.png"), 20, 20, blue);
    StartWith(content);
  }

  void Push(std::function<void()> on_loaded = nullptr) {
    screen = corva::tidewell::gui::create_loading_screen(screens());
    screen->set_on_loaded(std::move(on_loaded));
    screens().push_screen(*screen);
    Tick();
  }

  void ExpectLoadedOnce() {
    int calls = 0;
    Push([&] { ++calls; });
    Play(100);
    EXPECT_EQ(calls, 1);
  }

  // The screen's own drawing (which advances the loading) on a black
  // picture, without the fade-in that covers a screen when it is pushed.
  Kite::MemoryImage& DrawScreen() {
    picture.Create(1024, 768);
    Kite::Graphics g(&picture);
    g.SetColor(Kite::Color(0, 0, 0, 255));
    g.FillRect(0, 0, 1024, 768);
    screen->on_draw(g);
    return picture;
  }

  // The x of the progress strip's centre on row 200, or -1.
  int ProgressX(std::uint32_t rgb) {
    for (int x = 0; x + 9 < 1024; ++x) {
      if (NearRgb(RgbAt(picture, x, 200), rgb) && NearRgb(RgbAt(picture, x + 9, 200), rgb)) return x + 5;
    }
    return -1;
  }

  // The white pixels of a picture (the percentage): their box as left, top,
  // right, bottom (right < left when there are none) and the pixels inside.
  struct Text {
    std::array<int, 4> box;
    std::vector<std::uint32_t> pixels;
  };
  static Text WhiteText(Kite::MemoryImage& image) {
    Text text{WhiteBox(image), {}};
    for (int y = text.box[1]; y <= text.box[3]; ++y) {
      for (int x = text.box[0]; x <= text.box[2]; ++x) text.pixels.push_back(RgbAt(image, x, y));
    }
    return text;
  }
  static std::array<int, 4> WhiteBox(Kite::MemoryImage& image) {
    std::array<int, 4> box{image.GetWidth(), image.GetHeight(), -1, -1};
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        const std::uint32_t rgb = RgbAt(image, x, y);
        if ((rgb >> 16 & 0xFF) < 128 || (rgb >> 8 & 0xFF) < 128 || (rgb & 0xFF) < 128) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
    }
    return box;
  }

  // The percentage text as a text spot of the same font and colour draws it.
  Text PercentageAlone(const std::wstring& text) {
    Kite::MemoryImage alone;
    alone.Create(1024, 768);
    Kite::Graphics g(&alone);
    g.SetColor(Kite::Color(0, 0, 0, 255));
    g.FillRect(0, 0, 1024, 768);
    corva::kite::StringSpot spot;
    spot.set_font(corva::kite::skin()->font("percent"));
    spot.set_color(Kite::Color(255, 255, 255, 255));
    spot.set_text(text);
    spot.set_dimensions(spot.text_dimensions());
    spot.draw(&g);
    return WhiteText(alone);
  }

  static std::string Replace(std::string text, const std::string& key, const std::string& value) {
    return text.replace(text.find(key), key.size(), value);
  }

  std::unique_ptr<LoadingScreen> screen;
  Kite::MemoryImage picture;
};

TEST_F(LoadingScreenTest, OneResourceLoadsPerDrawnFrameAndTheStripTravelsFromStartToFinish) {
  StartLoading({"red.png", "blue.png", "yellow.png"}, "<sprite. path=\"images/green.png\"/>");
  int calls = 0;
  Push([&] {
    ++calls;
    EXPECT_TRUE(screens().pop_queued()) << "the screen has queued its own pop before the handler runs";
  });
  // The group counts as loaded one update after its last resource, and the
  // manager reports it on the update after that: in the fifth drawing, which
  // still draws the whole frame.
  const int expected_x[] = {200, 300, 400, 400, 400};
  for (const int x : expected_x) {
    EXPECT_EQ(calls, 0);
    DrawScreen();
    EXPECT_EQ(ProgressX(green), x);
    EXPECT_TRUE(NearRgb(RgbAt(picture, x, 195), green)) << "the strip stays on the start point's row";
    EXPECT_TRUE(NearRgb(RgbAt(picture, 610, 610), blue)) << "the logo";
  }
  EXPECT_EQ(calls, 1) << "the completion runs in the drawing that finds the group loaded";
  Play(100);
  EXPECT_EQ(calls, 1) << "no second call";
  EXPECT_FALSE(screens().contains(*screen));
}

// A handler that raises inside the drawing is reported from the next tick,
// as a failed resource is.
TEST_F(LoadingScreenTest, AHandlerThatFailsIsReportedFromTheTick) {
  StartLoading({}, "<sprite. path=\"images/green.png\"/>");
  Push([] { throw std::runtime_error("no main menu"); });
  for (int frame = 0; frame < 3; ++frame) EXPECT_NO_THROW(DrawScreen());
  EXPECT_THROW(app->UpdateAfter(20), std::runtime_error);
}

TEST_F(LoadingScreenTest, ThePercentageIsTruncatedAndSitsLeftOfTheStripCentredOnIt) {
  StartLoading({"red.png", "blue.png", "yellow.png"}, "<sprite. path=\"images/green.png\"/>");
  Push();
  for (const wchar_t* text : {L"33%", L"66%", L"100%"}) {
    DrawScreen();
    const Text drawn = WhiteText(picture);
    ASSERT_LE(drawn.box[0], drawn.box[2]) << "no percentage drawn";
    EXPECT_TRUE(drawn.pixels == PercentageAlone(text).pixels) << "the text reads " << std::wstring(text).c_str();
    EXPECT_LT(drawn.box[2], ProgressX(green) - 5 - 4) << "left of the strip, past the indent";
    EXPECT_NEAR((drawn.box[1] + drawn.box[3]) / 2.0, 200.0, 3.0) << "centred on the strip's row";
  }
}

TEST_F(LoadingScreenTest, AnEmptyGroupCompletesWithTheStripAtTheFinish) {
  StartLoading({}, "<sprite. path=\"images/green.png\"/>");
  int calls = 0;
  Push([&] { ++calls; });
  DrawScreen();
  EXPECT_EQ(ProgressX(green), 400);
  Play(40);
  EXPECT_EQ(calls, 1);
}

// The percentage keeps its place beside where the strip would be.
TEST_F(LoadingScreenTest, WithoutASpriteNodeOrWaterThatLoadsTheScreenStillLoadsToTheEnd) {
  StartLoading({"red.png", "blue.png"}, "", "<water><animation. path=\"missing.a3d\" position=\"1;1\"/></water>");
  ExpectLoadedOnce();
}

TEST_F(LoadingScreenTest, AStripThatDoesNotLoadLeavesTheProgressEmptyAndLoadingGoesOn) {
  StartLoading({"red.png", "blue.png"}, "<sprite. path=\"images/missing.png\"/>");
  ExpectLoadedOnce();
}

TEST_F(LoadingScreenTest, AResourceThatFailsIsReportedFromTheTickNotFromTheDrawing) {
  StartLoading({"red.png", "missing.png"}, "<sprite. path=\"images/green.png\"/>");
  Push([] { ADD_FAILURE() << "loading must not complete"; });
  EXPECT_NO_THROW(DrawScreen());
  EXPECT_NO_THROW(DrawScreen());
  try {
    app->UpdateAfter(20);
    ADD_FAILURE() << "the failure was not reported";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("missing.png"), std::string::npos) << error.what();
  }
}

TEST_F(LoadingScreenTest, TheStripIsChosenAtRandomAmongTheNumberedNodesUpToTheFirstGap) {
  // The explicitly numbered node after the series is beyond a gap.
  StartLoading({},
               "<sprite. path=\"images/red.png\"/><sprite. path=\"images/green.png\"/>"
               "<sprite. path=\"images/blue.png\"/><sprite.00005 path=\"images/yellow.png\"/>");
  std::map<std::uint32_t, int> chosen;
  for (int run = 0; run < 60; ++run) {
    screen = corva::tidewell::gui::create_loading_screen(screens());
    screen->calculate();  // shows the strip's first frame
    DrawScreen();
    for (const std::uint32_t rgb : {red, green, blue, yellow}) {
      if (NearRgb(RgbAt(picture, 400, 200), rgb)) ++chosen[rgb];
    }
  }
  EXPECT_EQ(chosen.count(yellow), 0u);
  for (const std::uint32_t rgb : {red, green, blue}) EXPECT_GE(chosen[rgb], 10) << std::hex << rgb;
}

}  // namespace
