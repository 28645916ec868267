#pragma once

#include <cstdint>

namespace Kite {

// Texture format codes: the values the texture grids store and the bits of
// the supported-format mask.
inline constexpr int TEXFMT_A8R8G8B8 = 1;
inline constexpr int TEXFMT_A4R4G4B4 = 2;
inline constexpr int TEXFMT_R5G6B5 = 4;

// Texture flags of an image (MemoryImage::mTextureFlags) that steer its grid.
inline constexpr std::uint32_t TEXFLAG_MIN_SUBDIVIDE = 1;  // next power of two, not the split table
inline constexpr std::uint32_t TEXFLAG_PIECES_64 = 2;      // pieces of exactly 64 × 64
inline constexpr std::uint32_t TEXFLAG_A4R4G4B4 = 4;       // 4-bit channels instead of 8-bit
inline constexpr std::uint32_t TEXFLAG_A8R8G8B8 = 8;       // never R5G6B5

// What the device allows of textures, one set for the program. Until a device
// exists every texture is 64 × 64 and no format is supported.
struct TextureLimits {
  int minWidth = 64;
  int minHeight = 64;
  int maxWidth = 64;
  int maxHeight = 64;
  int maxAspect = 1;       // longer side over shorter side
  std::uint32_t formats = 0;  // bits of the texture format codes
};
extern TextureLimits gTextureLimits;

// Stage 0's filter as last written to the device: 0 point, else linear.
extern std::uint8_t gCurrentTextureFilter;

// The device's format for a texture format code; 0 for an unknown code.
std::uint32_t D3DFormatOf(int textureFormat);
int BytesPerTexel(int textureFormat);

int NextPowerOfTwo(int n);
bool IsPowerOfTwo(int n);
// The standard piece size for an image of this size along one axis (0 to
// 2047): one power-of-two texture when it wastes at most 64 texels, else a
// smaller power of two that leaves a remainder under 64 or itself a power of two.
int SplitTableEntry(int size);
// The texture size for a piece of w × h pixels under the current limits; edge
// pieces (and images flagged for minimal subdivision) round up to a power of two.
void FitTextureSize(int& width, int& height, bool edge, std::uint32_t textureFlags);

}  // namespace Kite
