#include <gtest/gtest.h>

#include <vector>

#include "platform/direct_draw_screen.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"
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
  // A 2 × 2 picture: each of its pixels covers a quarter of the window; then
  // one pixel covers it all.
  ASSERT_TRUE(Show(2, 2));
  const std::uint32_t a = kColours[0], b = kColours[1], c = kColours[2], d = kColours[3];
  EXPECT_EQ(WindowPixels(), (std::vector<std::uint32_t>{a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}));
  ASSERT_TRUE(Show(1, 1));
  EXPECT_EQ(WindowPixels(), std::vector<std::uint32_t>(16, a));
}

TEST_F(ShowInWindowTest, NothingIsShownWithoutAWindowOrAPicture) {
  const auto fill = [](std::uint32_t*, int) { ADD_FAILURE() << "nothing to fill"; };
  EXPECT_FALSE(show_in_window(nullptr, 4, 4, fill));
  EXPECT_FALSE(show_in_window(window, 0, 4, fill));
}

}  // namespace
}  // namespace shell_test
