/*
 * Checks the application's diagnostic output: numbered screenshots, the HTML image dump, the video
 * statistics box, the statistics panel, and the suspension of the loop when idle. The fixture
 * starts a whole application in its constructor, so each test begins with a running program and
 * the path of its user data folder. A test then drives the application and reads the outcome back
 * from files under that folder, from recorded boxes and panel lines, or from the application's own
 * fields. Time is moved by hand or passed in as tick values, which keeps the frame rate and idle
 * limits exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/path_utilities.hpp"
#include "platform/desktop.hpp"
#include "shell/shell_test_support.hpp"
#include "support/GoldenPicture.hpp"

namespace shell_test {
namespace {

class DiagnosticsTest : public ShellTest {
 protected:
  DiagnosticsTest() {
    app.companyName = "Corvalen";
    app.productName = "Diagnostics";
    app.Init();
    // The folder as the disk spells it: the engine joins its parts with "\".
    user = Kite::UserDataFolder();
    std::replace(user.begin(), user.end(), '\\', '/');
  }
  // The folder is process-wide, so it is reset after each test. This body runs before the members
  // are destroyed, so app is torn down after the reset.
  ~DiagnosticsTest() override { Kite::SetUserDataFolder(""); }

  // Width and height from a PNG file's header.
  static std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = test_support::read_file(path);
    // The size fields end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. The length test comes first because number() reads up to
    // byte 23. A missing, short or foreign file gives {0, 0}, which no expected size matches.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto number = [&](std::size_t at) {
      int value = 0;
      // PNG numbers are big-endian: 00 00 02 80 gives 2 * 256 + 128 = 640. Without the cast a
      // signed char would turn 0x80 into -128 and the result into 384.
      for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
      return value;
    };
    return {number(16), number(20)};
  }

  TestApp app;
  std::string user;
};

// The next number follows the highest one in use, not the first gap: with 1 and 7 present the new
// file is 8, although 2 is free. The files hold only "x", so their names alone decide, and
// photo.png has no influence.
TEST_F(DiagnosticsTest, AScreenshotTakesTheNextFreeNumber) {
  for (const char* name : {"image1.png", "image7.png", "photo.png"})
    test_support::write_file(user + "_screenshots/" + name, "x");
  app.TakeScreenshot();
  EXPECT_EQ(PngSize(user + "_screenshots/image8.png"), std::make_pair(640, 480));
}

TEST_F(DiagnosticsTest, AScreenshotIsTheScreenSurface) {
  Kite::Graphics g(app.display().GetScreenImage());
  g.SetColor(Kite::Color(0x11, 0x22, 0x33));
  g.FillRect(0, 0, 640, 480);
  app.TakeScreenshot();
  const std::optional<test_support::RgbaPicture> shot = test_support::ReadPng(user + "_screenshots/image1.png");
  // The assertions come before the pixel access because an empty optional or a picture of another
  // size would make the reads below meaningless.
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 640);
  // A 32-bit surface fill scales each channel by 255/256: 0x11 becomes 0x10.
  EXPECT_EQ(std::vector<std::uint8_t>(shot->rgba.begin(), shot->rgba.begin() + 4),
            (std::vector<std::uint8_t>{0x10, 0x21, 0x32, 0xFF}));
}

// Cleanup takes the display's surfaces away first, so the picture cannot be copied from the
// screen. Only its size is checked, not what the widgets drew.
TEST_F(DiagnosticsTest, WithoutAScreenSurfaceTheWidgetsDrawTheScreenshot) {
  app.display().Cleanup();
  app.TakeScreenshot();
  EXPECT_EQ(PngSize(user + "_screenshots/image1.png"), std::make_pair(640, 480));
}

// The total adds up as 640 * 480 * 4 = 1,228,800 for the screen, 40,000 and 7,048 for the two
// images made here, and 2 * 64 * 64 * 4 = 32,768 for the cursor areas. Any further image alive
// during the dump would change it.
TEST_F(DiagnosticsTest, TheImageDumpListsImagesLargestFirstWithTheirMemory) {
  Kite::MemoryImage alphaImage;
  alphaImage.Create(100, 50);
  alphaImage.GetNativeAlpha(nullptr);  // 20000 bits and 20000 alpha
  Kite::MemoryImage palettised;
  palettised.Create(100, 50);
  ASSERT_TRUE(palettised.MakePalettised());
  // A palettised image needs one byte per pixel, 100 * 50 = 5000, and 256 palette entries of 4
  // bytes. Its alpha data is kept per palette entry, not per pixel, hence 1024 instead of 20000.
  palettised.GetNativeAlpha(nullptr);  // 5000 + 1024 palette, 1024 alpha
  palettised.mFilePath = "art/palette.gif";
  app.DumpImages();

  const std::string html = test_support::read_file(user + "_dump/imagelist.html");
  // With the display's screen image (640 x 480) and cursor areas (64 x 64) on their surfaces.
  EXPECT_NE(html.find("Total Image Allocation: 1,308,616 bytes<BR>"), std::string::npos);
  EXPECT_NE(html.find("640 x 480<BR>1,228,800 bytes"), std::string::npos);
  // Both images measure 100 x 50, so the byte count is what tells their entries apart.
  const std::size_t largest = html.find("100 x 50<BR>40,000 bytes");
  const std::size_t smaller = html.find("100 x 50<BR>7,048 bytes");
  // npos is the largest size_t, so a missing smaller entry would satisfy the comparison below if
  // it were not ruled out here.
  ASSERT_NE(largest, std::string::npos);
  ASSERT_NE(smaller, std::string::npos);
  EXPECT_LT(largest, smaller);
  EXPECT_NE(html.find("<TD>Palletized<BR>6,024</TD>"), std::string::npos);
  EXPECT_NE(html.find("<TD>NativeAlpha<BR>1,024</TD>"), std::string::npos);
  EXPECT_NE(html.find("<TD>art/palette.gif</TD>"), std::string::npos);
  EXPECT_NE(html.find("</TABLE></CENTER></BODY></HTML>"), std::string::npos);
  // The file numbers follow the order of the list: the screen is 0000 and the 40,000-byte image
  // 0001, ahead of the 16,384-byte cursor areas.
  EXPECT_EQ(PngSize(user + "_dump/img0000.png"), std::make_pair(640, 480));
  EXPECT_EQ(PngSize(user + "_dump/img0001.png"), std::make_pair(100, 50));
  EXPECT_TRUE(std::filesystem::exists(user + "_dump/thumb0001.jpg"));
}

// A plain file already has the folder's name, so the folder cannot be created. The dump has to
// return without touching that file.
TEST_F(DiagnosticsTest, ADumpFolderThatCannotBeMadeEndsTheDump) {
  test_support::write_file(user + "_dump", "a file in the way");
  app.DumpImages();
  EXPECT_EQ(test_support::read_file(user + "_dump"), "a file in the way");
}

TEST_F(DiagnosticsTest, VideoStatsCountImagesSoundsAndTextures) {
  // Declared before the image that points to it, so the grid is destroyed after the image.
  Kite::ImageTextureGrid grid;
  grid.mTextureMemory = 4096;
  grid.mFormat = 4;  // R5G6B5
  Kite::MemoryImage texture;
  texture.mTextureData = &grid;
  // Boxes shown earlier are dropped, so that the count below covers the statistics box alone.
  boxes.clear();
  app.ShowVideoStats();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string& box = boxes[0];
  // rfind with position 0 can match only at the start, so this tests the beginning of the text.
  EXPECT_EQ(box.rfind("Video Stats: 3D-Mode is Off (3D is Recommended on this system)\r\n", 0), 0u);
  EXPECT_NE(box.find("Num Sounds: 3\r\n"), std::string::npos);
  EXPECT_NE(box.find("Texture Memory: 4 KB\r\n"), std::string::npos);
  EXPECT_NE(box.find("R5G6B5: 1 - 4 KB\r\n"), std::string::npos);
}

TEST_F(DiagnosticsTest, TheStatisticsPanelShowsTheRateOnceASecond) {
  // 61 frames in 1004 ms are 60.76 a second, which is rounded to 61 and not cut to 60.
  EXPECT_EQ(Kite::StatsOverlay::FrameRate(61, 1004), 61);
  app.statsOverlayOn = true;
  app.Overlay().Prepare();
  ASSERT_EQ(app.panelText.size(), 9u);
  EXPECT_EQ(app.panelText[0], "FPS: 0");  // a restart shows 0
  EXPECT_EQ(app.panelText[5], "c(a, p, f): 32, 2, 30");
  EXPECT_EQ(app.panelText[6], "snds: 3/ 512");
  // Prepare runs 62 times in all, and 61 of these calls count towards the interval that ends at
  // 1004 ms.
  for (int frame = 0; frame < 60; ++frame) app.Overlay().Prepare();
  clock.advance_ms(1004);
  app.Overlay().Prepare();
  EXPECT_EQ(app.panelText[0], "FPS: 61");
}

// The application's own panel: opaque black with white text, 10 pixels in
// from the bottom-right corner of the 640 × 480 screen, the scene around it
// untouched.
TEST_F(DiagnosticsTest, TheStatisticsPanelIsDrawnIntoTheScreen) {
  app.realPanels = true;
  Kite::Graphics g(app.display().GetScreenImage());
  g.SetColor(Kite::Color(0x40, 0x80, 0xC0));
  g.FillRect(0, 0, 640, 480);
  app.statsOverlayOn = true;
  app.Overlay().Prepare();
  app.Overlay().Show();
  app.TakeScreenshot();
  const std::optional<test_support::RgbaPicture> shot = test_support::ReadPng(user + "_screenshots/image1.png");
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 640);
  const auto pixel = [&shot](int x, int y) {
    // Four bytes a pixel, rows of 640: pixel (1, 2) starts at (2 * 640 + 1) * 4 = 5124. The alpha
    // byte is left out of the result.
    const std::size_t at = (static_cast<std::size_t>(y) * 640 + x) * 4;
    return std::vector<std::uint8_t>(shot->rgba.begin() + at, shot->rgba.begin() + at + 3);
  };
  const std::vector<std::uint8_t> black{0, 0, 0};
  // The scene colour is sampled far from the panel because the surface fill alters the channel
  // values slightly. It must differ from black, or the edge checks would prove nothing.
  const std::vector<std::uint8_t> scene = pixel(0, 0);
  ASSERT_NE(scene, black);
  // The panel is 150 pixels wide and covers columns 480 to 629, with its last row at 469.
  const int left = 640 - 10 - 150, right = 640 - 10 - 1, bottom = 480 - 10 - 1;
  EXPECT_EQ(pixel(right, bottom), black);
  EXPECT_EQ(pixel(left, bottom), black);
  EXPECT_EQ(pixel(right + 1, bottom), scene);
  EXPECT_EQ(pixel(right, bottom + 1), scene);
  EXPECT_EQ(pixel(left - 1, bottom), scene);
  // The left column is margin: black from the bottom up to the panel's top.
  int top = bottom;
  while (top > 0 && pixel(left, top - 1) == black) --top;
  EXPECT_GT(bottom + 1 - top, 8 + 32) << "nine lines of text and the margin";
  EXPECT_EQ(pixel(left, top - 1), scene);
  int white = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const std::vector<std::uint8_t> p = pixel(x, y);
      // A pixel counts as white from 0xE0 upwards in all three channels, so a slightly scaled or
      // softened white is still counted.
      white += p[0] >= 0xE0 && p[1] >= 0xE0 && p[2] >= 0xE0;
    }
  EXPECT_GT(white, 100) << "the text is written in white";
}

// The 60 is in seconds: the test below expects the suspension just after 58,000 ms, two seconds
// before the saver would start.
platform::ScreenSaverState OneMinuteSaver() { return {true, 60, false}; }

TEST_F(DiagnosticsTest, IdlingAsLongAsTheScreenSaverWaitsSuspendsTheLoop) {
  platform::set_screen_saver_query(OneMinuteSaver);
  const std::uint32_t start = platform::clock().tick_count();
  app.lastInputTick = start;
  // Exactly 58,000 ms without input is not enough; one millisecond more suspends the loop.
  app.CheckIdle(start + 58000);
  EXPECT_FALSE(app.idleSuspended);
  app.CheckIdle(start + 58001);
  EXPECT_TRUE(app.idleSuspended);
  EXPECT_FALSE(app.DoUpdateFrames());
  const int dirty = app.widgets().dirtyFlags;
  // At the next check only 1000 ms have passed since this input, so the loop resumes. The larger
  // dirtyFlags shows that the widgets were marked again on the way.
  app.lastInputTick = start + 60000;  // a key
  app.CheckIdle(start + 61000);
  EXPECT_FALSE(app.idleSuspended);
  EXPECT_GT(app.widgets().dirtyFlags, dirty);
}

}  // namespace
}  // namespace shell_test
