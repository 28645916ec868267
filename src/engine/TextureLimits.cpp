// The texture limits of the device and the sizes of texture pieces under them.
#include "engine/TextureLimits.hpp"

#include <array>

namespace Kite {

TextureLimits gTextureLimits;
std::uint8_t gCurrentTextureFilter = 0;

namespace {

constexpr int SplitTableSize = 2048;

// Here c is the smallest power of two not below i. Size 200 wastes 56 texels in 256 and keeps it;
// 400 would waste 112 in 512, so d goes from 256 (remainder 144) to 128 (remainder 16). The search
// ends at 64 at the latest, where a remainder is under 64.
std::array<int, SplitTableSize> BuildSplitTable() {
  std::array<int, SplitTableSize> table{};
  int c = 1;
  for (int i = 0; i < SplitTableSize; ++i) {
    if (i > c) c *= 2;
    if (c - i <= 64) {
      table[i] = c;
      continue;
    }
    int d = c / 2;
    for (;;) {
      const int r = i % d;
      if (r < 64 || IsPowerOfTwo(r)) break;
      d /= 2;
    }
    table[i] = d;
  }
  return table;
}

// Clamping comes first, so with a power-of-two maximum the rounding of a smaller size cannot pass
// it.
int FitAxis(int size, int maximum, bool powerOfTwo) {
  if (size >= maximum) return maximum;
  return powerOfTwo ? NextPowerOfTwo(size) : SplitTableEntry(size);
}

}  // namespace

std::uint32_t D3DFormatOf(int textureFormat) {
  switch (textureFormat) {
    case TEXFMT_A8R8G8B8: return 21;
    case TEXFMT_A4R4G4B4: return 26;
    case TEXFMT_R5G6B5: return 23;
    default: return 0;
  }
}

int BytesPerTexel(int textureFormat) {
  return textureFormat == TEXFMT_A4R4G4B4 || textureFormat == TEXFMT_R5G6B5 ? 2 : 4;
}

int NextPowerOfTwo(int n) {
  int power = 1;
  while (power < n) power *= 2;
  return power;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int SplitTableEntry(int size) {
  static const std::array<int, SplitTableSize> table = BuildSplitTable();
  if (size < 0) return table[0];
  // Sizes beyond the table share its last entry, 2048.
  return size < SplitTableSize ? table[size] : table[SplitTableSize - 1];
}

void FitTextureSize(int& width, int& height, bool edge, std::uint32_t textureFlags) {
  // This returns before the device limits are applied.
  if ((textureFlags & TEXFLAG_PIECES_64) != 0) {
    width = height = 64;
    return;
  }
  const bool powerOfTwo = edge || (textureFlags & TEXFLAG_MIN_SUBDIVIDE) != 0;
  width = FitAxis(width, gTextureLimits.maxWidth, powerOfTwo);
  height = FitAxis(height, gTextureLimits.maxHeight, powerOfTwo);
  if (width < gTextureLimits.minWidth) width = gTextureLimits.minWidth;
  if (height < gTextureLimits.minHeight) height = gTextureLimits.minHeight;
  // The 64-bit type keeps the products below from overflowing int. Only the shorter side grows:
  // 256 × 16 under an aspect of 8 becomes 256 × 32, and doubling preserves powers of two.
  const long long aspect = gTextureLimits.maxAspect;
  if (width > height) {
    while (width > aspect * height) height *= 2;
  } else if (height > width) {
    while (height > aspect * width) width *= 2;
  }
}

}  // namespace Kite
