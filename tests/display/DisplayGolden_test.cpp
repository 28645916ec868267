// Every drawing operation and mode of the in-memory images, drawn over small
// canvases, must match its golden picture, tests/display/golden/<scene>.png.
//
// After an intended change, regenerate the pictures, look at them enlarged and
// review the diff:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R DisplayGolden
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "display_test_support.hpp"
#include "engine/Transform.hpp"

namespace {

using namespace Kite;
using display_test::Argb;
using display_test::MakeImage;

// Every canvas has this side length, so coordinates beyond 32 in a scene are there to test
// clipping.
constexpr int kSize = 32;

// A checker whose lowest rows have alpha 0 and 128; opaque canvases are wholly
// opaque and forced so (the run-length path and the 888 rasteriser format).
std::unique_ptr<MemoryImage> Canvas(bool opaque) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Squares of 4 × 4 pixels: x = 0 to 3 in the top row is dark (0 + 0 is even), x = 4 to 7 is
      // light (1 + 0 is odd).
      const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
      // Rows 24 to 31 of a canvas that is not opaque hold the translucent part. Its dark squares
      // get alpha 0 but keep their colour bits, so a draw that wrongly mixes in the colour of an
      // invisible pixel shows up in the picture.
      const std::uint32_t alpha = opaque || y < 24 ? 255 : (dark ? 0 : 128);
      pixels.push_back(alpha << 24 | (dark ? 0x1E283C : 0xDCD2BE));
    }
  auto canvas = MakeImage(kSize, kSize, pixels);
  if (opaque) canvas->SetAlphaFlags(false, false);
  return canvas;
}

// A 12 × 12 sprite: colour ramps, a soft round edge, transparent corners.
std::unique_ptr<MemoryImage> Sprite() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // 5.5 is the middle of twelve pixels numbered 0 to 11. Alpha starts near 250 just past
      // distance 4 and falls to 0 at 6.5; a corner lies about 7.8 away and is fully transparent.
      const double distance = std::hypot(x - 5.5, y - 5.5);
      const std::uint32_t alpha = distance < 4 ? 255 : distance < 6.5 ? static_cast<std::uint32_t>((6.5 - distance) * 100) : 0;
      // The ramps stay within a byte: at x = y = 11 red and green reach 240, and blue is 230 - 330
      // / 2 = 65.
      pixels.push_back(Argb(alpha, 20 * x + 20, 20 * y + 20, 230 - 15 * (x + y) / 2));
    }
  return MakeImage(12, 12, pixels);
}

// A 5 × 7 glyph: a block with a hole.
std::unique_ptr<MemoryImage> Glyph() {
  std::vector<std::uint32_t> pixels(35, 0xFFFFFFFF);
  // Column 2 of rows 2, 3 and 4, which makes the hole one pixel wide and three high.
  pixels[2 * 5 + 2] = pixels[3 * 5 + 2] = pixels[4 * 5 + 2] = 0;
  return MakeImage(5, 7, pixels);
}

// One picture: the name selects the golden file and appears in failure messages, opaque selects
// the kind of canvas, and draw does the work on a canvas and sprite made just for it.
struct Scene {
  const char* name;
  bool opaque;
  std::function<void(MemoryImage& canvas, MemoryImage& sprite)> draw;
};

const Color kTint(255, 160, 60, 200);
const Color kGrey(150, 150, 150, 220);

// The scenes run only after this function has returned, so the lambdas capture whole and all by
// value; references would dangle.
std::vector<Scene> Scenes() {
  const Rect whole(0, 0, 12, 12);
  const Rect all(0, 0, kSize, kSize);
  return {
      {"FillRect", false, [](MemoryImage& c, MemoryImage&) { c.FillRect(Rect(3, 3, 20, 10), Color(200, 60, 20), 0); }},
      {"FillRectTranslucent", false,
       [](MemoryImage& c, MemoryImage&) { c.FillRect(Rect(4, 4, 24, 26), Color(20, 200, 60, 100), 1); }},
      {"EraseRect", false, [](MemoryImage& c, MemoryImage&) { c.EraseRect(Rect(6, 20, 20, 8)); }},
      {"DrawRect", false,
       [](MemoryImage& c, MemoryImage&) { c.DrawRect(Rect(2, 2, 27, 27), Color(255, 255, 0, 140), 0); }},
      {"Lines", false,
       [](MemoryImage& c, MemoryImage&) {
         // The four lines differ in direction: shallow, steep and upward, right to left with a
         // translucent colour, and exactly vertical.
         c.DrawLine(1, 1, 30, 9, Color::White, 0);
         c.DrawLine(2.5, 30, 9.5, 3, Color(255, 40, 40), 0);
         c.DrawLine(30, 29, 4, 20, Color(40, 255, 40, 130), 0);
         c.DrawLine(16, 2, 16, 29, Color(40, 40, 255), 0);
       }},
      {"LinesAdditive", false,
       [](MemoryImage& c, MemoryImage&) {
         // The same end points as the first three of Lines, now with draw mode 1, so the two
         // pictures can be compared line by line.
         c.DrawLine(1, 1, 30, 9, Color(200, 100, 0), 1);
         c.DrawLine(2.5, 30, 9.5, 3, Color(0, 200, 255, 128), 1);
         c.DrawLine(30, 29, 4, 20, Color(255, 255, 255, 200), 1);
       }},
      {"LinesSmooth", false,
       [](MemoryImage& c, MemoryImage&) {
         c.DrawLineSmooth(1.5, 1.25, 30, 9, Color::White, 0);
         c.DrawLineSmooth(2.5, 30, 9.5, 3.5, Color(255, 40, 40), 0);
         c.DrawLineSmooth(30.25, 28.5, 4, 20.75, Color(40, 255, 40, 130), 0);
       }},
      {"FillSpansCoverage", false,
       [](MemoryImage& c, MemoryImage&) {
         // One byte for each cell of a 24 × 20 grid. The cast wraps: x = 23, y = 1 gives 253 + 3 =
         // 256 and becomes 0, which puts abrupt steps beside the smooth ramp.
         std::vector<std::uint8_t> coverage;
         for (int y = 0; y < 20; ++y)
           for (int x = 0; x < 24; ++x) coverage.push_back(static_cast<std::uint8_t>(x * 11 + y * 3));
         std::vector<Span> spans;
         // Rows 4 to 23 are the twenty rows of the grid, which is placed at (4, 4). The remainder
         // of y by 5 makes the edges ragged, so a mix-up between span and grid positions becomes
         // visible.
         for (int y = 4; y < 24; ++y) spans.push_back({y, 4 + (y % 5), 24 - (y % 5)});
         c.FillSpansCoverage(spans.data(), static_cast<int>(spans.size()), Color(255, 220, 0, 230), 0, coverage.data(),
                             4, 4, 24, 20);
       }},
      {"BltRuns", true, [=](MemoryImage& c, MemoryImage& s) { c.Blt(&s, 3, 4, whole, Color::White, 0); }},
      {"BltPerPixel", false, [=](MemoryImage& c, MemoryImage& s) { c.Blt(&s, 10, 16, whole, Color::White, 0); }},
      {"BltTinted", false,
       [=](MemoryImage& c, MemoryImage& s) {
         c.Blt(&s, 2, 3, whole, kTint, 0);
         c.Blt(&s, 17, 18, whole, kGrey, 0);
       }},
      {"BltMirror", true,
       [=](MemoryImage& c, MemoryImage& s) {
         // At x = -4 four columns fall off the left edge, so clipping has to agree with the
         // reversed reading of the source.
         c.BltMirror(&s, -4, 2, whole, Color::White, 0);
         // The source rectangle leaves out the sprite's first two columns, so mirroring must
         // happen within the rectangle, not within the whole sprite.
         c.BltMirror(&s, 14, 14, Rect(2, 0, 10, 12), kTint, 0);
       }},
      {"BltAdditive", false,
       [=](MemoryImage& c, MemoryImage& s) {
         c.Blt(&s, 2, 2, whole, Color::White, 1);
         c.Blt(&s, 18, 4, whole, kTint, 1);
         c.BltMirror(&s, 8, 18, whole, kGrey, 1);
       }},
      {"BltAdditiveOpaqueSource", false,
       [=](MemoryImage& c, MemoryImage&) {
         auto keyed = MakeImage(6, 6, std::vector<std::uint32_t>(36, 0xFF405060));
         // Pixel 14 is row 2, column 2 of the 6 × 6 source. It has alpha 0 but full red beneath,
         // surrounded by opaque pixels, to show how adding treats the colour of an invisible
         // pixel.
         keyed->GetBits()[14] = 0x00FF0000;
         // The write above went directly into the pixel memory, so the image has to be told before
         // it is drawn.
         keyed->NoteBitsChanged();
         c.Blt(keyed.get(), 3, 3, Rect(0, 0, 6, 6), Color::White, 1);
         c.Blt(keyed.get(), 20, 20, Rect(0, 0, 6, 6), kTint, 1);
       }},
      {"BltF", false,
       [=](MemoryImage& c, MemoryImage& s) {
         c.BltF(&s, 4.5f, 3.25f, whole, all, Color::White, 0);
         // 17.75 + 12 reaches 29.75, so the clip at 26 cuts through a sprite that also lies
         // between whole pixels.
         c.BltF(&s, 17.75f, 15.5f, whole, Rect(0, 0, 26, 26), kTint, 0);
       }},
      {"BltRotated", false,
       [=](MemoryImage& c, MemoryImage& s) {
         c.BltRotated(&s, 3, 4, whole, all, Color::White, 0, 0.6, 6, 6);
         // Turned the other way about (4, 7), a point off the sprite's middle, so that a wrong
         // pivot moves the picture.
         c.BltRotated(&s, 17, 17, whole, Rect(0, 0, 30, 28), kTint, 0, -2.2, 4, 7);
       }},
      {"BltRotatedAdditive", true,
       [=](MemoryImage& c, MemoryImage& s) {
         c.BltRotated(&s, 3, 4, whole, all, Color::White, 1, 0.6, 6, 6);
         // A half turn lands on the pixel grid except for rounding in sine and cosine, which makes
         // the edge pixels sensitive to how positions are rounded.
         c.BltRotated(&s, 17, 17, whole, all, kTint, 1, std::numbers::pi, 6, 6);
       }},
      {"StretchFast", false,
       [=](MemoryImage& c, MemoryImage& s) {
         c.StretchBlt(&s, Rect(1, 2, 20, 15), whole, all, Color::White, 0, true);
         c.StretchBlt(&s, Rect(20, 18, 9, 13), Rect(2, 2, 8, 8), all, Color::White, 1, true);
       }},
      {"StretchFiltered", false,
       [=](MemoryImage& c, MemoryImage& s) {
         // An enlargement that would run to x = 23 but is clipped at 20. The second call shrinks
         // 12 pixels to 7 by 9.
         c.StretchBlt(&s, Rect(1, 2, 22, 17), whole, Rect(0, 0, 20, 32), Color::White, 0, false);
         c.StretchBlt(&s, Rect(22, 20, 7, 9), whole, all, Color::White, 0, false);
       }},
      {"StretchFilteredReplace", false,
       [=](MemoryImage& c, MemoryImage& s) {
         // No other scene uses mode 3. The source rectangle starts and ends one pixel inside the
         // sprite, so filtering at its border has real neighbours to choose from or ignore.
         c.StretchBlt(&s, Rect(3, 3, 26, 21), Rect(1, 1, 10, 10), all, Color::White, 3, false);
       }},
      {"BltMatrix", false,
       [=](MemoryImage& c, MemoryImage& s) {
         Matrix3 m;
         // Unequal scaling and rotation do not commute, so swapping these two steps would change
         // the picture.
         m.Scale(1.6f, 1.1f);
         m.RotateRad(0.5f);
         c.BltMatrix(&s, 12.5f, 11.5f, m, all, Color::White, 0, whole, true);
         Matrix3 n;
         n.RotateRad(-0.3f);
         c.BltMatrix(&s, 24.5f, 25.5f, n, Rect(0, 0, 30, 30), kTint, 0, whole, false);
       }},
      {"BltMatrixOpaque", true,
       [=](MemoryImage& c, MemoryImage& s) {
         Matrix3 m;
         m.Scale(2.2f, 2.2f);
         m.RotateRad(0.8f);
         c.BltMatrix(&s, 16, 16, m, all, Color::White, 0, whole, true);
       }},
      {"BltTrianglesTex", false,
       [=](MemoryImage& c, MemoryImage& s) {
         // Two corners of the second triangle carry colours of their own, opaque red and
         // half-transparent green; the corner between them leaves the colour at 0.
         const TriVertex triangles[2][3] = {
             {{1, 1, 0, 0, 0, 0}, {20, 3, 0, 0, 1, 0}, {4, 27, 0, 0, 0, 1}},
             {{30, 30, 0, 0, 1, 1, 0, 0, 0xFFFF0000}, {12, 29, 0, 0, 0, 1}, {29, 6, 0, 0, 1, 0, 0, 0, 0x8000FF00}}};
         c.BltTrianglesTex(&s, triangles, 2, all, Color::White, 0, 0.5f, 0.25f, true);
         // No texture, and only the second triangle. The offset of -10 moves its x range from 12
         // to 30 down to 2 to 20, up to the edge of the clip.
         c.BltTrianglesTex(nullptr, triangles + 1, 1, Rect(0, 0, 20, 32), kTint, 0, -10, 0, false);
       }},
  };
}

// Scenes drawn through a drawing context: text and boxes.
std::vector<Scene> ContextScenes() {
  return {
      {"Text", false,
       [](MemoryImage& c, MemoryImage&) {
         auto glyph = Glyph();
         // The font receives a bare pointer to the glyph image, so glyph is declared first and is
         // destroyed last.
         display_test::TestFont font(glyph.get());
         Graphics g(&c);
         g.SetFont(&font);
         g.SetColor(Color(255, 255, 255, 230));
         g.Translate(1, 0);
         // Covers two colour changes, a return with ^oldclr^, word wrapping and a forced line
         // break in a single string.
         g.WriteWordWrapped(Rect(0, 1, 30, 30), L"ab^FF4040^cd e^40FF40^f^oldclr^gh\nW", -1, -1, nullptr, -1, nullptr);
         // Set after the wrapped text, so it limits only the string below to the bottom six rows.
         g.ClipRect(0, 26, 18, 6);
         g.WriteString(L"^4040FF^xyzw", 0, 32, 30, 0, true, 0, -1, -1);
       }},
      {"ImageBoxAndTransforms", false,
       [](MemoryImage& c, MemoryImage& s) {
         Graphics g(&c);
         g.DrawImageBox(Rect(1, 1, 30, 14), &s);
         Transform mirror;
         mirror.Scale(-1, 1);
         g.SetColorizeImages(true);
         g.SetColor(Color(120, 200, 255, 200));
         g.DrawImageTransform(&s, mirror, 8, 24);
         Transform turn;
         turn.RotateRad(0.4f);
         // The context keeps its state between calls: the turned sprite is still tinted by the
         // settings above, and only it is drawn with mode 1.
         g.SetDrawMode(1);
         g.DrawImageTransformF(&s, turn, 23.5f, 23);
       }},
  };
}

class DisplayGolden : public display_test::DisplayTest {};

TEST_F(DisplayGolden, EveryOperationDrawsItsPicture) {
  std::vector<Scene> scenes = Scenes();
  for (Scene& scene : ContextScenes()) scenes.push_back(std::move(scene));
  for (const Scene& scene : scenes) {
    // A new canvas and sprite for each scene, so the order of scenes cannot influence a picture.
    auto canvas = Canvas(scene.opaque);
    auto sprite = Sprite();
    scene.draw(*canvas, *sprite);
    // An empty string means a match. EXPECT lets the loop continue, so one run reports every
    // picture that differs.
    EXPECT_EQ(display_test::CompareWithGolden(scene.name, *canvas), "") << scene.name;
  }
  // A run that rewrites the pictures proves nothing about them, so it is reported as skipped
  // rather than passed.
  if (test_support::UpdatingGolden()) GTEST_SKIP() << "golden pictures rewritten: " << scenes.size();
}

}  // namespace
