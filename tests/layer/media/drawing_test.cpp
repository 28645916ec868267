// The drawing utilities: opacities and colours, clipping, scaling, rotation,
// transformations and quads, and the colour shifts in hue, saturation and
// intensity, on small pictures and golden ones.
#include "corva/kite/utils/drawing.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "corva/kite/utils/hsi.hpp"
#include "corva/math/Matrix4.hpp"
#include "engine/Graphics.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "layer_pictures.hpp"

namespace {

namespace draw = corva::kite;
using layer_media_test::make_filled;
using layer_media_test::make_image;

// Opaque black. drawn_box counts a pixel as drawn only if it differs from this, so a black pixel
// drawn on it goes unseen.
constexpr std::uint32_t ground = 0xFF000000;

// Rows lie one after another from the top with no gap. Nothing checks x and y, so they must be
// inside the image.
std::uint32_t pixel(Kite::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

// Whether every channel is within 1 of the expected one: blending an opaque
// pixel keeps 255/256 of it.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected) {
  // Goes through blue, green, red and alpha in turn. Comparing channel by channel keeps a
  // difference of 1 in red from looking like 65536.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
    if (std::abs(a - e) > 1)
      return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
  }
  return ::testing::AssertionSuccess();
}

// The box of the pixels that differ from the ground: x, y, width, height.
Kite::Rect drawn_box(Kite::MemoryImage& image) {
  // Starts as an inside-out box, so the first differing pixel sets all four sides. If none is
  // found, right is still -1 and the box is empty.
  int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (pixel(image, x, y) != ground) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  // right and bottom are the last pixels drawn, not the ones after them, hence the + 1.
  return right < 0 ? Kite::Rect() : Kite::Rect(left, top, right - left + 1, bottom - top + 1);
}

// 0.5 * 255 is 127.5 and becomes 128, 0.1 * 255 is 25.5 and becomes 26; 1.7 is held at 255 instead
// of overflowing the byte.
TEST(DrawingUtilities, OpacityBecomesARoundedAlphaLimitedToOne) {
  struct Case {
    float opacity;
    int alpha;
  };
  for (const Case& c : {Case{1.7f, 255}, Case{1.0f, 255}, Case{0.5f, 128}, Case{0.1f, 26}})
    EXPECT_EQ(draw::alpha_color(c.opacity), Kite::Color(255, 255, 255, c.alpha)) << c.opacity;

  auto screen = make_filled(4, 4, ground);
  auto white = make_filled(2, 2, 0xFFFFFFFF);
  Kite::Graphics g(screen.get());
  // Six calls that must draw nothing and must not fail: opacity 0, scale 0, a negative opacity, a
  // width of 0, no image and no context. White on black would show any slip.
  draw::draw_image_alpha(white.get(), &g, 0, 0, 0.0f, 0);
  draw::draw_image_alpha_scaled(white.get(), &g, 0, 0, 1.0f, 0.0f, 0);
  draw::draw_image_rotated_alpha(white.get(), &g, 0, 0, -1.0f, 0.5f, 0);
  draw::draw_image_stretched(white.get(), &g, 0, 0, 0, 4);
  draw::draw_image(nullptr, &g, 0, 0);
  draw::draw_image(white.get(), nullptr, 0, 0);
  EXPECT_EQ(drawn_box(*screen).width, 0);
  draw::draw_image_alpha(white.get(), &g, 1, 1, 0.5f, 0);
  EXPECT_TRUE(near(pixel(*screen, 1, 1), 0xFF7F7F7F));
}

TEST(DrawingUtilities, AClippedImageShowsTheMatchingPartOfItsSource) {
  auto screen = make_filled(8, 8, ground);
  // Each pixel's blue channel holds its own position as x * 16 + y, so a pixel on the screen tells
  // which source pixel it came from.
  auto source = make_image(4, 4, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 16 + y); });
  Kite::Graphics g(screen.get());
  g.Translate(1, 0);
  g.ClipRect(0, 2, 8, 8);  // (1, 2) on, with the translation
  draw::draw_image(source.get(), &g, -3, 0);  // -3 + 1 + 0.5 truncates to -1
  // The image starts at column -1, so screen column 1 shows source column 2. Of the 4 by 4 source
  // only columns 2 and 3 and rows 2 and 3 are left inside the clip.
  EXPECT_EQ(drawn_box(*screen), Kite::Rect(1, 2, 2, 2));
  EXPECT_TRUE(near(pixel(*screen, 1, 2), 0xFF000000u | (2 * 16 + 2)));
  EXPECT_TRUE(near(pixel(*screen, 2, 3), 0xFF000000u | (3 * 16 + 3)));
  EXPECT_EQ(g.GetColor(), Kite::Color(0, 0, 0, 255));  // the context keeps its colour
}

TEST(DrawingUtilities, ScalingRoundsTheSizeAndKeepsTheMode) {
  auto screen = make_filled(80, 40, ground);
  auto white = make_filled(101, 50, 0xFFFFFFFF);
  Kite::Graphics g(screen.get());
  draw::draw_image_alpha_scaled(white.get(), &g, 2, 3, 1.0f, 0.5f, 0);
  // 101 * 0.5 is 50.5, rounded up to 51; 50 * 0.5 is exactly 25.
  EXPECT_EQ(drawn_box(*screen), Kite::Rect(2, 3, 51, 25));

  // Scale 1 takes the plain blit, with the mode it is given.
  auto canvas = make_filled(4, 4, 0xFF204060);
  auto patch = make_filled(2, 2, 0xFF101010);
  Kite::Graphics gc(canvas.get());
  // Mode 1 adds the colours: 0x20, 0x40 and 0x60 each gain 0x10. A lost mode would leave the
  // patch's own 0x101010.
  draw::draw_image_colored_scaled(patch.get(), &gc, 1, 1, Kite::Color(255, 255, 255, 255), 1.0f, 1);
  EXPECT_EQ(pixel(*canvas, 1, 1), 0xFF305070u);
}

// A small picture with an edge of each colour, so turns and flips show.
std::unique_ptr<Kite::MemoryImage> arrow() {
  return make_image(12, 8, [](int x, int y) -> std::uint32_t {
    if (y == 0) return 0xFFFF4040;
    if (x == 0) return 0xFF40FF40;
    // A half-transparent square of 4 by 4 in the middle, so the golden picture also covers
    // blending within an image.
    if (x >= 4 && x <= 7 && y >= 2 && y <= 5) return 0x80FFFFFF;
    return 0xFF3060C0;
  });
}

TEST(DrawingUtilities, EveryKindOfDrawOnOnePicture) {
  auto screen = make_filled(96, 64, 0xFF202020);
  auto image = arrow();
  Kite::Graphics g(screen.get());
  Kite::InitRasterTable();  // the application makes the triangle table at start
  // An unlikely colour, so that a draw which sets its own and forgets to put this one back is
  // caught below.
  g.SetColor(Kite::Color(9, 9, 9, 9));
  draw::draw_image(image.get(), &g, 2, 2);
  draw::draw_image_alpha(image.get(), &g, 16, 2, 0.5f, 0);
  draw::draw_image_colored(image.get(), &g, 30, 2, Kite::Color(255, 128, 0, 255), 1);
  draw::draw_image_alpha_scaled(image.get(), &g, 44, 2, 1.0f, 2.0f, 0);
  draw::draw_image_stretched(image.get(), &g, 72, 2, 20, 6);
  draw::draw_image_f(image.get(), &g, 2.5f, 20.5f, Kite::Color(255, 255, 255, 255), 0);
  draw::draw_image_rotated(image.get(), &g, 18, 20, Kite::Color(255, 255, 255, 255), 0.5f, 0);
  draw::draw_image_rotated_alpha_about(image.get(), &g, 34, 20, 0.75f, -0.5f, 0, 0, 0);
  draw::draw_image_scaled_transform(image.get(), &g, 44, 24, 1.5f, 1.0f, Kite::Color(128, 255, 128, 255), 0);
  draw::draw_image_quad(image.get(), &g, {2, 40}, {20, 38}, {24, 60}, {4, 56}, Kite::Color(255, 255, 255, 255), 0);
  draw::draw_image_quad_alpha(image.get(), &g, {30, 40}, {42, 40}, {42, 48}, {30, 48}, 0.5f, 0);
  corva::math::Matrix4 shear = corva::math::Matrix4::identity();
  // Points are multiplied as rows, so m[4] is the share of y added to x and m[12] and m[13] are
  // the shift. The corner (0, 8) lands at (0 + 4 + 60, 8 + 44) = (64, 52).
  shear.m[4] = 0.5f;   // x += y / 2
  shear.m[12] = 60;    // then moved right
  shear.m[13] = 44;    // and down
  draw::DrawImageTransform3F(&g, image.get(), Kite::Rect(0, 0, 12, 8), shear);
  // Colour, mode and colouring must all be as before the draws, since the callers share one
  // context.
  EXPECT_EQ(g.GetColor(), Kite::Color(9, 9, 9, 9));
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_EQ(layer_media_test::compare_with_golden("drawing_utilities", *screen), "");
}

TEST(ColourShift, ConvertsEveryColourWithoutLeavingItsRange) {
  // Black, greys and colours whose cosine rounds past 1 must neither divide
  // by zero nor leave the arc cosine's range.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        double h, s, i, r2, g2, b2;
        draw::rgb_to_hsi(r, g, b, h, s, i);
        // A hue or saturation that is not a number fails here too, as every comparison with it is
        // false.
        ASSERT_TRUE(h >= 0 && h <= 1 && s >= 0 && s <= 1) << r << " " << g << " " << b;
        draw::hsi_to_rgb(h, s, i, r2, g2, b2);
        ASSERT_NEAR(r2, r, 0.01);
        ASSERT_NEAR(g2, g, 0.01);
        ASSERT_NEAR(b2, b, 0.01);
      }
  double h, s, i;
  // Green and blue a hair apart carry the cosine to ±1.0000000000000002.
  draw::rgb_to_hsi(0.9630296654357925, 0.11385268297242179, 0.11385268122827202, h, s, i);
  // Hue is a fraction of a full turn, with red at 0, cyan at 0.5 and blue at 2/3.
  EXPECT_NEAR(h, 0.0, 1e-6);
  draw::rgb_to_hsi(0.07154211718260639, 0.8172656041066539, 0.8172656087914475, h, s, i);
  EXPECT_NEAR(h, 0.5, 1e-6);
  draw::rgb_to_hsi(255, 0, 0, h, s, i);
  EXPECT_NEAR(h, 0.0, 1e-6);
  draw::rgb_to_hsi(0, 0, 255, h, s, i);
  EXPECT_NEAR(h, 2.0 / 3, 1e-6);
  // Saturation is full because the smallest channel is 0; intensity is the mean of the channels,
  // 255 / 3 = 85.
  EXPECT_NEAR(s, 1.0, 1e-12);
  EXPECT_NEAR(i, 85.0, 1e-12);
}

TEST(ColourShift, ShiftsHueSaturationAndIntensityAndKeepsAlpha) {
  double r, g, b;
  draw::hsi_to_rgb(0.9, 0.6, 120, r, g, b);
  // The casts cut the fractions off, so the stored colour is slightly off 0.9 and 0.6; hence the
  // tolerance of 0.01 below.
  const std::uint32_t magenta = 0x80000000u | static_cast<std::uint32_t>(r) << 16 |
                                static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
  // A half-transparent colour, a black that has no hue to shift, and a fully transparent pixel
  // whose hidden colour must survive.
  auto source = make_image(3, 1, [magenta](int x, int) {
    return x == 0 ? magenta : x == 1 ? 0x7F000000u : 0x00123456u;
  });
  const auto shifted = draw::shift_hsi(source.get(), 0.3, 0, 0);
  const std::uint32_t moved = pixel(*shifted, 0, 0);
  double h, s, i;
  draw::rgb_to_hsi(moved >> 16 & 0xFF, moved >> 8 & 0xFF, moved & 0xFF, h, s, i);
  EXPECT_NEAR(h, 0.2, 0.01);  // 0.9 + 0.3 wraps to 0.2
  EXPECT_NEAR(s, 0.6, 0.01);
  EXPECT_EQ(moved >> 24, 0x80u);
  EXPECT_EQ(pixel(*shifted, 1, 0), 0x7F000000u);  // black stays black
  EXPECT_EQ(pixel(*shifted, 2, 0), 0x00123456u);  // transparent: copied as it is

  const auto pale = draw::shift_hsi(source.get(), 0, -2, 500);
  // 0.6 - 2 and 120 + 500 are held at the ends of their ranges instead of wrapping as the hue
  // does; without saturation all three channels equal the intensity.
  EXPECT_EQ(pixel(*pale, 0, 0), 0x80FFFFFFu);  // saturation 0, intensity 255
  EXPECT_EQ(draw::shift_hsi(nullptr, 0, 0, 0), nullptr);
}

TEST(ColourShift, ARainbowShiftedThreeWays) {
  auto rainbow = make_image(48, 16, [](int x, int y) {
    double r, g, b;
    draw::hsi_to_rgb(x / 48.0, 1.0 - y / 16.0, 110, r, g, b);
    // Strong colours leave the byte range: a pure red of intensity 110 needs 330. Without the
    // limit the extra bits would spill into the neighbouring channel.
    const auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
  });
  auto screen = make_filled(48, 64, ground);
  Kite::Graphics g(screen.get());
  draw::draw_image(rainbow.get(), &g, 0, 0);
  // The shifted image is a temporary that lives to the end of the statement, so it is still there
  // while it is drawn.
  draw::draw_image(draw::shift_hsi(rainbow.get(), 0.5, 0, 0).get(), &g, 0, 16);
  draw::draw_image(draw::shift_hsi(rainbow.get(), 0, -0.5, 0).get(), &g, 0, 32);
  // Takes hue and saturation past their ends: the leftmost columns have a hue below 0.1 and wrap
  // round, and the top rows are already near full saturation.
  draw::draw_image(draw::shift_hsi(rainbow.get(), -0.1, 0.2, -60).get(), &g, 0, 48);
  EXPECT_EQ(layer_media_test::compare_with_golden("colour_shifts", *screen), "");
}

}  // namespace
