// The strip entry, the clipper, the routine table and its dispatcher.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/Color.hpp"
#include "engine/Rect.hpp"
#include "engine/rasteriser/RasterPixelOps.hpp"
#include "engine/rasteriser/RasterRoutines.hpp"
#include "engine/rasteriser/RasterSetup.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

RasterFunc gRasterTable[kRasterTableSize] = {};
RasterVertex gRasterClipPool[kRasterClipPoolSize];
std::uint32_t gRasterClipPoolCount = 0;

namespace {

// Clipping ------------------------------------------------------------------

// t runs from the outside vertex toward the inside one, in double precision,
// rounded to a float; each field is then interpolated from the outside vertex.
template <float RasterVertex::*Coordinate>
void SplitAt(RasterVertex* created, const RasterVertex& inside, const RasterVertex& outside, float bound) {
  const auto t = static_cast<float>((double{bound} - outside.*Coordinate) /
                                    (double{inside.*Coordinate} - outside.*Coordinate));
  auto between = [t](float from, float to) { return static_cast<float>(double{from} + (double{to} - from) * t); };
  created->x = between(outside.x, inside.x);
  created->y = between(outside.y, inside.y);
  created->u = between(outside.u, inside.u);
  created->v = between(outside.v, inside.v);
  std::uint32_t color = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto from = static_cast<int>((outside.color >> shift) & 0xFF);
    const auto to = static_cast<int>((inside.color >> shift) & 0xFF);
    color |= static_cast<std::uint32_t>(from + (to - from) * double{t}) << shift;
  }
  created->color = color;
}

RasterVertex* CreateVertex() { return &gRasterClipPool[gRasterClipPoolCount++]; }

// Keeps the vertices whose coordinate is not beyond the bound; a coordinate that
// is not a number compares as inside.
template <float RasterVertex::*Coordinate, bool KeepAbove>
std::uint32_t ClipStage(const RasterVertex* const* input, const RasterVertex** output, float bound) {
  auto outside = [bound](const RasterVertex* vertex) {
    return KeepAbove ? vertex->*Coordinate < bound : vertex->*Coordinate > bound;
  };
  std::uint32_t written = 0;
  for (int i = 0; input[i] != nullptr; ++i) {
    const RasterVertex* current = input[i];
    const RasterVertex* next = input[i + 1] != nullptr ? input[i + 1] : input[0];
    if (!outside(current)) {
      output[written++] = current;
      if (outside(next)) {
        RasterVertex* created = CreateVertex();
        SplitAt<Coordinate>(created, *current, *next, bound);
        output[written++] = created;
      }
    } else if (!outside(next)) {
      RasterVertex* created = CreateVertex();
      SplitAt<Coordinate>(created, *next, *current, bound);
      output[written++] = created;
    }
  }
  output[written] = nullptr;
  return written;
}

// Strip set-up ---------------------------------------------------------------

constexpr std::int32_t SaturatedFixed(double value) {
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

constexpr std::int32_t Saturated32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// Written in place: the strip entry converts three or more vertices per
// triangle, and a record returned and then copied costs more than the
// conversion. Fields the flags leave out keep what they held.
[[gnu::always_inline]] inline void FixVertex(FixedVertex& fixed, const RasterVertex& vertex, bool textured,
                                             std::int32_t textureWidth, std::int32_t textureHeight,
                                             bool vertexColors) {
  fixed.x = SaturatedFixed(vertex.x * 65536.0);
  fixed.y = SaturatedFixed(vertex.y * 65536.0);
  if (textured) {
    fixed.u = SaturatedFixed(textureWidth * double{vertex.u} * 65536.0);
    fixed.v = SaturatedFixed(textureHeight * double{vertex.v} * 65536.0);
  }
  if (vertexColors) {
    fixed.alpha = static_cast<std::int32_t>(((vertex.color >> 24) & 0xFF) << 16);
    fixed.red = static_cast<std::int32_t>(((vertex.color >> 16) & 0xFF) << 16);
    fixed.green = static_cast<std::int32_t>(((vertex.color >> 8) & 0xFF) << 16);
    fixed.blue = static_cast<std::int32_t>((vertex.color & 0xFF) << 16);
  }
}

// A coordinate that is not finite gives no meaningful triangle; it draws nothing.
bool HasFiniteCoordinates(const RasterVertex& vertex, bool textured) {
  return std::isfinite(vertex.x) && std::isfinite(vertex.y) &&
         (!textured || (std::isfinite(vertex.u) && std::isfinite(vertex.v)));
}

// A triangle wholly inside the bounds is its own clipped polygon: the
// clipper would hand back its three vertices as they are.
bool Inside(const RasterVertex* const* triangle, float left, float right, float top, float bottom) {
  for (int k = 0; k < 3; ++k) {
    const RasterVertex& v = *triangle[k];
    if (!(v.x >= left && v.x <= right && v.y >= top && v.y <= bottom)) return false;
  }
  return true;
}

bool SameColor(const FixedVertex& a, const FixedVertex& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The colour that modulates a textured triangle whose three vertices share one
// colour. Its channels step by zero from vertex to vertex, so every pixel takes
// the vertex channels' whole parts (with a global colour, their products with
// it) as a global colour would give them: drawn as by that global colour, the
// triangle gives the same bytes without interpolating four channels a pixel.
RasterColor SharedVertexModulation(const FixedVertex& vertex, bool globalColor, const RasterColor& color) {
  const auto alpha = static_cast<std::uint32_t>(vertex.alpha), red = static_cast<std::uint32_t>(vertex.red);
  const auto green = static_cast<std::uint32_t>(vertex.green), blue = static_cast<std::uint32_t>(vertex.blue);
  const Modulators modulators = globalColor ? CombinedModulators(color, alpha, red, green, blue)
                                            : VertexModulators(alpha, red, green, blue);
  return {static_cast<std::int32_t>(modulators.alpha), static_cast<std::int32_t>(modulators.red),
          static_cast<std::int32_t>(modulators.green), static_cast<std::int32_t>(modulators.blue)};
}

// The routines of one format block: the untextured slots by vertex and global
// colour, the textured slots in slot order (A V G L counting up).
struct FormatRoutines {
  RasterFunc withoutVertexColors;
  RasterFunc vertexColors;
  RasterFunc vertexAndGlobalColors;
  RasterFunc textured[16];
};

void FillBlock(int block, const FormatRoutines& routines) {
  RasterFunc* slots = gRasterTable + 32 * block;
  for (int slot = 0; slot < 16; ++slot) {
    const bool vertexColors = (slot & 4) != 0;
    const bool globalColor = (slot & 2) != 0;
    slots[slot] = !vertexColors ? routines.withoutVertexColors
                  : globalColor ? routines.vertexAndGlobalColors
                                : routines.vertexColors;
  }
  std::copy(std::begin(routines.textured), std::end(routines.textured), slots + 16);
}

}  // namespace

int RasterFormatBlock(std::int32_t format) {
  switch (format) {
    case kRasterFormat888:
      return 1;
    case kRasterFormat565:
      return 2;
    case kRasterFormat555:
      return 3;
    default:
      return 0;
  }
}

std::uint32_t RasterClipLeft(const RasterVertex* const* input, const RasterVertex** output, float bound) {
  return ClipStage<&RasterVertex::x, true>(input, output, bound);
}
std::uint32_t RasterClipRight(const RasterVertex* const* input, const RasterVertex** output, float bound) {
  return ClipStage<&RasterVertex::x, false>(input, output, bound);
}
std::uint32_t RasterClipTop(const RasterVertex* const* input, const RasterVertex** output, float bound) {
  return ClipStage<&RasterVertex::y, true>(input, output, bound);
}
std::uint32_t RasterClipBottom(const RasterVertex* const* input, const RasterVertex** output, float bound) {
  return ClipStage<&RasterVertex::y, false>(input, output, bound);
}

void RasterSplitAtX(RasterVertex* created, const RasterVertex& inside, const RasterVertex& outside, float bound) {
  SplitAt<&RasterVertex::x>(created, inside, outside, bound);
}
void RasterSplitAtY(RasterVertex* created, const RasterVertex& inside, const RasterVertex& outside, float bound) {
  SplitAt<&RasterVertex::y>(created, inside, outside, bound);
}

// A stage leaves either nothing or 3 vertices and more: a polygon with vertices on
// both sides of a bound crosses it at least twice.
std::uint32_t RasterClipTriangle(const RasterVertex** output, const RasterVertex* const* triangle, float left,
                                 float right, float top, float bottom) {
  const RasterVertex* intermediate[kRasterPolygonSize];
  gRasterClipPoolCount = 0;
  if (RasterClipLeft(triangle, intermediate, left) < 3) return 0;
  if (RasterClipRight(intermediate, output, right) < 3) return 0;
  if (RasterClipTop(output, intermediate, top) < 3) return 0;
  return RasterClipBottom(intermediate, output, bottom);
}

FixedVertex RasterFixVertex(const RasterVertex& vertex, bool textured, std::int32_t textureWidth,
                            std::int32_t textureHeight, bool vertexColors) {
  FixedVertex fixed;
  FixVertex(fixed, vertex, textured, textureWidth, textureHeight, vertexColors);
  return fixed;
}

RasterTexture MakeRasterTexture(const std::uint32_t* bits, std::int32_t width, std::int32_t height) {
  const auto w = static_cast<std::uint32_t>(std::max(width, 0));
  const auto h = static_cast<std::uint32_t>(std::max(height, 0));
  RasterTexture texture;
  texture.bits = bits;
  texture.shift = 16 - (w > 1 ? std::bit_width(w) - 1 : 0);
  texture.widthMask = static_cast<std::int32_t>((w - 1) << 16);
  texture.heightMask = static_cast<std::int32_t>((h - 1) << 16);
  texture.width = static_cast<std::int32_t>(w);
  // Wrapping keeps the count within the texels there are.
  texture.count = static_cast<std::int32_t>(w * h);
  texture.height = static_cast<std::int32_t>(h);
  return texture;
}

void InitRasterTable() {
  FillBlock(0, {RasterTri32_0,
                RasterTri8888_V,
                RasterTri8888_VG,
                {RasterTri32_T, RasterTri32_TL, RasterTri8888_TG, RasterTri8888_TGL, RasterTri8888_TV,
                 RasterTri8888_TVL, RasterTri8888_TVG, RasterTri8888_TVGL, RasterTri8888_TA, RasterTri8888_TAL,
                 RasterTri8888_TAG, RasterTri8888_TAGL, RasterTri8888_TAV, RasterTri8888_TAVL, RasterTri8888_TAVG,
                 RasterTri8888_TAVGL}});
  FillBlock(1, {RasterTri32_0,
                RasterTri888_V,
                RasterTri888_VG,
                {RasterTri32_T, RasterTri32_TL, RasterTri888_TG, RasterTri888_TGL, RasterTri888_TV, RasterTri888_TVL,
                 RasterTri888_TVG, RasterTri888_TVGL, RasterTri888_TA, RasterTri888_TAL, RasterTri888_TAG,
                 RasterTri888_TAGL, RasterTri888_TAV, RasterTri888_TAVL, RasterTri888_TAVG, RasterTri888_TAVGL}});
  FillBlock(2, {RasterTri16_0,
                RasterTri565_V,
                RasterTri565_VG,
                {RasterTri565_T, RasterTri565_TL, RasterTri565_TG, RasterTri565_TGL, RasterTri565_TV, RasterTri565_TVL,
                 RasterTri565_TVG, RasterTri565_TVGL, RasterTri565_TA, RasterTri565_TAL, RasterTri565_TAG,
                 RasterTri565_TAGL, RasterTri565_TAV, RasterTri565_TAVL, RasterTri565_TAVG, RasterTri565_TAVGL}});
  FillBlock(3, {RasterTri16_0,
                RasterTri555_V,
                RasterTri555_VG,
                {RasterTri555_T, RasterTri555_TL, RasterTri555_TG, RasterTri555_TGL, RasterTri555_TV, RasterTri555_TVL,
                 RasterTri555_TVG, RasterTri555_TVGL, RasterTri555_TA, RasterTri555_TAL, RasterTri555_TAG,
                 RasterTri555_TAGL, RasterTri555_TAV, RasterTri555_TAVL, RasterTri555_TAVG, RasterTri555_TAVGL}});
}

void RasterTriangle(bool textured, bool blended, bool vertexColors, bool globalColor, const FixedVertex* vertices,
                    void* bits, std::int32_t pitch, const RasterTexture& texture, const RasterColor& color,
                    std::int32_t format, bool linearFiltering, const RasterClip& clip) {
  const int slot = 32 * RasterFormatBlock(format) + 16 * textured + 8 * blended + 4 * vertexColors + 2 * globalColor +
                   linearFiltering;
  if (const RasterFunc routine = gRasterTable[slot]) routine(vertices, bits, pitch, texture, color, clip);
}

namespace {

// What every triangle of one call shares: the bounds, the colour, the texture
// and its flags, worked out once a call.
class TriangleDrawing {
 public:
  TriangleDrawing(RasterImage* texture, const Color& color, std::int32_t drawMode, const Rect& clip, void* bits,
                  std::int32_t pitch, std::int32_t format, bool linearFiltering)
      : bits_(bits),
        pitch_(pitch),
        format_(format),
        linearFiltering_(linearFiltering),
        additive_(drawMode == 1),
        // Normal drawing, and additive drawing of textures; other modes draw nothing.
        draws_(drawMode == 0 || (drawMode == 1 && texture != nullptr)),
        bounds_{clip.x, clip.y, Saturated32(std::int64_t{clip.x} + clip.width - 1),
                Saturated32(std::int64_t{clip.y} + clip.height - 1)},
        // The polygon is cut at the clip rectangle's far edges, not at its
        // last pixels: a pixel exactly on a right or bottom edge is left out,
        // so a cut at the last column would leave that column undrawn.
        left_(static_cast<float>(bounds_.left)),
        right_(static_cast<float>(std::int64_t{clip.x} + clip.width)),
        top_(static_cast<float>(bounds_.top)),
        bottom_(static_cast<float>(std::int64_t{clip.y} + clip.height)),
        globalColor_{color.alpha, color.red, color.green, color.blue},
        tinted_(color != Color::White),
        texture_(texture),
        textured_(texture != nullptr) {
    if (!draws_ || !textured_) return;
    texture->RescanAlphaFlags();
    blended_ = texture->HasSemiTransparentPixels() || texture->HasTransparentPixels() || linearFiltering;
    textureWidth_ = texture->GetWidth();
    textureHeight_ = texture->GetHeight();
  }

  bool Draws() const { return draws_; }

  // The triangle of three references (and a null after them).
  void Draw(const RasterVertex* const (&triangle)[4], bool vertexColors) {
    if (!HasFiniteCoordinates(*triangle[0], textured_) || !HasFiniteCoordinates(*triangle[1], textured_) ||
        !HasFiniteCoordinates(*triangle[2], textured_))
      return;
    std::uint32_t n = 3;
    if (Inside(triangle, left_, right_, top_, bottom_))
      std::copy(std::begin(triangle), std::end(triangle), polygon_);  // with its ending null
    else
      n = RasterClipTriangle(polygon_, triangle, left_, right_, top_, bottom_);
    if (n == 0) return;

    for (std::uint32_t k = 0; k < n; ++k)
      FixVertex(fixed_[k], *polygon_[k], textured_, textureWidth_, textureHeight_, vertexColors);
    // The bits are asked for afresh: a drawn triangle reads them as they are now.
    if (textured_) textureRecord_ = MakeRasterTexture(texture_->GetBits(), textureWidth_, textureHeight_);

    // The polygon as a fan around vertex 0: (0, m, m + 1) moved into places 0, 1, 2.
    for (std::uint32_t m = 1; m + 1 < n; ++m) {
      if (m > 1) {
        fixed_[1] = fixed_[m];
        fixed_[2] = fixed_[m + 1];
      }
      const bool shared =
          textured_ && vertexColors && SameColor(fixed_[0], fixed_[1]) && SameColor(fixed_[0], fixed_[2]);
      const RasterColor modulation = shared ? SharedVertexModulation(fixed_[0], tinted_, globalColor_) : globalColor_;
      const bool perVertex = vertexColors && !shared;
      const bool global = tinted_ || shared;
      if (additive_)
        RasterAdditiveTriangle(perVertex, global, fixed_, bits_, pitch_, textureRecord_, modulation, format_,
                               linearFiltering_, bounds_);
      else
        RasterTriangle(textured_, blended_, perVertex, global, fixed_, bits_, pitch_, textureRecord_, modulation,
                       format_, linearFiltering_, bounds_);
    }
  }

 private:
  // Kept between calls, like the clipper's pool, so that no call clears it:
  // every record a routine reads is written first.
  static inline FixedVertex fixed_[kRasterPolygonSize];

  void* bits_;
  std::int32_t pitch_;
  std::int32_t format_;
  bool linearFiltering_;
  bool additive_;
  bool draws_;
  RasterClip bounds_;
  float left_, right_, top_, bottom_;
  RasterColor globalColor_;
  bool tinted_;
  RasterImage* texture_;
  bool textured_;
  bool blended_ = false;
  std::int32_t textureWidth_ = 0;
  std::int32_t textureHeight_ = 0;
  RasterTexture textureRecord_;
  const RasterVertex* polygon_[kRasterPolygonSize + 1];
};

}  // namespace

void RasterTriangleStrip(const RasterVertex* vertices, std::int32_t count, RasterImage* texture, const Color& color,
                         std::int32_t drawMode, const Rect& clip, void* bits, std::int32_t pitch, std::int32_t format,
                         bool linearFiltering, bool vertexColors) {
  TriangleDrawing drawing(texture, color, drawMode, clip, bits, pitch, format, linearFiltering);
  if (!drawing.Draws()) return;
  bool odd = false;  // every other triangle swaps its last two vertices to keep the winding
  for (std::int64_t i = 0; i + 3 <= count; ++i, odd = !odd) {
    const RasterVertex* const triangle[4] = {&vertices[i], &vertices[i + (odd ? 2 : 1)],
                                             &vertices[i + (odd ? 1 : 2)], nullptr};
    drawing.Draw(triangle, vertexColors);
  }
}

void RasterTriangleList(const RasterVertex* vertices, std::int32_t triangles, RasterImage* texture,
                        const Color& color, std::int32_t drawMode, const Rect& clip, void* bits, std::int32_t pitch,
                        std::int32_t format, bool linearFiltering) {
  TriangleDrawing drawing(texture, color, drawMode, clip, bits, pitch, format, linearFiltering);
  if (!drawing.Draws()) return;
  for (std::int64_t i = 0; i < triangles; ++i) {
    const RasterVertex* corners = vertices + 3 * i;
    const RasterVertex* const triangle[4] = {&corners[0], &corners[1], &corners[2], nullptr};
    drawing.Draw(triangle, corners[0].color != 0 || corners[1].color != 0 || corners[2].color != 0);
  }
}

}  // namespace Kite
