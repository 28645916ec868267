#pragma once

#include <cstdint>

namespace Kite {

// The display's pixel format: the bit count and, per channel, its mask, its
// width in bits and the index of its lowest bit. Display-format image copies
// and the surface blitters pack and unpack pixels with it.
class NativeDisplay {
 public:
  NativeDisplay() = default;
  virtual ~NativeDisplay() = default;

  // Stores the three masks and works out each channel's shift and width; a zero
  // mask leaves its channel's shift and width as they were.
  void SetChannelMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

  std::uint32_t mRGBBits = 0;
  std::uint32_t mRedMask = 0;
  std::uint32_t mGreenMask = 0;
  std::uint32_t mBlueMask = 0;
  std::uint32_t mRedBits = 0;
  std::uint32_t mGreenBits = 0;
  std::uint32_t mBlueBits = 0;
  std::uint32_t mRedShift = 0;
  std::uint32_t mGreenShift = 0;
  std::uint32_t mBlueShift = 0;
};

}  // namespace Kite
