#pragma once

// The software triangle rasteriser: draws strips of textured and colour-shaded
// triangles into 32-bit (ARGB 8888, RGB 888) and 16-bit (565, 555) pixels in
// memory, for the software display path that has no 3-D device.
//
// Use: call InitRasterTable() once at start-up, then RasterTriangleStrip() per
// strip. Everything runs on the main thread: the clipper keeps a static pool of
// the vertices it creates, so the entry is not re-entrant.

#include <cstdint>

namespace Kite {

class Color;
class Rect;

// Destination pixel format codes. Any code but the last three selects 8888.
inline constexpr std::int32_t kRasterFormat8888 = 0x8888;  // 0xAARRGGBB, alpha kept
inline constexpr std::int32_t kRasterFormat888 = 0x888;    // 0xFFRRGGBB, alpha never read
inline constexpr std::int32_t kRasterFormat565 = 0x565;
inline constexpr std::int32_t kRasterFormat555 = 0x555;  // bit 15 written as 0

// A vertex as callers hand it over: x, y in destination pixels (pixel centres on
// whole numbers), u, v as fractions of the texture's width and height, and a
// colour 0xAARRGGBB used when vertex colours are asked for.
struct RasterVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  std::uint32_t color = 0;
};
static_assert(sizeof(RasterVertex) == 20);

// A vertex as the drawing routines take it, every field 16.16 fixed point:
// x, y in pixels, the colour channels 0 to 255 in the integer part, u, v in texels.
struct FixedVertex {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t alpha = 0;
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::int32_t u = 0;
  std::int32_t v = 0;
};

// The texture of a textured triangle. The routines read bits, width and count;
// a texel index at or past count reads as 0 (transparent black).
struct RasterTexture {
  const std::uint32_t* bits = nullptr;  // width × height texels 0xAARRGGBB, row-major
  std::int32_t shift = 16;              // 16 − floor(log2 width); 16 for widths 0 and 1
  std::int32_t widthMask = 0;           // (width − 1) << 16
  std::int32_t heightMask = 0;          // (height − 1) << 16
  std::int32_t width = 0;
  std::int32_t count = 0;  // width × height
  std::int32_t height = 0;
};

// The global colour, alpha first; each channel 0 to 255.
struct RasterColor {
  std::int32_t alpha = 255;
  std::int32_t red = 255;
  std::int32_t green = 255;
  std::int32_t blue = 255;
};

// Inclusive pixel bounds that no routine writes outside, whatever its vertices:
// the strip entry passes its clip rectangle, which the caller keeps inside the
// destination.
struct RasterClip {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = -1;
  std::int32_t bottom = -1;
};

// One drawing routine: draws the triangle of the three consecutive vertices into
// the destination (bits of pixel (0, 0), pitch in bytes). Vertices are only read.
using RasterFunc = void (*)(const FixedVertex* vertices, void* bits, std::int32_t pitch,
                            const RasterTexture& texture, const RasterColor& color, const RasterClip& clip);

// The 128 routines: slot = 32 × format block (0 8888, 1 888, 2 565, 3 555)
// + 16 textured + 8 blended + 4 vertex colours + 2 global colour + linear filtering.
// Empty until InitRasterTable runs.
inline constexpr int kRasterTableSize = 128;
extern RasterFunc gRasterTable[kRasterTableSize];

// Fills every slot of gRasterTable. Called once at start-up, before anything is drawn.
void InitRasterTable();

// The format block of a format code: 0 8888, 1 888, 2 565, 3 555.
int RasterFormatBlock(std::int32_t format);

// Draws one triangle by the routine of the slot the flags and format code select;
// an empty slot draws nothing.
void RasterTriangle(bool textured, bool blended, bool vertexColors, bool globalColor, const FixedVertex* vertices,
                    void* bits, std::int32_t pitch, const RasterTexture& texture, const RasterColor& color,
                    std::int32_t format, bool linearFiltering, const RasterClip& clip);

// Draws one textured triangle additively: each channel of the destination plus
// the texel's, weighted by its alpha and modulated as in normal drawing,
// saturating at full; the destination's alpha stays. Served for every format.
void RasterAdditiveTriangle(bool vertexColors, bool globalColor, const FixedVertex* vertices, void* bits,
                            std::int32_t pitch, const RasterTexture& texture, const RasterColor& color,
                            std::int32_t format, bool linearFiltering, const RasterClip& clip);

// What the strip entry needs of its texture image. The engine's in-memory image
// provides it; the pixels are straight (not multiplied by alpha) 0xAARRGGBB.
class RasterImage {
 public:
  virtual ~RasterImage() = default;
  // Brings HasTransparentPixels and HasSemiTransparentPixels up to date.
  virtual void RescanAlphaFlags() = 0;
  // GetWidth() × GetHeight() pixels, row-major, valid while the image lives; only read here.
  virtual std::uint32_t* GetBits() = 0;
  virtual std::int32_t GetWidth() const = 0;
  virtual std::int32_t GetHeight() const = 0;
  virtual bool HasTransparentPixels() const = 0;      // some pixel has alpha 0
  virtual bool HasSemiTransparentPixels() const = 0;  // some pixel has alpha 1 to 254
};

// Draws the strip of count vertices (triangles 0 1 2, 1 3 2, 2 3 4, ... all of one
// winding), textured when texture is not null, tinted by color unless it is opaque
// white, clipped to clip. Draw mode 0 (normal drawing) draws; draw mode 1 draws
// textured triangles additively; any other mode draws nothing. Linear filtering
// always blends a textured triangle; a triangle with a coordinate that is not a
// finite number draws nothing.
void RasterTriangleStrip(const RasterVertex* vertices, std::int32_t count, RasterImage* texture, const Color& color,
                         std::int32_t drawMode, const Rect& clip, void* bits, std::int32_t pitch, std::int32_t format,
                         bool linearFiltering, bool vertexColors);

// Draws independent triangles, three vertices each, as the strip entry draws
// each of them alone; a triangle with a vertex colour other than 0 is shaded
// by its vertex colours. The call's set-up is done once for all.
void RasterTriangleList(const RasterVertex* vertices, std::int32_t triangles, RasterImage* texture,
                        const Color& color, std::int32_t drawMode, const Rect& clip, void* bits, std::int32_t pitch,
                        std::int32_t format, bool linearFiltering);

}  // namespace Kite
