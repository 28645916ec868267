// Rotated blits of surface images: the bilinear sample of the in-memory
// rotated blit, stored in the surface's own format. The store is chosen once
// per call; untinted normal drawing has fast stores for 5-6-5, 5-5-5 and
// 32-bit surfaces. Multiplying and adding work as the unrotated surface blits
// do.
#include <cstdint>
#include <type_traits>

#include "engine/DDImage.hpp"

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/RotatedRows.hpp"
#include "engine/SurfacePixels.hpp"

namespace Kite {

namespace {

// Red and blue of the weighted sum with 8 bits of fraction, and green.
std::uint32_t RedBlueSum(const Sample& s) { return (s.red + s.blue) & 0xFF00FF00; }
std::uint32_t GreenSum(const Sample& s) { return s.green & 0x00FF0000; }

// The weighted source colour in spread form (5-6-5 or 5-5-5).
std::uint32_t SpreadSource(const Sample& s, std::uint32_t k) {
  const std::uint32_t q = (RedBlueSum(s) | GreenSum(s)) >> 8;
  return k == kSpread565 ? ((q & 0xFC00) << 11) + ((q >> 8) & 0xF800) + ((q >> 3) & 0x1F)
                         : ((q & 0xF800) << 10) + ((q >> 9) & 0x7C00) + ((q >> 3) & 0x1F);
}

// The channel's sum at bit position `position` as a value of the channel's width.
std::uint32_t Weighted(std::uint32_t sum, int position, const SurfaceChannel& ch) {
  return sum >> (position + 16 - static_cast<int>(ch.bits));
}

// The same moved to the channel's place.
std::uint32_t Place(std::uint32_t sum, int position, const SurfaceChannel& ch) {
  return Weighted(sum, position, ch) << ch.shift;
}

// The destination channel times the weighted (premultiplied) source channel.
std::uint32_t Times(std::uint32_t d, std::uint32_t sum, int position, const SurfaceChannel& ch) {
  return ((((d & ch.mask) >> ch.shift) * Weighted(sum, position, ch)) >> ch.bits) << ch.shift;
}

// No colour left in the sample: black, or transparent through and through.
bool IsBlack(const Sample& s) { return ((s.red >> 24) | (s.green >> 16) | (s.blue >> 8)) == 0; }

std::uint32_t Keep(std::uint32_t d, const SurfaceChannel& ch, std::uint32_t inv) {
  return (((d & ch.mask) * inv) >> 8) & ch.mask;
}

enum class RotatedStore { Spread, Packed, Generic, Tinted, Additive, Multiply };

}  // namespace

void DDImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                         const Color& color, int drawMode, double angle, float centerX, float centerY) {
  Rect src = srcRect;
  Image* image = ResolveLinkedImage(source, src);
  if (image == nullptr) return;
  ScanAlpha();
  if (Uses3DScreen()) {
    if (D3DInterface* d3d = ScreenDrawing())
      d3d->BltRotated(image, x, y, clipRect, color, drawMode, angle, centerX, centerY, src, GetGraphics());
    return;
  }
  if (mDrawNothing) return;
  if (DrawsInMemory()) {
    if (GetBits() != nullptr)
      MemoryImage::BltRotated(image, x, y, src, clipRect, color, drawMode, angle, centerX, centerY);
    return;
  }
  RotatedSetup r;
  const Rect clip = clipRect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (!RotatedBounds(x, y, src, clip, angle, centerX, centerY, r.bounds)) return;
  if (dynamic_cast<MemoryImage*>(image) == nullptr) {
    DropMemoryCopies();
    return;
  }
  if (!SetUpRotation(image, x, y, src, clip, angle, centerX, centerY, r)) {
    DropMemoryCopies();
    return;
  }
  r.image->ScanAlpha();
  if (!LockSurface()) return;
  const SurfacePixels s(mLockDesc, mSurfaceLayout);
  const bool white = color == Color::White;
  const std::uint32_t spread = gDisplayRedHigh ? s.SpreadMask() : 0;
  RotatedStore kind = RotatedStore::Generic;
  if (drawMode == 2)
    kind = RotatedStore::Multiply;
  else if (drawMode != 0)
    kind = RotatedStore::Additive;
  else if (!white)
    kind = RotatedStore::Tinted;
  else if (spread != 0)
    kind = RotatedStore::Spread;
  else if (s.depth == 32 && gDisplayRedHigh)
    kind = RotatedStore::Packed;
  const auto tint = [](int c) { return static_cast<std::uint32_t>(c); };
  const std::uint32_t kRed = tint(color.red * color.alpha / 255), kGreen = tint(color.green * color.alpha / 255),
                      kBlue = tint(color.blue * color.alpha / 255);

  SourceTexels texels(*r.image);
  auto texel = [&texels, &r](int u, int v) { return texels.At(r.src.x + u, r.src.y + v); };
  const bool tintedSample = kind == RotatedStore::Tinted;
  const auto tintAlpha = static_cast<std::uint32_t>(color.alpha);
  // The spans drawn through one store, so that the sample and the store are
  // inlined into the pixel loop.
  auto draw = [&](auto store) {
    WithPixelType(s, [&](auto* tag) {
      using Pixel = std::remove_pointer_t<decltype(tag)>;
      ForEachRotatedSpan(r, angle, [&](int destX, int destY, std::int32_t u, std::int32_t v, std::int32_t du,
                                       std::int32_t dv, std::int64_t count) {
        Pixel* d = s.At<Pixel>(destX, destY);
        if (du == 0x10000 && dv == 0 && texels.Direct()) {
          const UprightSamples upright(texels.Row(r.src.x, r.src.y + (v >> 16), 0), r.image->mWidth, u, v);
          for (std::int64_t k = 0; k < count; ++k, ++d)
            *d = static_cast<Pixel>(store(*d, upright.At(k, tintAlpha, tintedSample)));
          return;
        }
        for (std::int64_t k = 0; k < count; ++k, ++d, u += du, v += dv)
          *d = static_cast<Pixel>(store(*d, SampleAt(texel, u, v, tintAlpha, tintedSample)));
      });
    });
  };
  switch (kind) {
    case RotatedStore::Spread:
      draw([&](std::uint32_t d, const Sample& smp) {
        const std::uint32_t e = (((Spread(d, spread) * ((256 - smp.total) >> 3)) >> 5) & spread) +
                                SpreadSource(smp, spread);
        return Fold(e);
      });
      break;
    case RotatedStore::Packed:
      draw([](std::uint32_t d, const Sample& smp) {
        const std::uint32_t inv = 256 - smp.total;
        return ((((d & 0xFF00FF) * inv + RedBlueSum(smp)) >> 8) & 0xFF00FF) |
               ((((d & 0xFF00) * inv + GreenSum(smp)) >> 8) & 0xFF00);
      });
      break;
    case RotatedStore::Generic:
      draw([&](std::uint32_t d, const Sample& smp) {
        const std::uint32_t inv = 256 - smp.total;
        return (Keep(d, s.red, inv) + Place(smp.red, 16, s.red)) |
               (Keep(d, s.green, inv) + Place(smp.green, 8, s.green)) |
               (Keep(d, s.blue, inv) + Place(smp.blue, 0, s.blue));
      });
      break;
    case RotatedStore::Tinted:
      draw([&](std::uint32_t d, const Sample& smp) {
        const std::uint32_t inv = 256 - smp.total;
        auto part = [&](std::uint32_t sum, int position, const SurfaceChannel& ch, int t) {
          return Keep(d, ch, inv) + Place((sum >> 8) * (static_cast<std::uint32_t>(t) + 1), position, ch);
        };
        return part(smp.red, 16, s.red, color.red) | part(smp.green, 8, s.green, color.green) |
               part(smp.blue, 0, s.blue, color.blue);
      });
      break;
    case RotatedStore::Additive:
      draw([&](std::uint32_t d, const Sample& smp) {
        auto channel = [&](const SurfaceChannel& ch, std::uint32_t added) {
          return static_cast<std::uint32_t>(ch.table[((d & ch.mask) >> ch.shift) + added]) << ch.shift;
        };
        return channel(s.red, ((smp.red >> (32 - s.red.bits)) * kRed) >> 8) |
               channel(s.green, (smp.green * kGreen) >> (24 - s.green.bits + 8)) |
               channel(s.blue, (smp.blue * kBlue) >> (16 - s.blue.bits + 8));
      });
      break;
    case RotatedStore::Multiply:
      // As the unrotated multiply skips its black runs, a black sample leaves
      // the pixel; the colour does not enter.
      draw([&](std::uint32_t d, const Sample& smp) {
        if (IsBlack(smp)) return d;
        return Times(d, smp.red, 16, s.red) | Times(d, smp.green, 8, s.green) | Times(d, smp.blue, 0, s.blue);
      });
      break;
  }
  UnlockSurface();
  DropMemoryCopies();
}

}  // namespace Kite
