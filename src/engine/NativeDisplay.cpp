#include "engine/NativeDisplay.hpp"

namespace Kite {

namespace {

void MeasureChannel(std::uint32_t mask, std::uint32_t& shift, std::uint32_t& bits) {
  if (mask == 0) return;
  shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // The largest i + 1 with a bit of the mask at or above i + shift.
  for (std::uint32_t i = 0; i + shift < 32; ++i)
    if ((mask >> (i + shift)) != 0) bits = i + 1;
}

}  // namespace

void NativeDisplay::SetChannelMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  mRedMask = red;
  mGreenMask = green;
  mBlueMask = blue;
  MeasureChannel(red, mRedShift, mRedBits);
  MeasureChannel(green, mGreenShift, mGreenBits);
  MeasureChannel(blue, mBlueShift, mBlueBits);
}

}  // namespace Kite
