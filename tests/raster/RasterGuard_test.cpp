// Thousands of random triangles, extreme and non-finite coordinates among them,
// drawn into a destination inside a guard border: nothing outside the clip
// rectangle may change, whatever the vertices, texture, flags or format. Run it
// under the sanitizer preset too, where reads past a texture also fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "raster_test_support.hpp"

namespace {

using namespace Kite;

// Checks by brute force that drawing changes no pixel outside its clip rectangle. Each round fills
// a bordered pixel buffer with random bytes, copies it, draws into the middle and compares the
// two, so changes in the border are caught as well. One test goes through the strip call with
// float vertices; the other hands fixed-point vertices straight to the triangle call. Both take
// their cases from a seeded generator, so the index in a failure message leads back to the same
// case in the same build. The copy must be taken after the fill and before the draw.
constexpr int kWidth = 48;
constexpr int kHeight = 40;
constexpr int kBorder = 8;  // guard pixels around the destination
constexpr int kRowPixels = kWidth + 2 * kBorder;
constexpr int kRows = kHeight + 2 * kBorder;

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  std::uint32_t Bits() { return static_cast<std::uint32_t>(engine_()); }
  float Real(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
  bool Chance(int percent) { return Int(0, 99) < percent; }

  // Mostly ordinary coordinates around the destination; otherwise huge, not a
  // number, infinite, at the edge of the fixed-point range, tiny or a hair from
  // a whole pixel.
  float Coordinate(float low, float high) {
    // A signed 16.16 number ends just below 32768, because 32768 * 65536 is 2^31. So 32767.99 and
    // -32768 still fit, while 32768 is the first whole value that does not.
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min(),
                              -0.0f,
                              32767.99f,
                              -32768.0f,
                              32768.0f,
                              65536.0f,
                              -1e9f,
                              1e30f};
    // Of 100 draws, 60 are ordinary, 12 special, 12 close to a whole pixel and 16 anywhere within
    // a million of zero.
    const int kind = Int(0, 99);
    if (kind < 60) return Real(low, high);
    if (kind < 72) return specials[Int(0, std::size(specials) - 1)];
    // Near 70 neighbouring floats are about 7.6e-6 apart, so the offset can also round away and
    // leave an exact whole pixel.
    if (kind < 84) return static_cast<float>(Int(-20, 70)) + Real(-1e-5f, 1e-5f);
    return Real(-1e6f, 1e6f);
  }

 private:
  std::mt19937 engine_;
};

// A destination of 32-bit or 16-bit pixels with the guard border around it.
class GuardedDestination {
 public:
  explicit GuardedDestination(std::size_t pixelSize) : pixelSize_(pixelSize), bytes_(kRowPixels * kRows * pixelSize) {}

  // Random contents rather than one background value: a stray write shows only where it changes a
  // byte, and a plain background could happen to match the colour drawn.
  void Fill(Random& random) {
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
      const std::uint32_t bits = random.Bits();
      std::memcpy(&bytes_[i], &bits, std::min<std::size_t>(4, bytes_.size() - i));
    }
  }
  // Destination pixel (0, 0) lies 8 rows of 64 pixels and 8 columns into the buffer: pixel 520, or
  // byte 2080 at four bytes per pixel. A write up to eight rows or columns astray still lands in
  // the buffer, where it can be located.
  void* Bits() { return bytes_.data() + (kBorder * kRowPixels + kBorder) * pixelSize_; }
  // In bytes and with both side borders counted: 256 for 32-bit pixels, 128 for 16-bit ones.
  std::int32_t Pitch() const { return static_cast<std::int32_t>(kRowPixels * pixelSize_); }

  // Whether a pixel outside clip (destination coordinates, border included)
  // differs from before; the first such pixel in (x, y).
  bool ChangedOutside(const std::vector<std::uint8_t>& before, const Rect& clip, int* x, int* y) const {
    // Comparing everything at once keeps the usual case cheap; the pixel loop runs only when
    // something changed, inside the clip or out. It needs before to be as long as bytes_, and x
    // and y mean something only when the result is true.
    if (std::memcmp(bytes_.data(), before.data(), bytes_.size()) == 0) return false;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kRowPixels; ++column) {
        *x = column - kBorder, *y = row - kBorder;
        if (clip.Contains(*x, *y)) continue;
        const std::size_t at = (static_cast<std::size_t>(row) * kRowPixels + column) * pixelSize_;
        if (std::memcmp(&bytes_[at], &before[at], pixelSize_) != 0) return true;
      }
    }
    return false;
  }
  // Refers to the live bytes, so a caller that wants the state before a draw has to copy it, as
  // the tests do by initialising a vector.
  const std::vector<std::uint8_t>& Snapshot() const { return bytes_; }

 private:
  std::size_t pixelSize_;
  std::vector<std::uint8_t> bytes_;
};

// The clip stays within the destination, since the size is limited by what is left after x and y:
// at x = 47 the width is 0 or 1. Empty clips are wanted too.
Rect RandomClip(Random& random) {
  const int x = random.Int(0, kWidth - 1), y = random.Int(0, kHeight - 1);
  return {x, y, random.Int(0, kWidth - x), random.Int(0, kHeight - y)};
}

// A texture image of exactly its size: any read past it is a sanitizer error.
std::unique_ptr<raster_test::TestImage> RandomTexture(Random& random) {
  const int sizes[][2] = {{0, 0}, {1, 1}, {3, 5}, {8, 8}, {17, 2}};
  const auto& size = sizes[random.Int(0, std::size(sizes) - 1)];
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(size[0]) * size[1]);
  // About half the texels are forced opaque and the rest keep a random alpha, so one texture can
  // mix both kinds.
  for (auto& texel : texels) texel = random.Chance(50) ? (random.Bits() | 0xFF000000) : random.Bits();
  return std::make_unique<raster_test::TestImage>(size[0], size[1], std::move(texels));
}

// The order matters: the fixed-point test picks the format as slot / 32, so entry 3, 5-5-5, has to
// stand for slots 96 to 127.
const std::int32_t kFormats[] = {kRasterFormat8888, kRasterFormat888, kRasterFormat565, kRasterFormat555, 0x1234};

// Any other value counts as 32-bit, so the last entry of kFormats draws into the buffer with four
// bytes per pixel.
bool IsSixteenBit(std::int32_t format) { return format == kRasterFormat565 || format == kRasterFormat555; }

class RasterGuard : public raster_test::RasterTest {};

TEST_F(RasterGuard, RandomStripsNeverWriteOutsideTheClip) {
  Random random(20261213);
  GuardedDestination destinations[2] = {GuardedDestination(4), GuardedDestination(2)};
  for (int strip = 0; strip < 6000; ++strip) {
    const std::int32_t format = kFormats[random.Int(0, std::size(kFormats) - 1)];
    GuardedDestination& destination = destinations[IsSixteenBit(format) ? 1 : 0];
    destination.Fill(random);
    const std::vector<std::uint8_t> before = destination.Snapshot();

    // A strip of 3 to 7 vertices makes 1 to 5 triangles.
    std::vector<RasterVertex> vertices(random.Int(3, 7));
    for (RasterVertex& vertex : vertices) {
      vertex.x = random.Coordinate(-20, kWidth + 20);
      vertex.y = random.Coordinate(-20, kHeight + 20);
      vertex.u = random.Chance(90) ? random.Real(-0.5f, 1.5f) : random.Coordinate(-1e3f, 1e3f);
      vertex.v = random.Chance(90) ? random.Real(-0.5f, 1.5f) : random.Coordinate(-1e3f, 1e3f);
      vertex.color = random.Bits();
    }
    // When y is large the tiny offset is lost in rounding, which makes the edge exactly
    // horizontal.
    if (random.Chance(20)) vertices[1].y = vertices[0].y + random.Real(-1e-4f, 1e-4f);  // a sliver
    const auto texture = random.Chance(70) ? RandomTexture(random) : nullptr;
    const Color color(random.Int(0, 255), random.Int(0, 255), random.Int(0, 255),
                      random.Chance(30) ? 255 : random.Int(0, 255));
    const Rect clip = RandomClip(random);

    RasterTriangleStrip(vertices.data(), static_cast<std::int32_t>(vertices.size()), texture.get(),
                        random.Chance(20) ? Color::White : color, 0, clip, destination.Bits(), destination.Pitch(),
                        format, random.Chance(50), random.Chance(50));
    int x = 0, y = 0;
    ASSERT_FALSE(destination.ChangedOutside(before, clip, &x, &y))
        << "strip " << strip << " wrote pixel (" << x << ", " << y << ") outside the clip";
  }
}

// The routines themselves keep every span inside the clip, whatever fixed-point
// vertices they are handed, in every slot.
TEST_F(RasterGuard, RandomFixedPointTrianglesNeverWriteOutsideTheClip) {
  Random random(7);
  GuardedDestination destinations[2] = {GuardedDestination(4), GuardedDestination(2)};
  std::vector<std::uint32_t> texels(64);
  for (auto& texel : texels) texel = random.Bits();
  // The record refers to the texels instead of copying them, so the vector must outlive the loop
  // and keep its size.
  const RasterTexture texture = MakeRasterTexture(texels.data(), 8, 8);
  for (int triangle = 0; triangle < 6000; ++triangle) {
    // A slot packs the format and five flags: slot / 32 is the format and the bits 16, 8, 4, 2 and
    // 1 are the flags. Slot 118 is 3 * 32 + 16 + 4 + 2, so format entry 3 with the first, third
    // and fourth flag set.
    const int slot = random.Int(0, kRasterTableSize - 1);
    const std::int32_t format = kFormats[slot / 32];
    GuardedDestination& destination = destinations[IsSixteenBit(format) ? 1 : 0];
    destination.Fill(random);
    const std::vector<std::uint8_t> before = destination.Snapshot();

    FixedVertex vertices[3];
    for (FixedVertex& vertex : vertices) {
      std::int32_t* fields[] = {&vertex.x, &vertex.y, &vertex.alpha, &vertex.red,
                                &vertex.green, &vertex.blue, &vertex.u, &vertex.v};
      // Each field chooses for itself between any 32-bit pattern and a value from -30 to 70 in
      // 16.16, so one vertex can mix plausible and extreme fields.
      for (std::int32_t* field : fields)
        *field = random.Chance(50) ? static_cast<std::int32_t>(random.Bits())
                                   : random.Int(-30 << 16, 70 << 16);
    }
    const Rect rect = RandomClip(random);
    // RasterClip holds the last column and row, not a size: x = 10 with width 5 gives 10 to 14. A
    // width of 0 puts the right edge one before the left, which means an empty clip.
    const RasterClip clip{rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1};
    const RasterColor color{random.Int(0, 255), random.Int(0, 255), random.Int(0, 255), random.Int(0, 255)};
    RasterTriangle(slot & 16, slot & 8, slot & 4, slot & 2, vertices, destination.Bits(), destination.Pitch(),
                   texture, color, format, slot & 1, clip);
    int x = 0, y = 0;
    ASSERT_FALSE(destination.ChangedOutside(before, rect, &x, &y))
        << "slot " << slot << " wrote pixel (" << x << ", " << y << ") outside the clip";
  }
}

}  // namespace
