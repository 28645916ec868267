// Fills, coverage spans and lines of surface images, drawn into the locked
// surface in its own pixel format. Every rectangle, span and pixel is kept
// inside the surface, whatever the caller passes.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/DDImage.hpp"

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/LineWalk.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SurfacePixels.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

// Draws by turning a colour into the surface's channel layout once and running a small per-pixel
// function over a clipped rectangle, span or line walk. FillRect and the line calls first pick a
// route: the 3-D screen goes to D3DInterface, in-memory drawing to MemoryImage, and the rest to
// the locked surface. A surface routine locks, builds a SurfacePixels from mLockDesc, draws and
// unlocks, so nothing may return between a successful lock and UnlockSurface. Blends weight colour
// and old pixel by parts of 256, and the rounding differs on purpose between fills, lines and
// spans.
std::uint32_t Channel(int component) { return static_cast<std::uint32_t>(component); }

// The colour's channel values v_c, in the surface's channel order.
struct ChannelValues {
  std::uint32_t red, green, blue;
};

ChannelValues ValuesOf(const Color& color) { return {Channel(color.red), Channel(color.green), Channel(color.blue)}; }

// Sums f(value, channel) over the three channels.
template <class F>
std::uint32_t OverChannels(const SurfacePixels& s, const ChannelValues& v, F f) {
  // The sum works as a bitwise join only because the callers' f masks its result to its own
  // channel, so no two terms share a bit.
  return f(v.red, s.red) + f(v.green, s.green) + f(v.blue, s.blue);
}

// The additive addends k_c = (v_c × a / 255) in the channel's own units.
ChannelValues AdditiveAddends(const SurfacePixels& s, const Color& color) {
  auto k = [&color](int v, const SurfaceChannel& c) {
    // With v 200 and alpha 128 the product is 25600 / 255 = 100, and a 5-bit channel takes 100 >>
    // 3 = 12. A channel wider than 8 bits would make the shift count invalid.
    return static_cast<std::uint32_t>(v * color.alpha / 255) >> (8 - c.bits);
  };
  return {k(color.red, s.red), k(color.green, s.green), k(color.blue, s.blue)};
}

// Add gets the old value and the addend as plain channel values shifted down to bit 0. Bits of d
// outside the three masks are not passed on.
std::uint32_t AddChannels(const SurfacePixels& s, std::uint32_t d, const ChannelValues& k) {
  return s.red.Add((d & s.red.mask) >> s.red.shift, k.red) | s.green.Add((d & s.green.mask) >> s.green.shift, k.green) |
         s.blue.Add((d & s.blue.mask) >> s.blue.shift, k.blue);
}

// Calls paint(pixel) for every pixel of the rectangle, in the surface's word.
template <class Paint>
void PaintRect(const SurfacePixels& surface, const Rect& rect, Paint paint) {
  // The tag carries only the pixel type; its pointer value is not used.
  WithPixelType(surface, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      Pixel* row = surface.At<Pixel>(rect.x, y);
      // Nothing is clipped here, so the rectangle must already lie inside the surface. Pixels are
      // painted once, left to right, and FillSpansCoverage depends on that order to step through
      // its weights.
      for (int x = 0; x < rect.width; ++x) row[x] = static_cast<Pixel>(paint(std::uint32_t{row[x]}));
    }
  });
}

// Whether the surface keeps 8-bit channels as 0x??RRGGBB words.
bool IsRgb888(const SurfacePixels& s) {
  // The masks are compared as well as the depth, because a 32-bit surface with another channel
  // order must take the general path.
  return s.depth == 32 && s.red.mask == 0xFF0000 && s.green.mask == 0xFF00 && s.blue.mask == 0xFF;
}

// The translucent fill of 8-8-8 pixels: each channel c becomes
// (c × keep) >> 8 plus the colour's share, and the top byte 0, as `blend`
// makes each pixel; four pixels at a time in 16-bit lanes, `blend` for the
// last few of a row. No channel carries: the share is at most
// (255 × alpha + 127) / 256 and the kept part 255 × keep / 256, with alpha
// and keep adding up to 256. A dimmed screen is a whole-screen fill every frame.
template <class Blend>
void BlendRgb888Rows(const SurfacePixels& surface, const Rect& rect, std::uint32_t share, std::uint32_t keep,
                     Blend blend) {
  const __m128i zero = _mm_setzero_si128();
  const auto k = static_cast<short>(keep);
  // The zero weight in lanes 3 and 7 clears the top byte of both pixels. keep is at most 256, so a
  // product is at most 255 × 256 = 65280 and the low 16 bits hold all of it.
  const __m128i weights = _mm_set_epi16(0, k, k, k, 0, k, k, k);
  const __m128i shares = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(share)), zero);
  auto scaled = [&](__m128i channels) {
    // The shift must be the logical one, since a product above 32767 has its sign bit set. With
    // keep 128, a channel of 200 leaves 100, and a share of 50 brings it to 150.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(channels, weights), 8), shares);
  };
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::uint32_t* row = surface.At<std::uint32_t>(rect.x, y);
    int x = 0;
    for (; x + 4 <= rect.width; x += 4) {
      auto* four = reinterpret_cast<__m128i*>(row + x);
      // The load and store are the unaligned kind because the clipped left edge can start at any
      // pixel.
      const __m128i pixels = _mm_loadu_si128(four);
      // Low half first keeps the four pixels in order. The lanes hold at most 255, so the
      // saturating pack changes no value.
      _mm_storeu_si128(four, _mm_packus_epi16(scaled(_mm_unpacklo_epi8(pixels, zero)),
                                              scaled(_mm_unpackhi_epi8(pixels, zero))));
    }
    // A width of 7 takes one step of four above and three pixels here; both must give the same
    // result or the right edge would show a seam.
    for (; x < rect.width; ++x) row[x] = blend(row[x]);
  }
}

// Sets count pixels to one value, eight bytes at a time where it can.
template <class Pixel>
void FillRow(Pixel* row, int count, Pixel pixel) {
  std::uint64_t pattern = pixel;
  // Doubles the filled part on each pass: a 16-bit 0x1234 becomes 0x12341234 and then fills all 64
  // bits.
  for (std::size_t bits = sizeof(Pixel) * 8; bits < 64; bits *= 2) pattern |= pattern << bits;
  // Single pixels are written up to an 8-byte boundary, so the word writes below are aligned: at
  // most three for 16-bit pixels and one for 32-bit ones.
  while (count > 0 && reinterpret_cast<std::uintptr_t>(row) % 8 != 0) {
    *row++ = pixel;
    --count;
  }
  constexpr int kPerWord = static_cast<int>(8 / sizeof(Pixel));
  // From a boundary, 11 pixels of 16 bits take two words for eight of them, and the fill below
  // writes the last three.
  for (; count >= kPerWord; count -= kPerWord, row += kPerWord) std::memcpy(row, &pattern, 8);
  std::fill_n(row, count, pixel);
}

// Sets every pixel of the rectangle to one value: the first row word by word,
// the others copied from it.
void FillRows(const SurfacePixels& surface, const Rect& rect, std::uint32_t pixel) {
  // The rectangle must be clipped and not empty, because the first row is written before any
  // height is looked at.
  WithPixelType(surface, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    const Pixel* first = surface.At<Pixel>(rect.x, rect.y);
    FillRow(surface.At<Pixel>(rect.x, rect.y), rect.width, static_cast<Pixel>(pixel));
    for (int y = rect.y + 1; y < rect.y + rect.height; ++y)
      std::memcpy(surface.At<Pixel>(rect.x, y), first, static_cast<std::size_t>(rect.width) * sizeof(Pixel));
  });
}

// Reads and writes single pixels of a locked surface, ignoring any outside it.
class PixelAccess {
 public:
  PixelAccess(const SurfacePixels& surface, int width, int height)
      : surface_(surface), width_(width), height_(height) {}

  template <class Op>
  void Apply(int x, int y, Op op) const {
    // The bounds test has to come before At forms a pointer. A depth other than 16 or 32 leaves
    // the pixel as it was.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (surface_.depth == 16) {
      std::uint16_t* p = surface_.At<std::uint16_t>(x, y);
      *p = static_cast<std::uint16_t>(op(std::uint32_t{*p}));
    } else if (surface_.depth == 32) {
      std::uint32_t* p = surface_.At<std::uint32_t>(x, y);
      *p = op(*p);
    }
  }

 private:
  // Held by reference, so the SurfacePixels must outlive this object, and the surface must stay
  // locked while Apply is in use.
  const SurfacePixels& surface_;
  int width_;
  int height_;
};

// The one-pixel line's pixel operations: opaque normal colours replace, others
// blend, both rounding by half the mask; additive ones add through the tables.
std::uint32_t LineColor(const SurfacePixels& s, const ChannelValues& v, std::uint32_t alpha) {
  if (alpha == 255)
    return OverChannels(s, v, [](std::uint32_t c, const SurfaceChannel& ch) {
      // For a 5-bit mask of 31, a value of 255 gives (255 × 31 + 15) >> 8 = 30.
      return ((c * ch.mask + (ch.mask >> 1)) >> 8) & ch.mask;
    });
  return OverChannels(s, v, [alpha](std::uint32_t c, const SurfaceChannel& ch) {
    // Alpha is applied first, in 8-bit units: 200 at alpha 128 becomes (25600 + 128) >> 8 = 100,
    // which is then scaled to the mask.
    return ((((c * alpha + 128) >> 8) * ch.mask + (ch.mask >> 1)) >> 8) & ch.mask;
  });
}

// The part of the old pixel that stays under a translucent line, to be added to LineColor's share.
// Its weight 256 - alpha complements the alpha used there. Even 0xFF0000 × 256 plus half the mask
// fits in 32 bits.
std::uint32_t KeepLine(const SurfacePixels& s, std::uint32_t d, std::uint32_t alpha) {
  auto keep = [d, alpha](const SurfaceChannel& ch) {
    return (((d & ch.mask) * (256 - alpha) + (ch.mask >> 1)) >> 8) & ch.mask;
  };
  return keep(s.red) + keep(s.green) + keep(s.blue);
}

}  // namespace

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing()) d3d->FillRect(rect, color, drawMode, GetGraphics());
    return;
  }
  ScanAlpha();
  if (DrawsInMemory()) {
    // GetBits is asked first, and the base class fill runs only when it returns bits.
    if (GetBits() != nullptr) MemoryImage::FillRect(rect, color, drawMode);
    return;
  }
  // Modes other than 0 and 1 draw nothing on the surface, though the memory copies are still
  // dropped.
  if (drawMode == 0) FillRectNormal(rect, color);
  if (drawMode == 1) FillRectAdditive(rect, color);
  DropMemoryCopies();
}

void DDImage::FillRectNormal(const Rect& rect, const Color& color) {
  if (mDrawNothing || !LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  // An empty intersection skips both drawing branches but still reaches UnlockSurface.
  const Rect inside = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  const ChannelValues v = ValuesOf(color);
  const auto a = Channel(color.alpha);
  const bool wide = s.depth == 32;
  if (inside.width > 0 && inside.height > 0 && a == 255) {
    // 16 bits round up by a whole mask; 32 bits truncate, so 255 gives 254.
    const std::uint32_t pixel = OverChannels(s, v, [wide](std::uint32_t c, const SurfaceChannel& ch) {
      // In 16 bits, 255 on a 5-bit channel gives (255 × 31 + 31) >> 8 = 31, the full value.
      return ((c * ch.mask + (wide ? 0 : ch.mask)) >> 8) & ch.mask;
    });
    FillRows(s, inside, pixel);
  } else if (inside.width > 0 && inside.height > 0) {
    const std::uint32_t q = OverChannels(s, v, [a, wide](std::uint32_t c, const SurfaceChannel& ch) {
      // In 32 bits, 100 at alpha 128 gives (12800 + 127) >> 8 = 50, and scaling by the mask leaves
      // 50. This share is the same for the whole rectangle, so it is worked out once.
      return ((((c * a + (wide ? 127 : 128)) >> 8) * ch.mask + ch.mask) >> 8) & ch.mask;
    });
    const std::uint32_t round = wide ? 0 : 1;
    const auto blend = [&](std::uint32_t d) {
      auto keep = [&](const SurfaceChannel& ch) {
        // With 16-bit rounding, share and kept part of a 6-bit channel come to at most 63 × 258 /
        // 256, about 63.5, so the sum below cannot carry into the next channel.
        return (((d & ch.mask) * (256 - a) + ch.mask * round) >> 8) & ch.mask;
      };
      return q + keep(s.red) + keep(s.green) + keep(s.blue);
    };
    if (IsRgb888(s))
      BlendRgb888Rows(s, inside, q, 256 - a, blend);
    else
      PaintRect(s, inside, blend);
  }
  UnlockSurface();
}

void DDImage::FillRectAdditive(const Rect& rect, const Color& color) {
  if (mDrawNothing || !LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const Rect inside = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (inside.width > 0 && inside.height > 0) {
    const ChannelValues k = AdditiveAddends(s, color);
    PaintRect(s, inside, [&](std::uint32_t d) { return AddChannels(s, d, k); });
  }
  UnlockSurface();
}

// Spans are blended normally whatever the mode. On the 3-D screen they are
// drawn into a picture of their bounds, which is then blitted; the caller's
// spans are not moved for that.
void DDImage::FillSpansCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                const std::uint8_t* coverage, int coverageX, int coverageY, int coverageRowLength,
                                int coverageHeight) {
  if (count <= 0 || spans == nullptr || coverage == nullptr) return;
  if (Uses3DScreen()) {
    // The bounds are inclusive, hence the - 1 here and the + 1 at Create. Spans at x 10 of width 5
    // and x 8 of width 3 give 8 to 14, a picture 7 wide.
    int minX = spans[0].x, maxX = spans[0].x + spans[0].width - 1, minY = spans[0].y, maxY = spans[0].y;
    for (int i = 1; i < count; ++i) {
      minX = std::min(minX, spans[i].x);
      maxX = std::max(maxX, spans[i].x + spans[i].width - 1);
      minY = std::min(minY, spans[i].y);
      maxY = std::max(maxY, spans[i].y);
    }
    std::vector<Span> moved(spans, spans + count);
    for (Span& span : moved) {
      span.x -= minX;
      span.y -= minY;
    }
    MemoryImage picture(mApp);
    picture.Create(maxX - minX + 1, maxY - minY + 1);
    // The coverage origin moves by the same amounts as the spans, so a pixel still meets the
    // weight it had before the move.
    picture.FillSpansCoverage(moved.data(), count, color, drawMode, coverage, coverageX - minX, coverageY - minY,
                              coverageRowLength, coverageHeight);
    // The colour is already in the picture, so it is blitted with white; passing the colour again
    // would apply it twice.
    Blt(&picture, minX, minY, Rect(0, 0, picture.mWidth, picture.mHeight), Color::White, drawMode);
    return;
  }
  if (!LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const ChannelValues v = ValuesOf(color);
  const std::uint32_t p = OverChannels(s, v, [](std::uint32_t c, const SurfaceChannel& ch) {
    return ((c * ch.mask) >> 8) & ch.mask;
  });
  const auto a = Channel(color.alpha);
  // Clipping to the image and the coverage block together keeps both the pixel writes and the
  // weight reads in range.
  const Rect area = Rect(0, 0, mWidth, mHeight).Intersection(Rect(coverageX, coverageY, coverageRowLength, coverageHeight));
  for (int i = 0; i < count; ++i) {
    const Rect span = Rect(spans[i].x, spans[i].y, spans[i].width, 1).Intersection(area);
    if (span.width <= 0 || span.height <= 0) continue;
    // Points at the weight of the first clipped pixel. With coverageX 10, a row length of 20 and a
    // span starting at x 12 in the second row, the offset is 20 + 2 = 22. Clipping rules out
    // negative differences.
    const std::uint8_t* weights =
        coverage + static_cast<std::size_t>(span.y - coverageY) * coverageRowLength + (span.x - coverageX);
    // Restarts for each span; the span is one row high, so a single counter is enough.
    int column = 0;
    PaintRect(s, span, [&](std::uint32_t d) {
      // Weight 0 gives t = 0 and leaves the pixel's colour channels unchanged, since d × 256 >> 8
      // is d. Weight 255 at alpha 255 gives t = 255, and weight 127 at alpha 128 gives 64.
      const std::uint32_t t = ((weights[column++] + 1u) * a) >> 8;
      auto mix = [&](const SurfaceChannel& ch) {
        return (((d & ch.mask) * (256 - t) + (p & ch.mask) * t) >> 8) & ch.mask;
      };
      return mix(s.red) | mix(s.green) | mix(s.blue);
    });
  }
  UnlockSurface();
  DropMemoryCopies();
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing()) d3d->DrawLine(x1, y1, x2, y2, color, drawMode, GetGraphics());
    return;
  }
  if (DrawsInMemory()) {
    if (GetBits() != nullptr) MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  // Finite comes first so that no NaN or infinity reaches the clipping or the conversions to int.
  if (!Finite(x1, y1, x2, y2) || !ClipLine(x1, y1, x2, y2, Rect(0, 0, mWidth, mHeight))) return;
  if (y1 == y2) {
    const int left = TruncateToInt(std::min(x1, x2));
    // Both end pixels belong to the line: x from 3 to 7 is a fill of width 5. FillRect does its
    // own alpha scan and dropping of copies, so only the sloping branch does them itself.
    FillRect(Rect(left, TruncateToInt(y1), TruncateToInt(std::max(x1, x2)) - left + 1, TruncateToInt(y2 - y1 + 1)),
             color, drawMode);
  } else if (x1 != x2) {
    ScanAlpha();
    if (drawMode == 0) DrawLineNormalSurface(x1, y1, x2, y2, color);
    if (drawMode == 1) DrawLineAdditiveSurface(x1, y1, x2, y2, color);
    DropMemoryCopies();
  } else {
    const int top = TruncateToInt(std::min(y1, y2));
    FillRect(Rect(TruncateToInt(x1), top, TruncateToInt(x2 - x1 + 1), TruncateToInt(std::max(y1, y2)) - top + 1),
             color, drawMode);
  }
}

void DDImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing()) d3d->DrawLine(x1, y1, x2, y2, color, drawMode, GetGraphics());
    return;
  }
  if (DrawsInMemory()) {
    if (GetBits() != nullptr) MemoryImage::DrawLineSmooth(x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (!Finite(x1, y1, x2, y2) || !ClipLine(x1, y1, x2, y2, Rect(0, 0, mWidth, mHeight))) return;
  // Level and upright lines have no neighbour to share weight with, so DrawLine's plain fill
  // serves them. This also keeps both slope divisions in DrawLineSmoothSurface away from zero.
  if (y1 == y2 || x1 == x2) {
    DrawLine(x1, y1, x2, y2, color, drawMode);
    return;
  }
  ScanAlpha();
  if (drawMode == 0) DrawLineSmoothSurface(x1, y1, x2, y2, color);
  DropMemoryCopies();
}

void DDImage::DrawLineNormalSurface(double x1, double y1, double x2, double y2, const Color& color) {
  if (mDrawNothing || !LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const PixelAccess pixels(s, mWidth, mHeight);
  const auto a = Channel(color.alpha);
  const std::uint32_t p = LineColor(s, ValuesOf(color), a);
  WalkLine(x1, y1, x2, y2, [&](int x, int y) {
    // p is the finished pixel when opaque, but only the colour's share otherwise, so the old
    // pixel's part must then be added.
    pixels.Apply(x, y, [&](std::uint32_t d) { return a == 255 ? p : p + KeepLine(s, d, a); });
  });
  UnlockSurface();
}

void DDImage::DrawLineAdditiveSurface(double x1, double y1, double x2, double y2, const Color& color) {
  if (mDrawNothing || !LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const PixelAccess pixels(s, mWidth, mHeight);
  const ChannelValues k = AdditiveAddends(s, color);
  WalkLine(x1, y1, x2, y2, [&](int x, int y) {
    pixels.Apply(x, y, [&](std::uint32_t d) { return AddChannels(s, d, k); });
  });
  UnlockSurface();
}

// A Wu-style walk in 16.16 fixed point: each step covers the pixel on the line
// and its neighbour across the minor axis with complementary weights. The
// neighbour is drawn only inside the image.
void DDImage::DrawLineSmoothSurface(double x1, double y1, double x2, double y2, const Color& color) {
  if (!LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const PixelAccess pixels(s, mWidth, mHeight);
  const std::uint32_t p = OverChannels(s, ValuesOf(color), [](std::uint32_t c, const SurfaceChannel& ch) {
    return ((c * ch.mask) >> 8) & ch.mask;
  });
  const auto a = Channel(color.alpha);
  const std::uint32_t spread = s.SpreadMask();
  auto blend = [&](int x, int y, std::uint32_t w) {
    // Scales the weight by alpha: 255 at alpha 128 becomes 255 × 129 >> 8 = 128. At alpha 255 the
    // factor would be 256 / 256, so the step is skipped.
    if (a != 255) w = (w * (a + 1)) >> 8;
    pixels.Apply(x, y, [&](std::uint32_t d) -> std::uint32_t {
      if (s.depth == 32)
        return ((((p & 0xFF00FF) * w + (d & 0xFF00FF) * (256 - w)) >> 8) & 0xFF00FF) |
               ((((p & 0xFF00) * w + (d & 0xFF00) * (256 - w)) >> 8) & 0xFF00);
      if (spread != 0) {
        // Weights are cut to 5 bits to fit the gaps between the spread channels. Weight 128 gives
        // 16 and 16, while 100 gives 12 and 19, so the two may add up to 31 rather than 32.
        const std::uint32_t src = ((Spread(p, spread) * (w >> 3)) >> 5) & spread;
        const std::uint32_t dst = ((Spread(d, spread) * ((256 - w) >> 3)) >> 5) & spread;
        return (Fold(src) + Fold(dst)) & 0xFFFF;
      }
      auto mix = [&](const SurfaceChannel& ch) {
        return (((p & ch.mask) * w + (d & ch.mask) * (256 - w)) >> 8) & ch.mask;
      };
      return mix(s.red) | mix(s.green) | mix(s.blue);
    });
  };

  int ix1 = TruncateToInt(x1), iy1 = TruncateToInt(y1), ix2 = TruncateToInt(x2), iy2 = TruncateToInt(y2);
  // Ordering the ends by y means y only ever grows; the sign of x is moved into xStep below, which
  // keeps the slope positive.
  if (iy1 > iy2) {
    std::swap(ix1, ix2);
    std::swap(iy1, iy2);
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int nx = ix2 - ix1;
  const int ny = iy2 - iy1;
  double fdx = x2 - x1;
  const double fdy = y2 - y1;
  int xStep = 1;
  if (nx < 0) {
    nx = -nx;
    fdx = -fdx;
    xStep = -1;
  }
  // The starting error is the product of the two fractions: a start at (2.5, 3.5) gives 0.25 ×
  // 65536 = 16384, and so a first weight of 255 - 64 = 191.
  auto e = static_cast<std::int32_t>(static_cast<std::int64_t>(std::abs(x1 - ix1) * std::abs(y1 - iy1) * 65536));
  auto weight = [&e] { return 255 - ((static_cast<std::uint32_t>(e) >> 8) & 0xFF); };
  int x = ix1, y = iy1;
  blend(x, y, weight());
  if (nx < ny) {
    const std::int32_t step = TruncateToInt(fdx / fdy * 65536);
    for (int i = 0; i < ny - 1; ++i) {
      // With a slope of one half the step is 32768. From e = 0, the first row has weight 127 and
      // its neighbour 128; the second reaches 65536, so x moves on and e returns to 0.
      e += step;
      if (e > 0xFFFF) {
        e &= 0xFFFF;
        x += xStep;
      }
      ++y;
      blend(x, y, weight());
      // The neighbour lies on the side the line is heading for, so the test has to cover both the
      // left and the right edge.
      if (x + xStep >= 0 && x + xStep < mWidth) blend(x + xStep, y, 255 - weight());
    }
  } else {
    const std::int32_t step = TruncateToInt(fdy / fdx * 65536);
    for (int i = 0; i < nx - 1; ++i) {
      e += step;
      if (e > 0xFFFF) {
        e &= 0xFFFF;
        ++y;
      }
      x += xStep;
      blend(x, y, weight());
      // y only grows, so the bottom edge is the only one the neighbour can cross.
      if (y < mHeight - 1) blend(x, y + 1, 255 - weight());
    }
  }
  // The loops stop one step short and leave the end to this call, which uses the truncated end
  // point so that accumulated step error cannot shift it.
  blend(ix2, iy2, weight());
  UnlockSurface();
}

}  // namespace Kite
