// Texel conversions of the image textures.
#include "engine/TexturePixels.hpp"

#include <cstring>

#include "engine/TextureLimits.hpp"

namespace Kite {
namespace {

// Keeps the top four bits of each channel without rounding: 0x80FF4020 becomes 0x8F42.
std::uint16_t To4444(std::uint32_t a) {
  return static_cast<std::uint16_t>(((a >> 16) & 0xF000) | ((a >> 12) & 0x0F00) | ((a >> 8) & 0x00F0) |
                                    ((a >> 4) & 0x000F));
}

// Alpha is dropped and the channels are cut to 5, 6 and 5 bits: 0xFFFF4020 becomes 0xFA04.
std::uint16_t To565(std::uint32_t a) {
  return static_cast<std::uint16_t>(((a >> 8) & 0xF800) | ((a >> 5) & 0x07E0) | ((a >> 3) & 0x001F));
}

// Convert is a template argument, so one loop serves each format without a call through a run-time
// pointer. With padRight the destination needs room for count + 1 texels.
template <typename Texel, Texel (*Convert)(std::uint32_t)>
void CopyRow(void* texels, const std::uint32_t* pixels, int count, bool padRight) {
  auto* out = static_cast<Texel*>(texels);
  for (int i = 0; i < count; ++i) out[i] = Convert(pixels[i]);
  // An empty row has no last texel to repeat, hence the count test.
  if (padRight && count > 0) out[count] = out[count - 1];
}

std::uint32_t Same(std::uint32_t a) { return a; }

template <typename Texel, std::uint32_t (*Convert)(Texel)>
void ReadRow(std::uint32_t* pixels, const void* texels, int count) {
  const auto* in = static_cast<const Texel*>(texels);
  for (int i = 0; i < count; ++i) pixels[i] = Convert(in[i]);
}

// The low four bits of each channel come back as zero, so 0x8F42 reads as 0x80F04020 and white as
// 0xF0F0F0F0. Converting that again gives the same texel.
std::uint32_t From4444(std::uint16_t t) {
  return ((t & 0xF000u) << 16) | ((t & 0x0F00u) << 12) | ((t & 0x00F0u) << 8) | ((t & 0x000Fu) << 4);
}

// The format stores no alpha, so pixels read back opaque; the lost low bits stay zero and white
// returns as 0xFFF8FCF8.
std::uint32_t From565(std::uint16_t t) {
  return 0xFF000000u | ((t & 0xF800u) << 8) | ((t & 0x07E0u) << 5) | ((t & 0x001Fu) << 3);
}

}  // namespace

void CopyPixels8888(void* texels, const std::uint32_t* pixels, int count, bool padRight) {
  CopyRow<std::uint32_t, Same>(texels, pixels, count, padRight);
}
void CopyPixels4444(void* texels, const std::uint32_t* pixels, int count, bool padRight) {
  CopyRow<std::uint16_t, To4444>(texels, pixels, count, padRight);
}
void CopyPixels565(void* texels, const std::uint32_t* pixels, int count, bool padRight) {
  CopyRow<std::uint16_t, To565>(texels, pixels, count, padRight);
}

void ReadBack8888(std::uint32_t* pixels, const void* texels, int count) {
  // Texels already have the pixel layout, so bytes are copied as they are. The test also stops a
  // negative count from turning into a huge size.
  if (count > 0) std::memcpy(pixels, texels, static_cast<std::size_t>(count) * 4);
}
void ReadBack4444(std::uint32_t* pixels, const void* texels, int count) {
  ReadRow<std::uint16_t, From4444>(pixels, texels, count);
}
void ReadBack565(std::uint32_t* pixels, const void* texels, int count) {
  ReadRow<std::uint16_t, From565>(pixels, texels, count);
}

TexelCopier CopierFor(int textureFormat) {
  if (textureFormat == TEXFMT_A4R4G4B4) return CopyPixels4444;
  if (textureFormat == TEXFMT_R5G6B5) return CopyPixels565;
  return CopyPixels8888;
}

TexelReader ReaderFor(int textureFormat) {
  if (textureFormat == TEXFMT_A4R4G4B4) return ReadBack4444;
  if (textureFormat == TEXFMT_R5G6B5) return ReadBack565;
  return ReadBack8888;
}

}  // namespace Kite
