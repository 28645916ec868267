// Text hands its glyphs to the destination in one call, which works out the
// source, the colour and each glyph's visible part once. Whatever it does,
// it must store what drawing the glyphs one by one stores: both are run on
// random sheets, glyph lists, colours, clips and translations, onto in-memory
// canvases and surfaces of every format.
#include <gtest/gtest.h>

#include <random>

#include "engine/Graphics.hpp"
#include "surface/surface_test_support.hpp"

namespace surface_test {
namespace {

using Kite::Color;
using Kite::GlyphBlit;
using Kite::Rect;

constexpr int kSheetWidth = 40, kSheetHeight = 16;
constexpr int kWidth = 48, kHeight = 20;

// Glyph-like runs: clear, opaque white, white of some coverage, or any colour.
std::vector<std::uint32_t> RandomSheet(std::mt19937& random) {
  std::vector<std::uint32_t> texels;
  while (texels.size() < kSheetWidth * kSheetHeight) {
    const int kind = static_cast<int>(random() % 4);
    for (std::size_t run = 1 + random() % 6; run > 0; --run) {
      const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254;
      texels.push_back(alpha << 24 | (kind == 3 ? random() & 0xFFFFFF : 0xFFFFFF));
    }
  }
  texels.resize(kSheetWidth * kSheetHeight);
  return texels;
}

// Mostly glyphs on the sheet around the canvas and over each other; now and
// then one reaching past the sheet, off its left, empty, or far away.
std::vector<GlyphBlit> RandomGlyphs(std::mt19937& random) {
  const auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  std::vector<GlyphBlit> glyphs(static_cast<std::size_t>(in(1, 30)));
  for (GlyphBlit& glyph : glyphs) {
    const int width = in(0, 11), height = in(1, 12);
    glyph = {in(-10, kWidth), in(-10, kHeight), Rect(in(0, kSheetWidth - width), in(0, kSheetHeight - height), width, height)};
    switch (random() % 12) {
      case 0: glyph.src.x = in(kSheetWidth - 6, kSheetWidth); break;
      case 1: glyph.src.x = in(-5, -1); break;
      case 2: glyph.x = (1 << 29) + in(0, 3); break;
      default: break;
    }
  }
  return glyphs;
}

std::vector<Color> Colours(std::mt19937& random) {
  std::vector<Color> colours = {Color::White, Color(250, 214, 96), Color(128, 128, 128), Color(255, 255, 255, 128),
                                Color(0, 0, 0, 0)};
  const auto channel = [&] { return static_cast<int>(random() % 256); };
  for (int i = 0; i < 4; ++i) colours.emplace_back(channel(), channel(), channel(), channel());
  return colours;
}

// One draw: where the context stands, and what it draws with.
struct Draw {
  int translateX, translateY;
  Rect clip;
  Color colour;
  int drawMode;
  std::vector<GlyphBlit> glyphs;
};

// A context on the canvas standing and drawing as the draw says.
Kite::Graphics Context(Kite::Image& canvas, const Draw& draw) {
  Kite::Graphics g(&canvas);
  g.Translate(draw.translateX, draw.translateY);
  g.ClipRect(draw.clip.x, draw.clip.y, draw.clip.width, draw.clip.height);
  g.SetColorizeImages(true);
  g.SetColor(draw.colour);
  g.SetDrawMode(draw.drawMode);
  return g;
}

void Together(Kite::Image& canvas, Kite::Image& source, const Draw& draw) {
  Context(canvas, draw).DrawGlyphs(&source, draw.glyphs.data(), draw.glyphs.size());
}

void OneByOne(Kite::Image& canvas, Kite::Image& source, const Draw& draw) {
  Kite::Graphics g = Context(canvas, draw);
  for (const GlyphBlit& glyph : draw.glyphs) g.DrawImage(&source, glyph.x, glyph.y, glyph.src);
}

std::vector<Draw> RandomDraws(std::mt19937& random) {
  std::vector<Draw> draws;
  for (const Color& colour : Colours(random))
    for (int i = 0; i < 6; ++i) {
      const auto in = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
      draws.push_back({in(-4, 4), in(-4, 4), Rect(in(-3, 10), in(-3, 6), in(0, kWidth), in(0, kHeight)), colour,
                       i == 5 ? 1 : 0, RandomGlyphs(random)});
    }
  return draws;
}

// The sheet itself, or a rectangle of a larger picture linked to it.
struct Sheet {
  explicit Sheet(const std::vector<std::uint32_t>& texels) {
    picture.SetBits(texels.data(), kSheetWidth, kSheetHeight, true);
    linked.mWidth = kSheetWidth - 7;
    linked.mHeight = kSheetHeight - 3;
    linked.SetLink(&picture, Rect(7, 3, linked.mWidth, linked.mHeight));
  }
  Kite::MemoryImage picture;
  Kite::Image linked;
};

TEST(GlyphBlits, InMemoryTheyStoreWhatGlyphByGlyphStores) {
  std::mt19937 random(1);
  for (const bool holes : {false, true}) {
    std::vector<std::uint32_t> ground(kWidth * kHeight);
    for (std::uint32_t& pixel : ground)
      pixel = (holes && random() % 4 == 0 ? (random() % 256) << 24 : 0xFF000000u) | (random() & 0xFFFFFF);
    Sheet sheet(RandomSheet(random));
    for (Kite::Image* source : {static_cast<Kite::Image*>(&sheet.picture), &sheet.linked})
      for (const Draw& draw : RandomDraws(random)) {
        Kite::MemoryImage together, oneByOne;
        for (auto* canvas : {&together, &oneByOne}) canvas->SetBits(ground.data(), kWidth, kHeight, true);
        Together(together, *source, draw);
        OneByOne(oneByOne, *source, draw);
        ASSERT_EQ(Pixels(together), Pixels(oneByOne))
            << "colour " << draw.colour.red << " " << draw.colour.green << " " << draw.colour.blue << " "
            << draw.colour.alpha << (holes ? " over holes" : "") << (source == &sheet.linked ? " linked" : "");
      }
  }
}

std::vector<std::uint32_t> SurfaceWords(Kite::DDImage& image) {
  std::vector<std::uint32_t> words;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x) words.push_back(SurfaceWord(image, x, y));
  return words;
}

TEST_P(SurfaceTest, OnASurfaceTheyStoreWhatGlyphByGlyphStores) {
  std::mt19937 random(1);
  Sheet sheet(RandomSheet(random));
  auto sheetOnDisplay = screen.Image(kSheetWidth, kSheetHeight, Pixels(sheet.picture));
  for (Kite::Image* source : {static_cast<Kite::Image*>(&sheet.picture), &sheet.linked,
                              static_cast<Kite::Image*>(sheetOnDisplay.get())})
    for (const Draw& draw : RandomDraws(random)) {
      auto together = screen.SurfaceImage(kWidth, kHeight, Argb(255, 0x20, 0x40, 0x60));
      auto oneByOne = screen.SurfaceImage(kWidth, kHeight, Argb(255, 0x20, 0x40, 0x60));
      Together(*together, *source, draw);
      OneByOne(*oneByOne, *source, draw);
      ASSERT_EQ(SurfaceWords(*together), SurfaceWords(*oneByOne))
          << "colour " << draw.colour.red << " " << draw.colour.green << " " << draw.colour.blue << " "
          << draw.colour.alpha << " mode " << draw.drawMode;
    }
}

}  // namespace
}  // namespace surface_test
