// The row routines of the surface blits against plain per-pixel formulas, and
// whole blits onto every surface format against a per-pixel reference, over
// random sizes, alphas, clips and offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/SurfaceRows.hpp"
#include "platform/direct_draw.hpp"
#include "surface/surface_test_support.hpp"

namespace surface_test {
namespace {

using Kite::Color;
using Kite::Rect;

// The per-pixel reference: what each store gave pixel by pixel.
struct Layout {
  // The masks lie in place in the pixel word and each shift is the position of its channel's
  // lowest bit, so mask >> shift is the channel's greatest value: 0xF800 >> 11 is 31.
  std::uint32_t redMask, greenMask, blueMask;
  int redBits, greenBits, blueBits, redShift, greenShift, blueShift;
};

// The bit depth is tested first, so is555 decides only between the two 16-bit layouts.
Layout LayoutOf(const Format& f) {
  if (f.bits == 32) return {0xFF0000, 0xFF00, 0xFF, 8, 8, 8, 16, 8, 0};
  if (f.is555) return {0x7C00, 0x03E0, 0x1F, 5, 5, 5, 10, 5, 0};
  return {0xF800, 0x07E0, 0x1F, 5, 6, 5, 11, 5, 0};
}

// Gives the entry for an ARGB pixel: channels premultiplied, cut to the format's bits and put in
// place, with the full alpha kept in the top byte. The factor a + 1 makes alpha 255 exact (v * 256
// / 256) and turns every channel to 0 at alpha 0. Alpha 128 on a channel of 200 gives 200 * 129 /
// 256 = 100, which is 12 in five bits.
std::uint32_t ReferenceEntry(std::uint32_t p, const Layout& l) {
  const std::uint32_t a = p >> 24;
  auto channel = [&](int position, int bits, int shift, std::uint32_t mask) {
    const std::uint32_t premultiplied = ((p >> position) & 0xFF) * (a + 1) / 256;
    return (premultiplied >> (8 - bits)) << shift & mask;
  };
  return channel(16, l.redBits, l.redShift, l.redMask) | channel(8, l.greenBits, l.greenShift, l.greenMask) |
         channel(0, l.blueBits, l.blueShift, l.blueMask) | a << 24;
}

// Each channel of the pixel scaled by 256 − a (32 bits: / 256; 16 bits: in
// steps of 1/32), the entry added as a whole word and cut to the pixel's size.
std::uint32_t ReferenceBlend(std::uint32_t d, std::uint32_t v, const Format& f) {
  // The weight runs from 256 at alpha 0, which keeps the channels whole, down to 1 at alpha 255,
  // where d * 1 / 256 is 0 for any channel and only the entry remains.
  const std::uint32_t w = 256 - (v >> 24);
  if (f.bits == 32) {
    std::uint32_t kept = 0;
    // The destination's top byte is left out, so the result's top byte comes from the entry, plus
    // any carry out of red.
    for (int shift : {0, 8, 16}) kept |= (((d >> shift) & 0xFF) * w / 256) << shift;
    return kept + v;
  }
  const Layout l = LayoutOf(f);
  std::uint32_t kept = 0;
  // The weight loses its low three bits before it is used: alpha 100 gives w = 156, w / 8 = 19,
  // and a full channel of 31 keeps 31 * 19 / 32 = 18.
  for (const auto& [shift, mask] : {std::pair{l.redShift, l.redMask >> l.redShift},
                                   std::pair{l.greenShift, l.greenMask >> l.greenShift}, std::pair{0, 0x1Fu}})
    kept |= (((d >> shift) & mask) * (w / 8) / 32) << shift;
  // The entry still has its alpha in bits 24 to 31, so the cut is needed even when no channel
  // overflows.
  return (kept + v) & 0xFFFF;
}

// An untinted normal store: transparent entries leave the pixel, opaque ones
// replace it, the others blend.
std::uint32_t ReferenceStore(std::uint32_t d, std::uint32_t v, const Format& f) {
  const std::uint32_t a = v >> 24;
  // This case can't be left to the blend: with alpha 0 that would still clear the top byte of a
  // 32-bit pixel, while a skipped pixel must keep its whole word.
  if (a == 0) return d;
  if (a == 255) return f.bits == 32 ? v : v & 0xFFFF;
  return ReferenceBlend(d, v, f);
}

// Words with runs of transparent, opaque and translucent alphas, as sprites
// have, and some of every value.
std::vector<std::uint32_t> RandomPixels(std::mt19937& random, std::size_t count, int colours) {
  // With colours above 0, whole words are picked from a palette of that size, alpha included, and
  // the alpha runs have no effect on the result. With 0 the palette is empty and each run takes
  // its alpha from its kind; the last kind sets the lowest bit, so it is never transparent.
  std::vector<std::uint32_t> pixels(count);
  std::uniform_int_distribution<std::uint32_t> byte(0, 255), kind(0, 3), length(1, 12), any;
  std::vector<std::uint32_t> palette(static_cast<std::size_t>(colours));
  for (std::uint32_t& c : palette) c = any(random);
  // The inner loop advances i. Runs are at least one long, so each pass makes progress, and the
  // check on i cuts the last run at count.
  for (std::size_t i = 0; i < count;) {
    const std::uint32_t k = kind(random);
    for (std::uint32_t n = length(random); n > 0 && i < count; --n, ++i) {
      const std::uint32_t alpha = k == 0 ? 0 : k == 1 ? 255 : k == 2 ? byte(random) : (byte(random) | 1);
      const std::uint32_t rgb = colours > 0 ? palette[any(random) % palette.size()] : any(random);
      pixels[i] = colours > 0 ? rgb : alpha << 24 | (rgb & 0xFFFFFF);
    }
  }
  return pixels;
}

struct Rows {
  std::vector<std::uint32_t> wide;
  std::vector<std::uint16_t> narrow;
};

// The same random words serve as entries for the blends and copies and as plain ARGB pixels for
// ToDisplayFormat. As entries they aren't premultiplied, so sums may carry from one channel into
// the next, and the routines must carry just as the reference's whole-word addition does.
TEST(SurfaceRows, RowRoutinesGiveThePerPixelFormulasAtEveryLengthAndOffset) {
  std::mt19937 random(1);
  std::uniform_int_distribution<std::uint32_t> any;
  for (int round = 0; round < 400; ++round) {
    // Counts run from 0 to 39 and so include an empty row, rows shorter than a group and rows with
    // a remainder. The offset moves source and destination together by 0 to 3 pixels, so that
    // starts off a group boundary are tried too.
    const std::size_t count = random() % 40, offset = random() % 4;
    const std::vector<std::uint32_t> entries = RandomPixels(random, count + offset, 0);
    const std::uint32_t* s = entries.data() + offset;
    Rows before;
    for (std::size_t i = 0; i < count + offset; ++i) {
      before.wide.push_back(any(random));
      before.narrow.push_back(static_cast<std::uint16_t>(any(random)));
    }
    for (const Format& f : {k8888, k565, k555}) {
      SCOPED_TRACE(testing::Message() << f << " count " << count << " offset " << offset);
      Rows after = before, visible = before;
      const std::uint32_t spread = f.is555 ? Kite::kSpread555 : Kite::kSpread565;
      if (f.bits == 32) {
        Kite::BlendEntries(after.wide.data() + offset, s, count);
        Kite::BlendVisibleEntries(visible.wide.data() + offset, s, count);
      } else {
        Kite::BlendEntries(after.narrow.data() + offset, s, count, spread);
        Kite::BlendVisibleEntries(visible.narrow.data() + offset, s, count, spread);
      }
      Kite::NativeDisplay layout;
      const Layout l = LayoutOf(f);
      layout.SetChannelMasks(l.redMask, l.greenMask, l.blueMask);
      std::vector<std::uint32_t> converted(count);
      Kite::ToDisplayFormat(converted.data(), s, count, layout);
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i + offset;
        const std::uint32_t d = f.bits == 32 ? before.wide[at] : before.narrow[at];
        const std::uint32_t blended = f.bits == 32 ? after.wide[at] : after.narrow[at];
        ASSERT_EQ(blended, ReferenceBlend(d, s[i], f)) << "pixel " << i;
        // Here the two blends part. A word with alpha 0 can still have colour bits, which
        // BlendEntries adds to the pixel, while BlendVisibleEntries must leave the pixel
        // untouched.
        ASSERT_EQ(f.bits == 32 ? visible.wide[at] : visible.narrow[at], s[i] >> 24 == 0 ? d : blended) << "pixel " << i;
        ASSERT_EQ(converted[i], ReferenceEntry(s[i], l)) << "pixel " << i;
      }
    }
    // The opaque start: copied, and cut only where a group (four entries, eight at 16 bits) or the
    // rest holds one that is not opaque.
    Rows opaqueStart = before;
    const std::size_t wideStart = Kite::CopyOpaqueEntries(opaqueStart.wide.data() + offset, s, count);
    const std::size_t narrowStart = Kite::CopyOpaqueEntries(opaqueStart.narrow.data() + offset, s, count);
    for (const auto& [start, group] : {std::pair{wideStart, std::size_t{4}}, std::pair{narrowStart, std::size_t{8}}}) {
      const auto notOpaque = [](std::uint32_t e) { return e >> 24 != 255; };
      ASSERT_LE(start, count);
      ASSERT_TRUE(std::none_of(s, s + start, notOpaque));
      // A start short of count must have a reason within the next group. With 13 entries and a
      // narrow start of 8, one of entries 8 to 12 has to be less than opaque; the minimum keeps
      // the search inside the row.
      if (start < count) {
        ASSERT_TRUE(std::any_of(s + start, s + std::min(start + group, count), notOpaque));
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = i + offset;
      // Past the returned start nothing may have been written, as a caller goes on from there with
      // the pixels it finds.
      ASSERT_EQ(opaqueStart.wide[at], i < wideStart ? s[i] : before.wide[at]);
      ASSERT_EQ(opaqueStart.narrow[at], i < narrowStart ? s[i] & 0xFFFF : before.narrow[at]);
    }
    Rows copied = before, visible = before;
    Kite::CopyEntries(copied.wide.data() + offset, s, count);
    Kite::CopyEntries(copied.narrow.data() + offset, s, count);
    Kite::CopyVisibleEntries(visible.wide.data() + offset, s, count);
    Kite::CopyVisibleEntries(visible.narrow.data() + offset, s, count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = i + offset;
      const bool shows = s[i] >> 24 != 0;
      ASSERT_EQ(copied.wide[at], s[i]);
      ASSERT_EQ(copied.narrow[at], s[i] & 0xFFFF);
      ASSERT_EQ(visible.wide[at], shows ? s[i] : before.wide[at]);
      ASSERT_EQ(visible.narrow[at], shows ? s[i] & 0xFFFF : before.narrow[at]);
    }
  }
}

// Every surface word, read through one lock.
std::vector<std::uint32_t> SurfaceWords(Kite::DDImage& image) {
  // Returns the pixels in the surface's own format, not as ARGB, so they compare directly with the
  // reference's words. Rows are stepped by lPitch, which may be larger than the width in bytes.
  std::vector<std::uint32_t> words;
  platform::DDSURFACEDESC desc;
  desc.dwSize = platform::DDSURFACEDESC_SIZE;
  EXPECT_EQ(image.mSurface->Lock(nullptr, &desc, platform::DDLOCK_WAIT, nullptr), platform::DD_OK);
  const std::uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x) {
      // A 16-bit pixel fills just the two low bytes of the word, so the others have to start at
      // zero.
      std::uint32_t word = 0;
      std::memcpy(&word, static_cast<const std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes);
      words.push_back(word);
    }
  image.mSurface->Unlock(nullptr);
  return words;
}

constexpr int kScreenWidth = 53, kScreenHeight = 37;

struct RandomBlit {
  int width, height, x, y;
  Rect src;
  bool mirror, palette;
};

RandomBlit MakeBlit(std::mt19937& random) {
  auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  RandomBlit b{};
  b.width = in(1, 40);
  b.height = in(1, 20);
  // Source rectangles reach past the source now and then; places reach past every edge.
  b.src = Rect(in(-3, b.width - 1), in(-3, b.height - 1), in(1, b.width + 3), in(1, b.height + 3));
  // Both ends are included: at -width the sprite ends just left of the screen and at kScreenWidth
  // it starts just right of it, so blits that draw nothing come up as well.
  b.x = in(-b.width, kScreenWidth);
  b.y = in(-b.height, kScreenHeight);
  b.mirror = in(0, 2) == 0;
  b.palette = in(0, 3) == 0;
  return b;
}

// The screen, filled with random opaque pixels.
std::unique_ptr<Kite::DDImage> RandomScreen(SurfaceDisplay& display, std::mt19937& random) {
  auto screen = display.SurfaceImage(kScreenWidth, kScreenHeight, 0xFF000000);
  std::vector<std::uint32_t> ground = RandomPixels(random, kScreenWidth * kScreenHeight, 0);
  // With every alpha at 255 the blit replaces the whole screen, and no trace of its first colour
  // mixes into the ground.
  for (std::uint32_t& p : ground) p |= 0xFF000000;
  auto picture = display.Image(kScreenWidth, kScreenHeight, ground);
  screen->Blt(picture.get(), 0, 0, Rect(0, 0, kScreenWidth, kScreenHeight), Color::White, 0);
  return screen;
}

std::unique_ptr<Kite::DDImage> MakeSprite(SurfaceDisplay& display, const RandomBlit& b,
                                          const std::vector<std::uint32_t>& pixels) {
  auto sprite = display.Image(b.width, b.height, pixels);
  // The conversion has to succeed, so a palettised sprite needs pixels of few colours. The callers
  // draw from 40; making some rows opaque can at most double that to 80.
  if (b.palette) {
    EXPECT_TRUE(sprite->MakePalettised());
  }
  return sprite;
}

TEST_P(SurfaceTest, RandomBlitsMatchThePerPixelReference) {
  const Format& f = GetParam();
  const Layout layout = LayoutOf(f);
  std::mt19937 random(1);
  for (int round = 0; round < 150; ++round) {
    const RandomBlit b = MakeBlit(random);
    SCOPED_TRACE(testing::Message() << "round " << round << " " << b.width << "x" << b.height << " at " << b.x << ","
                                    << b.y << (b.mirror ? " mirrored" : "") << (b.palette ? " palettised" : ""));
    std::vector<std::uint32_t> pixels =
        RandomPixels(random, static_cast<std::size_t>(b.width) * b.height, b.palette ? 40 : 0);
    // Now and then every other row opaque, as a background with a few translucent rows has them.
    if (round % 3 == 0)
      for (int row = 0; row < b.height; row += 2)
        for (int column = 0; column < b.width; ++column)
          pixels[static_cast<std::size_t>(row) * b.width + column] |= 0xFF000000;
    auto target = RandomScreen(screen, random);
    auto sprite = MakeSprite(screen, b, pixels);
    // The expected words start from what the screen really holds, so the rounding of the ground
    // picture into the format plays no part in the comparison.
    std::vector<std::uint32_t> expected = SurfaceWords(*target);
    for (int row = 0; row < b.src.height; ++row)
      for (int column = 0; column < b.src.width; ++column) {
        const int sx = b.src.x + column, sy = b.src.y + row;
        // Mirroring turns about the whole requested rectangle, even the part outside the sprite.
        // With b.x = 5 and a width of 10, column 0 lands on 14 and column 9 on 5; clipping drops
        // pixels but must not shift the rest.
        const int dx = b.x + (b.mirror ? b.src.width - 1 - column : column), dy = b.y + row;
        if (sx < 0 || sy < 0 || sx >= b.width || sy >= b.height || dx < 0 || dy < 0 || dx >= kScreenWidth ||
            dy >= kScreenHeight)
          continue;
        std::uint32_t& d = expected[static_cast<std::size_t>(dy) * kScreenWidth + dx];
        d = ReferenceStore(d, ReferenceEntry(pixels[static_cast<std::size_t>(sy) * b.width + sx], layout), f);
      }
    if (b.mirror)
      target->BltMirror(sprite.get(), b.x, b.y, b.src, Color::White, 0);
    else
      target->Blt(sprite.get(), b.x, b.y, b.src, Color::White, 0);
    ASSERT_EQ(SurfaceWords(*target), expected);
  }
}

// Tinted stores are the per-pixel ones; what the rows may get wrong is where
// each entry lands: a mirrored or palettised tinted blit lands as a plain one
// of the mirrored pixels.
TEST_P(SurfaceTest, TintedBlitsLandMirroredAndPalettisedAsPlainOnes) {
  std::mt19937 random(1);
  const Color tints[] = {Color(200, 200, 200, 255), Color(255, 128, 40, 255), Color(90, 90, 90, 160),
                         Color(30, 200, 120, 77)};
  for (int round = 0; round < 80; ++round) {
    RandomBlit b = MakeBlit(random);
    b.src = Rect(0, 0, b.width, b.height);
    const Color& tint = tints[round % 4];
    const std::vector<std::uint32_t> pixels =
        RandomPixels(random, static_cast<std::size_t>(b.width) * b.height, b.palette ? 40 : 0);
    // The flipped pixels are what should appear on the screen in either case: a mirrored round
    // draws the original pixels through BltMirror, another draws the flipped ones through Blt.
    std::vector<std::uint32_t> flipped = pixels;
    for (int row = 0; row < b.height; ++row)
      std::reverse(flipped.begin() + row * b.width, flipped.begin() + (row + 1) * b.width);
    // Two copies of one generator state give both screens the same ground. The generator itself
    // isn't advanced by them, but the sprite's draws at the start of the next round move it on.
    const std::mt19937 ground = random;
    std::mt19937 first = ground, second = ground;
    auto tested = RandomScreen(screen, first);
    auto plain = RandomScreen(screen, second);
    auto sprite = MakeSprite(screen, b, b.mirror ? pixels : flipped);
    const RandomBlit byBits{b.width, b.height, b.x, b.y, b.src, false, false};
    auto reference = MakeSprite(screen, byBits, flipped);
    if (b.mirror)
      tested->BltMirror(sprite.get(), b.x, b.y, b.src, tint, 0);
    else
      tested->Blt(sprite.get(), b.x, b.y, b.src, tint, 0);
    plain->Blt(reference.get(), b.x, b.y, b.src, tint, 0);
    ASSERT_EQ(SurfaceWords(*tested), SurfaceWords(*plain)) << "round " << round;
  }
}

// The filtered stretch blends a picture of its result straight from the
// picture's pixels: as the normal blit of that picture lands.
TEST_P(SurfaceTest, FilteredStretchesLandAsTheBlitOfTheirPicture) {
  std::mt19937 random(1);
  auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int round = 0; round < 40; ++round) {
    const int width = in(2, 30), height = in(2, 20);
    auto sprite = screen.Image(width, height, RandomPixels(random, static_cast<std::size_t>(width) * height, 0));
    const Rect dest(in(-10, kScreenWidth - 5), in(-10, kScreenHeight - 5), in(1, 60), in(1, 40));
    const Color tint = round % 3 == 0 ? Color(120, 220, 60, 200) : Color::White;
    const std::mt19937 ground = random;
    std::mt19937 first = ground, second = ground;
    auto stretched = RandomScreen(screen, first);
    auto blitted = RandomScreen(screen, second);
    // The whole sprite or a part of it, on the whole screen or inside a clip.
    const Rect all(0, 0, kScreenWidth, kScreenHeight);
    // The round number pairs the choices: rounds 0 and 1 of each four use the whole screen and 2
    // and 3 a clip, while odd rounds take a part of the sprite. As the tint follows a cycle of
    // three, twelve rounds cover each combination.
    const int cutX = round % 2 == 0 ? 0 : in(0, width - 1), cutY = round % 2 == 0 ? 0 : in(0, height - 1);
    const Rect src(cutX, cutY, round % 2 == 0 ? width : in(1, width - cutX), round % 2 == 0 ? height : in(1, height - cutY));
    const Rect clip = round % 4 < 2 ? all : Rect(in(0, 20), in(0, 15), in(5, 50), in(5, 40));
    stretched->StretchBlt(sprite.get(), dest, src, clip, tint, 0, false);
    Kite::DRect clippedSrc;
    Rect clippedDest;
    // When nothing is left after clipping, the second screen stays as it was, and the stretch must
    // not have changed a pixel either.
    if (Kite::ClipStretch(src, clip.Intersection(all), dest, clippedSrc, clippedDest) && clippedDest.width > 0 &&
        clippedDest.height > 0) {
      Kite::MemoryImage picture;
      picture.Create(clippedDest.width, clippedDest.height);
      // The picture is made untinted, because the blit below applies the tint; giving it here as
      // well would apply it twice.
      picture.StretchBltFiltered(sprite.get(), Rect(0, 0, clippedDest.width, clippedDest.height), clippedSrc,
                                 Color::White, 0);
      blitted->Blt(&picture, clippedDest.x, clippedDest.y, Rect(0, 0, clippedDest.width, clippedDest.height), tint,
                   0);
    }
    ASSERT_EQ(SurfaceWords(*stretched), SurfaceWords(*blitted)) << "round " << round;
  }
}

}  // namespace
}  // namespace surface_test
