// Tinted blits, which coloured text draws, take four pixels at a time; they
// must store the bytes of the per-pixel formulas. The mirrored blit of the
// mirrored picture puts the same texel over the same pixel through the
// per-pixel path, so each blit is compared with it on random pictures,
// canvases, colours and clips.
#include <gtest/gtest.h>

#include <random>

#include "surface/surface_test_support.hpp"

namespace surface_test {
namespace {

using Kite::Color;
using Kite::Rect;

// Texels in runs of one alpha class (transparent, opaque, translucent), as
// glyphs and sprites have them, with random channels or white ones (as a
// system font's glyph sheet has).
std::vector<std::uint32_t> RandomTexels(std::mt19937& random, std::size_t count) {
  std::vector<std::uint32_t> texels;
  while (texels.size() < count) {
    const int kind = static_cast<int>(random() % 3);
    const bool white = random() % 2 == 0;
    for (std::size_t run = 1 + random() % 7; run > 0 && texels.size() < count; --run) {
      const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254;
      texels.push_back(alpha << 24 | (white ? 0xFFFFFF : random() & 0xFFFFFF));
    }
  }
  return texels;
}

std::vector<std::uint32_t> Mirrored(const std::vector<std::uint32_t>& pixels, int width) {
  std::vector<std::uint32_t> flipped(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::size_t row = i / width, column = i % width;
    flipped[row * width + (width - 1 - column)] = pixels[i];
  }
  return flipped;
}

std::vector<Color> Colours(std::mt19937& random) {
  std::vector<Color> colours = {Color(250, 214, 96), Color(128, 128, 128), Color(255, 255, 255, 128),
                                Color(0, 0, 0, 200), Color(255, 0, 0, 255), Color(40, 200, 90, 1), Color(9, 9, 9, 0)};
  for (int i = 0; i < 12; ++i) {
    const auto channel = [&] { return static_cast<int>(random() % 256); };
    const int grey = channel();
    colours.push_back(i % 3 == 0 ? Color(grey, grey, grey, channel())
                                 : Color(channel(), channel(), channel(), channel()));
  }
  return colours;
}

constexpr int kWidth = 37, kHeight = 6;
// Whole, cut on the left and top, cut on the right and bottom; then rows
// left 35 and 34 pixels wide (the groups of four end three or two short) and
// rows narrower than a group.
const int kPlaces[][2] = {{0, 0}, {-5, -2}, {9, 3}, {-2, 1}, {-3, 0}, {-34, 0}, {35, -1}};

TEST(TintedRows, InMemoryTintedBlitsStoreThePerPixelBytes) {
  std::mt19937 random(1);
  for (const Color& colour : Colours(random))
    for (const auto& place : kPlaces)
      for (const bool holes : {false, true}) {
        const std::vector<std::uint32_t> texels = RandomTexels(random, kWidth * kHeight);
        // An opaque canvas, or one with a few translucent and clear pixels among the opaque.
        std::vector<std::uint32_t> canvas(kWidth * kHeight);
        for (std::uint32_t& pixel : canvas)
          pixel = (holes && random() % 5 == 0 ? (random() % 256) << 24 : 0xFF000000u) | (random() & 0xFFFFFF);
        Kite::MemoryImage plain, mirrored, source, flipped;
        for (auto* image : {&plain, &mirrored}) image->SetBits(canvas.data(), kWidth, kHeight, true);
        source.SetBits(texels.data(), kWidth, kHeight, true);
        flipped.SetBits(Mirrored(texels, kWidth).data(), kWidth, kHeight, true);
        plain.Blt(&source, place[0], place[1], Rect(0, 0, kWidth, kHeight), colour, 0);
        mirrored.BltMirror(&flipped, place[0], place[1], Rect(0, 0, kWidth, kHeight), colour, 0);
        ASSERT_EQ(Pixels(plain), Pixels(mirrored))
            << "colour " << colour.red << " " << colour.green << " " << colour.blue << " " << colour.alpha
            << " at " << place[0] << ", " << place[1] << (holes ? " over holes" : "");
      }
}

TEST(TintedRows, SurfaceTintedBlitsStoreThePerPixelWords) {
  SurfaceDisplay screen(k8888);
  std::mt19937 random(1);
  for (const Color& colour : Colours(random))
    for (const auto& place : kPlaces) {
      const std::vector<std::uint32_t> texels = RandomTexels(random, kWidth * kHeight);
      std::vector<std::uint32_t> canvas(kWidth * kHeight);
      for (std::uint32_t& pixel : canvas) pixel = 0xFF000000u | (random() & 0xFFFFFF);
      auto plain = screen.Image(kWidth, kHeight, canvas), mirrored = screen.Image(kWidth, kHeight, canvas);
      auto source = screen.Image(kWidth, kHeight, texels);
      auto flipped = screen.Image(kWidth, kHeight, Mirrored(texels, kWidth));
      plain->Blt(source.get(), place[0], place[1], Rect(0, 0, kWidth, kHeight), colour, 0);
      mirrored->BltMirror(flipped.get(), place[0], place[1], Rect(0, 0, kWidth, kHeight), colour, 0);
      ASSERT_NE(plain->mSurface, nullptr);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          ASSERT_EQ(SurfaceWord(*plain, x, y), SurfaceWord(*mirrored, x, y))
              << x << ", " << y << " colour " << colour.red << " " << colour.green << " " << colour.blue << " "
              << colour.alpha << " at " << place[0] << ", " << place[1];
    }
}

}  // namespace
}  // namespace surface_test
