#pragma once

#include <cstdint>

namespace Kite {

// Conversions between an image's 32-bit ARGB words and the texels of the
// three texture formats. The copiers write count texels and, when padRight is
// set, the last one once more into the next texel, so that filtering at the
// right edge of a piece never reads what the runtime left there.
void CopyPixels8888(void* texels, const std::uint32_t* pixels, int count, bool padRight);
void CopyPixels4444(void* texels, const std::uint32_t* pixels, int count, bool padRight);
void CopyPixels565(void* texels, const std::uint32_t* pixels, int count, bool padRight);

void ReadBack8888(std::uint32_t* pixels, const void* texels, int count);
void ReadBack4444(std::uint32_t* pixels, const void* texels, int count);
void ReadBack565(std::uint32_t* pixels, const void* texels, int count);

// The copier and the reader of a texture format code (8-8-8-8 for unknown codes).
using TexelCopier = void (*)(void*, const std::uint32_t*, int, bool);
using TexelReader = void (*)(std::uint32_t*, const void*, int);
TexelCopier CopierFor(int textureFormat);
TexelReader ReaderFor(int textureFormat);

}  // namespace Kite
