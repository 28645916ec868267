#include <gtest/gtest.h>

#include <vector>

#include "platform/direct_draw_screen.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"
#include "support/ThinColumns.hpp"
#include "support/WindowPixels.hpp"

namespace shell_test {
namespace {

using namespace platform;

constexpr std::uint32_t kColours[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};

// A framed 4 × 4 window on SDL's dummy driver, whose only renderer would draw
// in memory, and what its own surface holds.
class ShowInWindowTest : public ShellTest {
 protected:
  ShowInWindowTest() {
    EXPECT_TRUE(start_windowing());
    register_window_class("ShowInWindowTest", 0, Ignore);
    window = create_window(0, "ShowInWindowTest", L"Show", WS_CAPTION, 0, 0, 4, 4);
  }
  ~ShowInWindowTest() override { destroy_window(window); }

  // Shows a width × height picture, its pixels kColours in turn, row after row.
  bool Show(int width, int height) {
    return show_in_window(window, width, height, [width, height](std::uint32_t* argb, int pitch) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) argb[y * (pitch / 4) + x] = kColours[(y * width + x) % 4];
    });
  }

  std::vector<std::uint32_t> WindowPixels() const { return test_support::WindowPixels(window); }

  WindowHandle window = nullptr;
};

TEST_F(ShowInWindowTest, APictureOfTheWindowsSizeIsWhatTheWindowHolds) {
  ASSERT_TRUE(Show(4, 4));
  std::vector<std::uint32_t> expected;
  for (int i = 0; i < 16; ++i) expected.push_back(kColours[i % 4]);
  EXPECT_EQ(WindowPixels(), expected);
  // The next frame replaces it whole.
  ASSERT_TRUE(show_in_window(window, 4, 4, [](std::uint32_t* argb, int pitch) {
    for (int y = 0; y < 4; ++y) std::fill_n(argb + y * (pitch / 4), 4, 0xFF000000u);
  }));
  EXPECT_EQ(WindowPixels(), std::vector<std::uint32_t>(16, 0xFF000000u));
}

TEST_F(ShowInWindowTest, APictureOfAnotherSizeIsStretchedOverTheWholeWindow) {
  // A 2 × 2 picture: each of its pixels shows in its own corner of the window, the pixels between mixed
  // from their neighbours; then one pixel covers it all.
  ASSERT_TRUE(Show(2, 2));
  const std::vector<std::uint32_t> shown = WindowPixels();
  ASSERT_EQ(shown.size(), 16u);
  EXPECT_EQ(shown[0], kColours[0]);
  EXPECT_EQ(shown[3], kColours[1]);
  EXPECT_EQ(shown[12], kColours[2]);
  EXPECT_EQ(shown[15], kColours[3]);
  EXPECT_GT(shown[1] & 0xFF, kColours[0] & 0xFF);
  EXPECT_LT(shown[1] & 0xFF, kColours[1] & 0xFF);
  ASSERT_TRUE(Show(1, 1));
  EXPECT_EQ(WindowPixels(), std::vector<std::uint32_t>(16, kColours[0]));
}

// A framed window fitted into a desktop smaller than the game shows the picture shrunk, 800 of every 1024
// pixels: its columns a pixel wide come out grey, each pixel mixing those it covers, so that thin letters
// keep their weight; none is dropped or doubled, as copying the nearest pixel would (an "i" turned bold).
TEST_F(ShowInWindowTest, AShrunkPictureIsFilteredSoThatThinLinesKeepTheirWeight) {
  constexpr int kPictureWidth = 128;
  constexpr int kShownWidth = kPictureWidth * 800 / 1024;
  ASSERT_TRUE(move_window(window, 0, 0, kShownWidth, 2));
  ASSERT_TRUE(show_in_window(window, kPictureWidth, 2, [](std::uint32_t* argb, int pitch) {
    test_support::FillThinColumns(argb, pitch, kPictureWidth, 2);
  }));
  const std::vector<std::uint32_t> shown = WindowPixels();
  ASSERT_EQ(shown.size(), 2u * kShownWidth);
  const test_support::ShrunkColumns seen =
      test_support::ReadShrunkColumns(std::vector<std::uint32_t>(shown.begin(), shown.begin() + kShownWidth));
  EXPECT_GE(seen.greys * 10, seen.pixels * 6) << seen.greys << " grey of " << seen.pixels;
  EXPECT_NEAR(seen.mean, 127.5, 32);
}

// A full screen of a size SDL's dummy display (1024 × 768, its only mode) does not have: the picture
// in the middle of the desktop, black around it.
class FullScreenShowTest : public ShowInWindowTest {
 protected:
  static constexpr std::uint32_t kBlack = 0xFF000000u;
  static constexpr int kDesktopWidth = 1024;

  void OpenFullScreen(int width, int height) {
    destroy_window(window);
    window = create_window(WS_EX_TOPMOST, "ShowInWindowTest", L"Full", WS_POPUP | WS_VISIBLE, 0, 0, width, height);
    ASSERT_NE(window, nullptr);
  }

  // The desktop's pixel (x, y).
  std::uint32_t At(const std::vector<std::uint32_t>& desktop, int x, int y) const {
    return desktop[static_cast<std::size_t>(y) * kDesktopWidth + x];
  }
};

TEST_F(FullScreenShowTest, APictureSmallerThanTheDesktopIsWrittenInItsMiddleAndChangesLandThere) {
  OpenFullScreen(8, 6);
  ASSERT_TRUE(Show(8, 6));
  // The picture's top-left corner lies at ((1024 - 8) / 2, (768 - 6) / 2).
  std::vector<std::uint32_t> expected(1024 * 768, kBlack);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) expected[static_cast<std::size_t>(381 + y) * 1024 + 508 + x] = kColours[(y * 8 + x) % 4];
  ASSERT_EQ(WindowPixels(), expected);

  const std::vector<ScreenRect> changed{{2, 1, 5, 3}};
  ASSERT_TRUE(show_changes_in_window(window, 8, 6, changed, [](const ScreenRect& rect, std::uint32_t* argb, int pitch) {
    for (int y = 0; y < rect.bottom - rect.top; ++y) std::fill_n(argb + y * (pitch / 4), rect.right - rect.left, 0xFFFFFFFFu);
  }));
  for (int y = 1; y < 3; ++y)
    for (int x = 2; x < 5; ++x) expected[static_cast<std::size_t>(381 + y) * 1024 + 508 + x] = 0xFFFFFFFFu;
  EXPECT_EQ(WindowPixels(), expected);
  EXPECT_TRUE(show_again_in_window(window, 8, 6));
}

TEST_F(FullScreenShowTest, APictureLargerThanTheDesktopIsShrunkWithItsProportionsKept) {
  // 2048 × 768 in squares of 2 × 2 pixels shows as 1024 × 384 from row 192, a square to a pixel.
  OpenFullScreen(2048, 768);
  ASSERT_TRUE(show_in_window(window, 2048, 768, [](std::uint32_t* argb, int pitch) {
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 2048; ++x) argb[y * (pitch / 4) + x] = kColours[(x / 2 + y / 2) % 4];
  }));
  const std::vector<std::uint32_t> desktop = WindowPixels();
  ASSERT_EQ(desktop.size(), 1024u * 768u);
  for (const int x : {0, 1, 511, 1023}) {
    EXPECT_EQ(At(desktop, x, 191), kBlack) << x;
    EXPECT_EQ(At(desktop, x, 576), kBlack) << x;
    for (const int y : {0, 1, 383}) EXPECT_EQ(At(desktop, x, 192 + y), kColours[(x + y) % 4]) << x << "," << y;
  }
}

TEST_F(ShowInWindowTest, NothingIsShownWithoutAWindowOrAPicture) {
  const auto fill = [](std::uint32_t*, int) { ADD_FAILURE() << "nothing to fill"; };
  EXPECT_FALSE(show_in_window(nullptr, 4, 4, fill));
  EXPECT_FALSE(show_in_window(window, 0, 4, fill));
}

}  // namespace
}  // namespace shell_test
