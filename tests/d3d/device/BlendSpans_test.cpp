// The blend spans of the engine's translucent and additive draw modes give,
// for every alpha, source and destination channel, the general blend's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/direct3d_spans.hpp"

namespace {

using namespace platform;

struct BlendCase {
  D3DSpanBlend blend;
  std::uint32_t source_blend, dest_blend;
};

TEST(BlendSpans, EveryAlphaSourceAndDestinationBlendAsTheGeneralBlend) {
  for (const BlendCase c : {BlendCase{D3DSpanBlend::alpha, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                            BlendCase{D3DSpanBlend::additive, D3DBLEND_SRCALPHA, D3DBLEND_ONE}}) {
    D3DSpanState state;
    state.source_blend = c.source_blend;
    state.dest_blend = c.dest_blend;
    state.passes.fill(1);
    const D3DSpanRoutine fast = D3DChooseSpan(D3DSpanSource::diffuse, D3DSpanSource::diffuse, c.blend);
    const D3DSpanRoutine general = D3DChooseSpan(D3DSpanSource::diffuse, D3DSpanSource::diffuse, D3DSpanBlend::general);
    std::vector<std::uint32_t> source(256), under(256), expected, actual;
    std::vector<std::uint8_t> flags(256, 1);
    const D3DKeep keep{flags.data()};
    int differing = 0;
    for (std::uint32_t a = 0; a < 256; ++a)
      for (std::uint32_t s = 0; s < 256; ++s) {
        // The destination's channels run through every value, each channel another way.
        for (std::uint32_t d = 0; d < 256; ++d) {
          source[d] = a << 24 | s << 16 | (s * 7 & 0xFF) << 8 | (255 - s);
          under[d] = (255 - d) << 24 | d << 16 | (d ^ 0x5A) << 8 | (d * 13 & 0xFF);
        }
        expected = actual = under;
        general(state, nullptr, source.data(), keep, expected.data(), 256);
        // In two pieces, so that each leaves a tail shorter than four pixels.
        fast(state, nullptr, source.data(), keep, actual.data(), 3);
        fast(state, nullptr, source.data() + 3, keep, actual.data() + 3, 253);
        differing += actual != expected ? 1 : 0;
      }
    EXPECT_EQ(differing, 0) << static_cast<int>(c.blend);
  }
}

TEST(BlendSpans, PixelsTheAlphaTestOrTheRowLeavesOutKeepTheirDestination) {
  D3DSpanState state;
  for (int a = 0; a < 256; ++a) state.passes[a] = a > 100 ? 1 : 0;
  for (const D3DSpanBlend blend : {D3DSpanBlend::alpha, D3DSpanBlend::additive}) {
    const D3DSpanRoutine span = D3DChooseSpan(D3DSpanSource::diffuse, D3DSpanSource::diffuse, blend);
    const std::vector<std::uint32_t> source{0x40FF0000u, 0xC000FF00u, 0xC00000FFu, 0x80FFFFFFu, 0xFF102030u, 0x10FFFFFFu};
    std::vector<std::uint8_t> flags{1, 1, 0, 1, 1, 1};
    const D3DKeep keep{flags.data(), false};
    std::vector<std::uint32_t> dest(source.size(), 0xFF336699u);
    span(state, nullptr, source.data(), keep, dest.data(), static_cast<int>(dest.size()));
    EXPECT_EQ(dest[0], 0xFF336699u);  // alpha 0x40 fails the test
    EXPECT_NE(dest[1], 0xFF336699u);
    EXPECT_EQ(dest[2], 0xFF336699u);  // left out by the row
    EXPECT_NE(dest[3], 0xFF336699u);
    EXPECT_EQ(dest[5], 0xFF336699u);  // in the tail, fails the test
  }
}

}  // namespace
