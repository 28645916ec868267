// Piece sizes of the image textures under the device's limits, and the texel
// conversions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/TextureLimits.hpp"
#include "engine/TexturePixels.hpp"

namespace {

using namespace Kite;

// Sets the limits of a device for one test and puts the previous ones back.
class LimitsScope {
 public:
  // The old limits are copied before the global is overwritten, since members are initialised
  // ahead of the constructor body.
  explicit LimitsScope(const TextureLimits& limits) : mSaved(gTextureLimits) { gTextureLimits = limits; }
  // Restoring also happens when a failed assertion leaves the test early, so later tests do not
  // inherit these limits.
  ~LimitsScope() { gTextureLimits = mSaved; }

 private:
  TextureLimits mSaved;
};

// Sides may run from 2 to 2048, and the aspect limit is too high for any size in that range to
// reach it.
const TextureLimits kDevice{2, 2, 2048, 2048, 65536, 7};

TEST(TextureLimits, SplitTableKeepsWasteSmall) {
  // The piece size does not grow steadily with the image: 1000 fits one piece of 1024, while 1100
  // is cut into pieces of 64 because larger ones would leave more unused.
  const std::pair<int, int> rows[] = {{0, 1},     {1, 1},     {2, 2},      {100, 128},  {129, 128},
                                      {192, 256}, {300, 256}, {384, 256},  {400, 128},  {600, 64},
                                      {640, 512}, {800, 256}, {1000, 1024}, {1100, 64}, {1600, 512},
                                      {2000, 2048}};
  for (const auto& [size, piece] : rows) EXPECT_EQ(SplitTableEntry(size), piece) << size;
}

TEST(TextureLimits, FitTextureSizeFollowsFlagsLimitsAndAspect) {
  LimitsScope device(kDevice);
  struct Case {
    int w, h;
    bool edge;
    std::uint32_t flags;
    int expectW, expectH;
  };
  const Case cases[] = {
      {100, 100, false, 0, 128, 128},
      {300, 50, false, 0, 256, 64},     // the split table on each axis
      {44, 64, true, 0, 64, 64},        // edge pieces round up to a power of two
      {300, 300, false, TEXFLAG_MIN_SUBDIVIDE, 512, 512},
      {300, 7, false, TEXFLAG_PIECES_64, 64, 64},
      {5000, 3000, false, 0, 2048, 2048},  // the maximum
      {1, 1, true, 0, 2, 2},               // the minimum
  };
  for (const auto& c : cases) {
    int w = c.w;
    int h = c.h;
    FitTextureSize(w, h, c.edge, c.flags);
    EXPECT_EQ(w, c.expectW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.expectH) << c.w << "x" << c.h;
  }
}

TEST(TextureLimits, AspectLimitDoublesTheShorterSide) {
  LimitsScope narrow({2, 2, 2048, 2048, 4, 7});
  int w = 1024;
  int h = 16;
  FitTextureSize(w, h, true, 0);
  // The ratio 1024 to 16 is 64, so the height doubles four times to 256, where the ratio is the
  // allowed 4. Below, 2 doubles to 16 against 64.
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 256);
  w = 2;
  h = 64;
  FitTextureSize(w, h, true, 0);
  EXPECT_EQ(w, 16);
}

// No LimitsScope is used here, so the test depends on the global limits still being at their
// initial values.
TEST(TextureLimits, BeforeAnyDeviceEveryPieceIs64Square) {
  int w = 300;
  int h = 10;
  FitTextureSize(w, h, false, 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
}

TEST(TexturePixels, ConversionsKeepTheTopBitsOfEachChannel) {
  const std::vector<std::uint32_t> pixels{0x80FF8040u, 0xFF123456u};
  std::uint16_t texels[3] = {};
  CopyPixels4444(texels, pixels.data(), 2, true);
  // The third texel is written only because the last argument asks for a repeated edge; the array
  // must have room for it.
  EXPECT_EQ(texels[0], 0x8F84u);
  EXPECT_EQ(texels[2], texels[1]) << "the right edge repeats the last texel";
  CopyPixels565(texels, pixels.data(), 1, false);
  // Red 0xFF keeps five bits, green 0x80 six and blue 0x40 five: 31, 32 and 8 pack to 0xFC08.
  EXPECT_EQ(texels[0], 0xFC08u);

  std::uint32_t back = 0;
  const std::uint16_t t4444 = 0x8F00;
  ReadBack4444(&back, &t4444, 1);
  EXPECT_EQ(back, 0x80F00000u);
  const std::uint16_t t565 = 0xFFFF;
  ReadBack565(&back, &t565, 1);
  // The dropped low bits return as zeros, so full white comes back slightly darker, with alpha set
  // to 0xFF.
  EXPECT_EQ(back, 0xFFF8FCF8u);
}

}  // namespace
