// Thousands of random draws, with arguments from ordinary to absurd: through a
// drawing context nothing outside its clip may change; straight into the
// slots nothing outside the image (the guard word after the pixels holds, and
// under the sanitizer preset no read or write strays). Sources are sized
// exactly, so the sanitizer also catches reads past them.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>

#include "display_test_support.hpp"
#include "engine/Transform.hpp"

namespace {

using namespace Kite;

constexpr int kWidth = 40;
constexpr int kHeight = 32;
constexpr int kDraws = 20000;

// Seeded with a constant, so a failing draw number can be reached again. That holds for one
// toolchain only: the standard leaves open how the distributions use the engine, and in which
// order several calls within one argument list are evaluated.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  // Both bounds are included, and low must not exceed high.
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  // Int yields 0 to 99, so 0 percent never succeeds and 100 always does.
  bool Chance(int percent) { return Int(0, 99) < percent; }
  float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
  std::uint32_t Bits() { return static_cast<std::uint32_t>(engine_()); }

  // Mostly near the destination, sometimes far off, sometimes at the int range's ends.
  int Coordinate() {
    const int kind = Int(0, 99);
    if (kind < 70) return Int(-20, 60);
    if (kind < 85) return Int(-1000000, 1000000);
    // At these values an ordinary x + width overflows, which is undefined for int. Code that
    // receives them has to clip without forming such sums.
    const int extremes[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1, 0, 1};
    return extremes[Int(0, std::size(extremes) - 1)];
  }
  // Moderate values for the drawing context, whose callers' arithmetic must not overflow.
  int Moderate() { return Chance(80) ? Int(-20, 60) : Int(-1000000, 1000000); }
  // Width and height come from the same source as the position, so they may be negative, zero or
  // the largest int.
  Rect AnyRect() { return Rect(Coordinate(), Coordinate(), Coordinate(), Coordinate()); }
  Rect ModerateRect() { return Rect(Moderate(), Moderate(), Moderate(), Moderate()); }
  float Real() {
    // NaN fails every ordered comparison, and converting it, an infinity or 1e30 to int is
    // undefined. Drawing code therefore has to limit such a value before the conversion, not after
    // it.
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 32767.5f, -0.0f};
    const int kind = Int(0, 99);
    if (kind < 75) return Between(-20, 60);
    if (kind < 90) return specials[Int(0, std::size(specials) - 1)];
    return Between(-1e6f, 1e6f);
  }
  // 7 radians is a little more than a full turn of about 6.28, so angles just beyond one turn
  // occur in both directions.
  double Angle() { return Chance(90) ? Between(-7, 7) : Real(); }
  Color AnyColor() {
    if (Chance(25)) return Color::White;
    // Components outside 0 to 255, which must not spill into a neighbouring channel or index past
    // a table.
    if (Chance(10)) return Color(Int(-300, 1000), Int(-300, 1000), Int(-300, 1000), Int(-300, 1000));
    const std::uint32_t bits = Bits();
    return Color(bits >> 16 & 0xFF, bits >> 8 & 0xFF, bits & 0xFF, Chance(50) ? 255 : bits >> 24);
  }
  // Runs from below 0 to 4, so it includes values that the pictures never use, such as -1, 2 and
  // 4.
  int Mode() { return Int(-1, 4); }

 private:
  std::mt19937 engine_;
};

// A source of random size and pixels, sometimes palettised or a link into a parent.
struct RandomSource {
  explicit RandomSource(Random& random) {
    // Zero is a possible width or height, so sources without a single pixel turn up regularly.
    const int width = random.Int(0, 17), height = random.Int(0, 13);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const bool fewColours = random.Chance(30);
    // The mask keeps two high bits of each channel and two low bits of blue, ten in all, so at
    // most 1024 colours are possible and repeats become likely.
    for (auto& pixel : pixels) pixel = fewColours ? (random.Bits() & 0xC0C0C0C3) : random.Bits();
    image = display_test::MakeImage(width, height, pixels);
    // The largest source has 17 × 13 = 221 pixels, so even one with random colours has fewer than
    // the 256 an 8-bit palette can hold.
    if (random.Chance(20)) image->MakePalettised();
    // The link leaves a border of one pixel on each side; a side of 3 is the smallest that still
    // gives it a pixel of its own.
    if (random.Chance(20) && width > 2 && height > 2) {
      linked = std::make_unique<MemoryImage>(nullptr);
      linked->SetLink(image.get(), Rect(1, 1, width - 2, height - 2));
    }
  }
  // Prefers the link when there is one. The pointer stays owned by this object and is valid only
  // as long as it lives.
  Image* Get() { return linked ? static_cast<Image*>(linked.get()) : image.get(); }

  // Declared before linked, because members are destroyed in reverse order and the link refers to
  // this image.
  std::unique_ptr<MemoryImage> image;
  std::unique_ptr<MemoryImage> linked;
};

std::unique_ptr<MemoryImage> RandomCanvas(Random& random) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (auto& pixel : pixels) pixel = random.Bits();
  auto canvas = display_test::MakeImage(kWidth, kHeight, pixels);
  // Half of the canvases are declared to have no alpha although their alpha bits are random, which
  // sends draws down the opaque path over arbitrary contents.
  if (random.Chance(50)) canvas->SetAlphaFlags(false, false);
  return canvas;
}

Matrix3 RandomMatrix(Random& random) {
  Matrix3 m;
  for (auto& row : m.m)
    for (float& value : row) value = random.Chance(70) ? random.Between(-3, 3) : random.Real();
  return m;
}

std::vector<TriVertex> RandomTriangles(Random& random) {
  // The size is a multiple of three, so the callers' division by 3 gives the exact number of
  // triangles, possibly none.
  std::vector<TriVertex> corners(3 * random.Int(0, 3));
  for (TriVertex& v : corners) {
    v.x = random.Real();
    v.y = random.Real();
    // Reaches beyond 0 to 1, where a texture position lies outside the image. Dividing by 40 below
    // brings the usual -20 to 60 to -0.5 to 1.5 and leaves NaN and infinity as they are.
    v.u = random.Chance(80) ? random.Between(-1, 2) : random.Real();
    v.v = random.Real() / 40;
    v.color = random.Chance(50) ? 0 : random.Bits();
  }
  return corners;
}

// Views the flat list as rows of three corners without copying. The result points into the vector,
// so it must not outlive it, and the vector must not grow while it is in use.
const TriVertex (*AsTriangles(const std::vector<TriVertex>& corners))[3] {
  return reinterpret_cast<const TriVertex (*)[3]>(corners.data());
}

// One random drawing call of a context.
void DrawThroughContext(Graphics& g, Random& random, Image* source) {
  g.SetColor(random.AnyColor());
  g.SetDrawMode(random.Mode());
  g.SetColorizeImages(random.Chance(50));
  g.SetFastStretch(random.Chance(50));
  g.SetLinearBlend(random.Chance(50));
  // Drawn before the switch whether or not the chosen case needs them, as are the settings above.
  const int x = random.Moderate(), y = random.Moderate();
  const Rect rect = random.ModerateRect();
  // Sixteen equally likely cases; 15 goes to the default branch.
  switch (random.Int(0, 15)) {
    case 0: g.FillRect(rect); break;
    case 1: g.DrawRect(rect); break;
    case 2: g.DrawLine(x, y, random.Moderate(), random.Moderate()); break;
    case 3: g.DrawImage(source, x, y); break;
    case 4: g.DrawImage(source, x, y, rect); break;
    case 5: g.DrawImage(source, random.ModerateRect(), rect); break;
    case 6: g.DrawImageF(source, random.Real(), random.Real(), rect); break;
    case 7: g.DrawImageMirror(source, x, y, rect, random.Chance(50)); break;
    case 8: g.DrawImageMirror(source, random.ModerateRect(), rect, random.Chance(50)); break;
    case 9: g.DrawImageRotatedF(source, random.Real(), random.Real(), random.Angle(), random.Real(), random.Real(), &rect); break;
    case 10: g.DrawImageMatrix(source, RandomMatrix(random), rect, random.Real(), random.Real()); break;
    case 11: {
      Transform transform;
      // Up to three steps in random order, or none, which leaves the identity. A horizontal scale
      // of -1 is favoured so that mirrored transforms occur often.
      for (int i = random.Int(0, 3); i > 0; --i) {
        const int kind = random.Int(0, 2);
        if (kind == 0) transform.Translate(random.Real(), random.Real());
        if (kind == 1) transform.Scale(random.Chance(30) ? -1.0f : random.Real() / 10, random.Real() / 10);
        if (kind == 2) transform.RotateRad(static_cast<float>(random.Angle()));
      }
      g.DrawImageTransformF(source, transform, random.Real(), random.Real());
      break;
    }
    case 12: {
      const std::vector<TriVertex> corners = RandomTriangles(random);
      g.DrawTrianglesTex(random.Chance(80) ? source : nullptr, AsTriangles(corners), static_cast<int>(corners.size() / 3));
      break;
    }
    // The corner piece may be empty, negative or larger than any source.
    case 13: g.DrawImageBox(rect, Rect(x, y, random.Int(-5, 80), random.Int(-5, 80)), source); break;
    case 14: g.DrawImage(source, x, y, random.Moderate(), random.Moderate()); break;
    default: g.DrawImageRotated(source, x, y, random.Angle(), random.Moderate(), random.Moderate(), nullptr); break;
  }
}

class DisplayGuard : public display_test::DisplayTest {};

TEST_F(DisplayGuard, ContextsNeverDrawOutsideTheirClip) {
  Random random(20240615);
  for (int draw = 0; draw < kDraws; ++draw) {
    auto canvas = RandomCanvas(random);
    RandomSource source(random);
    // Taken after all preparation, so a later difference can come only from the one drawing call.
    const std::vector<std::uint32_t> before = display_test::Pixels(*canvas);
    Graphics g(canvas.get());
    // Mostly whole offsets; the rest are fractions near zero, with an occasional NaN or infinity.
    // They are set before ClipRect, so the clip is requested under the same transform as the
    // drawing.
    g.mTransX = random.Chance(70) ? static_cast<float>(random.Int(-10, 10)) : random.Real() / 1000;
    g.mTransY = random.Chance(70) ? static_cast<float>(random.Int(-10, 10)) : random.Real() / 1000;
    if (random.Chance(20)) {
      g.mScaleX = random.Real() / 20;
      g.mScaleY = random.Real() / 20;
    }
    g.ClipRect(random.Int(-10, 50), random.Int(-10, 40), random.Int(0, 50), random.Int(0, 40));
    // Read back from the context, because the rectangle asked for may lie partly or wholly off the
    // canvas.
    const Rect clip = g.mClipRect;
    DrawThroughContext(g, random, source.Get());
    const std::vector<std::uint32_t> after = display_test::Pixels(*canvas);
    for (int i = 0; i < kWidth * kHeight; ++i) {
      // The index turns into x by remainder and y by division: 85 is pixel (5, 2) on a canvas 40
      // wide.
      if (clip.Contains(i % kWidth, i / kWidth) || after[i] == before[i]) continue;
      FAIL() << "draw " << draw << ": pixel (" << i % kWidth << ", " << i / kWidth << ") outside the clip "
             << display_test::Text(clip) << " changed";
    }
    // Index 1280 is the word just behind the last pixel. A changed guard means a write ran past
    // the end, which comparing pixels would not reveal.
    ASSERT_EQ(canvas->GetBits()[kWidth * kHeight], MemoryImage::BitsGuard) << draw;
  }
}

TEST_F(DisplayGuard, SlotsNeverReachPastTheirImages) {
  Random random(77);
  for (int draw = 0; draw < kDraws; ++draw) {
    auto canvas = RandomCanvas(random);
    RandomSource source(random);
    const Color color = random.AnyColor();
    const int mode = random.Mode();
    // May start at the far edge or extend beyond it, up to 40 + 40 = 80, but is never negative.
    // The other half of the draws usually replace it with an arbitrary rectangle.
    const Rect clip(random.Int(0, kWidth), random.Int(0, kHeight), random.Int(0, kWidth), random.Int(0, kHeight));
    const Rect anyClip = random.Chance(50) ? clip : random.AnyRect();
    const std::vector<std::uint32_t> before = display_test::Pixels(*canvas);
    // Starts true only if the ordinary clip is in use. The cases whose slot has no clip parameter
    // set it to false, and for them only the guard word is checked.
    bool clipped = anyClip == clip;  // the slot takes a clip: nothing outside it may change
    switch (random.Int(0, 13)) {
      case 0: canvas->FillRect(random.AnyRect(), color, mode), clipped = false; break;
      case 1: canvas->EraseRect(random.AnyRect()), clipped = false; break;
      case 2: canvas->DrawLine(random.Real(), random.Real(), random.Real(), random.Real(), color, mode), clipped = false; break;
      case 3: canvas->DrawLineSmooth(random.Real(), random.Real(), random.Real(), random.Real(), color, mode), clipped = false; break;
      case 4: {
        std::vector<Span> spans(random.Int(0, 5));
        for (Span& span : spans) span = {random.Coordinate(), random.Coordinate(), random.Coordinate()};
        const int rowLength = random.Int(0, 20), rows = random.Int(0, 20);
        // Exactly rowLength × rows bytes, possibly none, so reading one cell too many leaves the
        // allocation. The spans and the grid's position are chosen independently and often do not
        // overlap.
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(rowLength) * rows, 200);
        canvas->FillSpansCoverage(spans.data(), static_cast<int>(spans.size()), color, mode, coverage.data(),
                                  random.Int(-10, 40), random.Int(-10, 40), rowLength, rows);
        clipped = false;
        break;
      }
      case 5: canvas->Blt(source.Get(), random.Coordinate(), random.Coordinate(), random.AnyRect(), color, mode), clipped = false; break;
      case 6: canvas->BltMirror(source.Get(), random.Coordinate(), random.Coordinate(), random.AnyRect(), color, mode), clipped = false; break;
      case 7: canvas->BltF(source.Get(), random.Real(), random.Real(), random.AnyRect(), anyClip, color, mode); break;
      case 8:
        canvas->BltRotated(source.Get(), random.Real(), random.Real(), random.AnyRect(), anyClip, color, mode,
                           random.Angle(), random.Real(), random.Real());
        break;
      case 9: canvas->StretchBlt(source.Get(), random.AnyRect(), random.AnyRect(), anyClip, color, mode, random.Chance(50)); break;
      case 10: canvas->BltMatrix(source.Get(), random.Real(), random.Real(), RandomMatrix(random), anyClip, color, mode, random.AnyRect(), random.Chance(50)); break;
      case 11: {
        const std::vector<TriVertex> corners = RandomTriangles(random);
        canvas->BltTrianglesTex(source.Get(), AsTriangles(corners), static_cast<int>(corners.size() / 3), anyClip,
                                color, mode, random.Real(), random.Real(), random.Chance(50));
        break;
      }
      case 12: {
        Image::Lock lock(canvas.get(), random.AnyRect(), random.Int(0, 3));
        // Reads and writes the last pixel of the locked rectangle, the one most likely to lie
        // outside if the rectangle was not limited. The pitch is in bytes, hence the division by
        // 4: for the whole canvas with a pitch of 160 this is 31 × 40 + 39 = 1279, just before the
        // guard. A lock without bits is left alone.
        if (lock.mBits != nullptr) lock.mBits[(lock.mRect.height - 1) * lock.mPitch / 4 + lock.mRect.width - 1] ^= 1;
        clipped = false;
        break;
      }
      // The value is of no interest; what matters is that a read at any position stays within the
      // image.
      default: canvas->get_pixel(random.Coordinate(), random.Coordinate()), clipped = false; break;
    }
    // Checked after every draw, whatever the slot, and stops at the first failure so that the
    // message names the draw responsible.
    ASSERT_EQ(canvas->GetBits()[kWidth * kHeight], MemoryImage::BitsGuard) << draw;
    if (!clipped) continue;
    const std::vector<std::uint32_t> after = display_test::Pixels(*canvas);
    for (int i = 0; i < kWidth * kHeight; ++i)
      ASSERT_TRUE(clip.Contains(i % kWidth, i / kWidth) || after[i] == before[i])
          << "draw " << draw << ": pixel (" << i % kWidth << ", " << i / kWidth << ") outside the clip " << display_test::Text(clip);
  }
}

}  // namespace
