// The four-at-a-time pixel rows against the blitters' per-pixel formulas, on
// random pixels and every length up to a few registers (so every tail too).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "engine/PixelRows.hpp"

namespace {

using namespace Kite;

std::uint32_t Channel(std::uint32_t p, int shift) { return p >> shift & 0xFF; }

// Over an opaque pixel with the texel's alpha: the packed form of the blit,
// red and green rounded once, blue per product; opaque texels copied,
// transparent ones skipped.
std::uint32_t OverOpaqueReference(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  auto once = [&](int shift) { return ((Channel(d, shift) * (256 - a) + Channel(s, shift) * a) >> 8) << shift; };
  const std::uint32_t blue = ((Channel(d, 0) * (256 - a)) >> 8) + ((Channel(s, 0) * a) >> 8);
  return 0xFF000000 | once(16) | once(8) | blue;
}

std::uint32_t AddReference(std::uint32_t d, std::uint32_t s, bool weighted) {
  std::uint32_t result = d & 0xFF000000;
  for (int shift : {16, 8, 0}) {
    const std::uint32_t addend = weighted ? (Channel(s, shift) * (s >> 24)) >> 8 : Channel(s, shift);
    result |= std::min<std::uint32_t>(Channel(d, shift) + addend, 255) << shift;
  }
  return result;
}

// The source-over rule with the exact rounding, channel by channel.
std::uint32_t ColourOverReference(std::uint32_t d, std::uint32_t colour) {
  const int a = static_cast<int>(colour >> 24), dA = static_cast<int>(d >> 24);
  const int resultAlpha = dA + (255 - dA) * a / 255;
  if (resultAlpha == 0) return 0;
  const int w = a * 255 / resultAlpha, dw = 256 - w;
  std::uint32_t result = static_cast<std::uint32_t>(resultAlpha) << 24;
  for (int shift : {16, 8, 0})
    result |= ((Channel(d, shift) * dw + Channel(colour, shift) * w) >> 8) << shift;
  return result;
}

TEST(PixelRows, MatchThePerPixelFormulas) {
  std::mt19937 random(11);
  for (std::size_t count = 0; count <= 37; ++count) {
    for (int round = 0; round < 20; ++round) {
      std::vector<std::uint32_t> d(count), s(count);
      for (std::size_t i = 0; i < count; ++i) {
        d[i] = static_cast<std::uint32_t>(random());
        const std::uint32_t alphas[] = {0, 1, 128, 254, 255, static_cast<std::uint32_t>(random()) >> 24};
        s[i] = (static_cast<std::uint32_t>(random()) & 0xFFFFFF) | alphas[random() % 6] << 24;
      }
      auto expect = [&](const char* what, auto row, auto reference) {
        std::vector<std::uint32_t> out = d;
        row(out.data(), s.data(), count);
        for (std::size_t i = 0; i < count; ++i)
          ASSERT_EQ(out[i], reference(d[i], s[i])) << what << ", " << count << " pixels, pixel " << i << std::hex
                                                   << ": 0x" << d[i] << " and 0x" << s[i];
      };
      // The run lengths of the texels' alpha classes, as the image's table holds them.
      const std::vector<std::uint32_t> row = s;
      auto image = std::make_unique<MemoryImage>(nullptr);
      image->SetBits(row.data(), static_cast<int>(count), 1, true);
      const std::uint8_t* runs = count > 0 ? image->GetRLAlpha() : nullptr;
      expect("over", [runs](std::uint32_t* out, const std::uint32_t* texels, std::size_t n) {
        BlendRunsOverOpaque(out, texels, runs, n);
      }, OverOpaqueReference);
      expect("add weighted", AddAlphaWeightedPixels, [](std::uint32_t a, std::uint32_t b) { return AddReference(a, b, true); });
      expect("add", AddPixels, [](std::uint32_t a, std::uint32_t b) { return AddReference(a, b, false); });
      const std::uint32_t colour = (static_cast<std::uint32_t>(random()) & 0xFFFFFF) | (random() % 255) << 24;
      expect("colour over", [colour](std::uint32_t* out, const std::uint32_t*, std::size_t n) {
        BlendColourPixels(out, n, colour);
      }, [colour](std::uint32_t pixel, std::uint32_t) { return ColourOverReference(pixel, colour); });
      for (std::size_t i = 0; i < count; ++i)  // opaque groups, but for one pixel
        if (i != count / 2) d[i] |= 0xFF000000;
      expect("colour over opaque", [colour](std::uint32_t* out, const std::uint32_t*, std::size_t n) {
        BlendColourPixels(out, n, colour);
      }, [colour](std::uint32_t pixel, std::uint32_t) { return ColourOverReference(pixel, colour); });
      expect("copy", CopyPixels, [](std::uint32_t, std::uint32_t b) { return b; });
      expect("fill", [](std::uint32_t* out, const std::uint32_t*, std::size_t n) { FillPixels(out, n, 0x12345678); },
             [](std::uint32_t, std::uint32_t) { return 0x12345678u; });
    }
  }
}

}  // namespace
