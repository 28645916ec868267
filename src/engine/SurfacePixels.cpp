/*
 * Describes a locked surface to the drawing code: masks come from the lock, shifts and widths from
 * the display layout, and each channel borrows a shared clamp table chosen by its width.
 */
#include "engine/SurfacePixels.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

const std::int32_t* SaturationTableOf(std::uint32_t bits) {
  // Built on the first call and kept unchanged, so the pointers held by channels stay valid.
  static const std::array<std::vector<std::int32_t>, 9> tables = [] {
    std::array<std::vector<std::int32_t>, 9> made;
    for (std::int32_t width = 0; width <= 8; ++width) {
      const std::int32_t max = (1 << width) - 1;
      // Two values up to max sum to at most 2 * max: at width 5, 20 + 15 reads entry 35, which
      // holds 31.
      for (std::int32_t i = 0; i <= 2 * max; ++i) made[static_cast<std::size_t>(width)].push_back(std::min(i, max));
    }
    return made;
  }();
  return tables[std::min<std::uint32_t>(bits, 8)].data();
}

// The pitch counts bytes, so 1280 at 16 bits steps 640 pixels; rowPixels relies on depth being
// declared first.
SurfacePixels::SurfacePixels(const platform::DDSURFACEDESC& lock, const NativeDisplay& layout)
    : depth(lock.ddpfPixelFormat.dwRGBBitCount),
      bits(static_cast<std::uint8_t*>(lock.lpSurface)),
      rowPixels(depth == 16 ? lock.lPitch / 2 : depth == 32 ? lock.lPitch / 4 : 0),
      red{lock.ddpfPixelFormat.dwRBitMask, layout.mRedShift, layout.mRedBits, SaturationTableOf(layout.mRedBits)},
      green{lock.ddpfPixelFormat.dwGBitMask, layout.mGreenShift, layout.mGreenBits,
            SaturationTableOf(layout.mGreenBits)},
      blue{lock.ddpfPixelFormat.dwBBitMask, layout.mBlueShift, layout.mBlueBits, SaturationTableOf(layout.mBlueBits)} {}

std::int32_t SurfacePixels::RasterFormat() const {
  if (depth == 32) return kRasterFormat888;
  // Unlike SpreadMask, which tests green alone, this needs all three masks to match.
  if (depth != 16 || blue.mask != 0x001F) return 0;
  if (red.mask == 0xF800 && green.mask == 0x07E0) return kRasterFormat565;
  if (red.mask == 0x7C00 && green.mask == 0x03E0) return kRasterFormat555;
  return 0;
}

}  // namespace Kite
