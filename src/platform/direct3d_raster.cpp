#include <cstring>

#include "platform/direct3d_memory.hpp"

namespace platform {

namespace {

// A channel of `bits` bits widened to 8 by repeating its high bits below.
std::uint32_t Widen(std::uint32_t value, int bits) {
  std::uint32_t wide = value << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) wide |= wide >> bits;
  return wide & 0xFF;
}

}  // namespace

std::uint32_t D3DBytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return 2;
    default: return 0;
  }
}

std::uint32_t D3DReadPixel(const std::uint8_t* at, D3DFORMAT format) {
  std::uint32_t word = 0;
  std::memcpy(&word, at, D3DBytesPerPixel(format));
  switch (format) {
    case D3DFMT_A8R8G8B8: return word;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8: return 0xFF000000u | (word & 0xFFFFFF);
    case D3DFMT_R5G6B5:
      return 0xFF000000u | Widen(word >> 11 & 0x1F, 5) << 16 | Widen(word >> 5 & 0x3F, 6) << 8 |
             Widen(word & 0x1F, 5);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      const std::uint32_t alpha = format == D3DFMT_X1R5G5B5 || (word & 0x8000) != 0 ? 0xFF000000u : 0;
      return alpha | Widen(word >> 10 & 0x1F, 5) << 16 | Widen(word >> 5 & 0x1F, 5) << 8 | Widen(word & 0x1F, 5);
    }
    case D3DFMT_A4R4G4B4:
      return Widen(word >> 12 & 0xF, 4) << 24 | Widen(word >> 8 & 0xF, 4) << 16 | Widen(word >> 4 & 0xF, 4) << 8 |
             Widen(word & 0xF, 4);
    default: return 0;
  }
}

void D3DWritePixel(std::uint8_t* at, D3DFORMAT format, std::uint32_t argb) {
  std::uint32_t word = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8: word = argb; break;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8: word = 0xFF000000u | argb; break;
    case D3DFMT_R5G6B5: word = (argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F); break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      word = (argb >> 16 & 0x8000) | (argb >> 9 & 0x7C00) | (argb >> 6 & 0x03E0) | (argb >> 3 & 0x001F);
      if (format == D3DFMT_X1R5G5B5) word |= 0x8000;
      break;
    case D3DFMT_A4R4G4B4:
      word = (argb >> 16 & 0xF000) | (argb >> 12 & 0x0F00) | (argb >> 8 & 0x00F0) | (argb >> 4 & 0x000F);
      break;
    default: return;
  }
  std::memcpy(at, &word, D3DBytesPerPixel(format));
}

void D3DRasterise(D3DSurfaceMemory&, const D3DDrawStates&, D3DPRIMITIVETYPE, std::uint32_t,
                  const std::vector<D3DJournalVertex>&) {}

}  // namespace platform
