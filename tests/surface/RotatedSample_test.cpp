// The bilinear sample of the rotated blits against the plain sums of its
// weighted texels, over random texels, positions and tints.
#include <gtest/gtest.h>

#include <random>

#include "engine/RotatedRows.hpp"

namespace {

// The reference: each weight times each masked channel, summed in 32 bits.
Kite::Sample ReferenceSample(const std::uint32_t (&c)[4], std::int32_t u, std::int32_t v, std::uint32_t tintAlpha,
                             bool tinted) {
  const std::uint32_t fu = (static_cast<std::uint32_t>(u) & 0xFFFE) + 1;
  const std::uint32_t fv = (static_cast<std::uint32_t>(v) & 0xFFFE) + 1;
  const std::uint32_t spans[4] = {((0x10000 - fu) * (0x10000 - fv)) >> 16, ((0x10000 - fv) * fu) >> 16,
                                  ((0x10000 - fu) * fv) >> 16, (fu * fv) >> 16};
  Kite::Sample s;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t w = ((c[i] >> 24) * spans[i]) >> 16;
    if (tinted) w = (w * tintAlpha) >> 8;
    s.total += w;
    s.red += (c[i] & 0xFF0000) * w;
    s.green += (c[i] & 0xFF00) * w;
    s.blue += (c[i] & 0xFF) * w;
  }
  return s;
}

TEST(RotatedSample, WeightedSumsMatchThePlainSumsOfEachTexel) {
  std::mt19937 random(1);
  std::uniform_int_distribution<std::uint32_t> any;
  for (int round = 0; round < 20000; ++round) {
    // Texels (0, 0), (1, 0), (0, 1), (1, 1) of a 2 × 2 source; extreme alphas now and then.
    std::uint32_t texels[4];
    for (std::uint32_t& t : texels) {
      t = any(random);
      if (round % 4 == 0) t |= 0xFF000000;
    }
    const auto u = static_cast<std::int32_t>(any(random) & 0xFFFF), v = static_cast<std::int32_t>(any(random) & 0xFFFF);
    // A colour's alpha is an int the callers do not clamp.
    const std::uint32_t tintAlpha = round % 7 == 0 ? any(random) : any(random) & 0xFF;
    const bool tinted = round % 3 == 0;
    auto texel = [&texels](int x, int y) { return texels[y * 2 + x]; };
    const Kite::Sample got = Kite::SampleAt(texel, u, v, tintAlpha, tinted);
    const Kite::Sample expected = ReferenceSample(texels, u, v, tintAlpha, tinted);
    ASSERT_EQ(got.total, expected.total) << "round " << round;
    ASSERT_EQ(got.red, expected.red) << "round " << round;
    ASSERT_EQ(got.green, expected.green) << "round " << round;
    ASSERT_EQ(got.blue, expected.blue) << "round " << round;
  }
}

// An upright span's samples, worked out from two texel rows and the place
// weights of its first pixel, are those of the sample at each pixel's own
// position.
TEST(RotatedSample, UprightSpansSampleAsEachPixelAlone) {
  std::mt19937 random(2);
  std::uniform_int_distribution<std::uint32_t> any;
  constexpr int width = 24;
  for (int round = 0; round < 2000; ++round) {
    std::uint32_t texels[2 * width];
    for (std::uint32_t& t : texels) t = round % 4 == 0 ? any(random) | 0xFF000000 : any(random);
    const auto column = static_cast<std::int32_t>(any(random) % (width / 2));
    const auto u = static_cast<std::int32_t>(column << 16 | (any(random) & 0xFFFF));
    const auto v = static_cast<std::int32_t>(any(random) & 0xFFFF);
    const std::uint32_t tintAlpha = any(random) & 0xFF;
    const bool tinted = round % 3 == 0;
    auto texel = [&texels](int x, int y) { return texels[y * width + x]; };
    const Kite::UprightSamples upright(texels, width, u, v);
    for (int k = 0; k + column + 1 < width; ++k) {
      const Kite::Sample got = upright.At(k, tintAlpha, tinted);
      const Kite::Sample expected = Kite::SampleAt(texel, u + k * 0x10000, v, tintAlpha, tinted);
      ASSERT_EQ(got.total, expected.total) << "round " << round << " pixel " << k;
      ASSERT_EQ(got.red, expected.red) << "round " << round << " pixel " << k;
      ASSERT_EQ(got.green, expected.green) << "round " << round << " pixel " << k;
      ASSERT_EQ(got.blue, expected.blue) << "round " << round << " pixel " << k;
    }
  }
}

}  // namespace
