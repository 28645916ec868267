#pragma once

// The steps of the strip entry before dispatch: clipping a triangle to the clip
// bounds in floating point, and turning the clipped vertices and the texture
// into the records the drawing routines take.

#include <cstdint>

#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

// The vertices the clipper creates for the current triangle. A triangle creates
// at most 22 of them and its polygon has at most 13 vertices, even when rounding
// makes it concave, so neither the pool nor a list can overflow.
inline constexpr int kRasterClipPoolSize = 64;
extern RasterVertex gRasterClipPool[kRasterClipPoolSize];
extern std::uint32_t gRasterClipPoolCount;

// A polygon: references in order, ended by a null reference.
inline constexpr int kRasterPolygonSize = 64;

// Clips the triangle (a list of three references and a null) at the left, right,
// top and bottom bounds, each inclusive, into output (room for kRasterPolygonSize
// references and the null). Returns the vertex count, 0 when nothing is left. The
// created vertices stay valid until the next triangle is clipped.
std::uint32_t RasterClipTriangle(const RasterVertex** output, const RasterVertex* const* triangle, float left,
                                 float right, float top, float bottom);

// One stage: keeps the side of the bound where the stage's name says, writing a
// created vertex where an edge crosses it. A vertex on the bound is inside.
std::uint32_t RasterClipLeft(const RasterVertex* const* input, const RasterVertex** output, float bound);
std::uint32_t RasterClipRight(const RasterVertex* const* input, const RasterVertex** output, float bound);
std::uint32_t RasterClipTop(const RasterVertex* const* input, const RasterVertex** output, float bound);
std::uint32_t RasterClipBottom(const RasterVertex* const* input, const RasterVertex** output, float bound);

// The vertex where the edge from outside to inside crosses x = bound (or y =
// bound): every field interpolated from the outside vertex, so that an edge
// shared by two triangles is cut at the same point for both.
void RasterSplitAtX(RasterVertex* created, const RasterVertex& inside, const RasterVertex& outside, float bound);
void RasterSplitAtY(RasterVertex* created, const RasterVertex& inside, const RasterVertex& outside, float bound);

// The fixed-point form of a vertex: x and y times 65536; u and v, when textured,
// times the texture's size and 65536; the colour channels, with vertex colours,
// shifted into 16.16. Products are formed in double precision and truncated
// toward zero, saturating at the limits of 32 bits.
FixedVertex RasterFixVertex(const RasterVertex& vertex, bool textured, std::int32_t textureWidth,
                            std::int32_t textureHeight, bool vertexColors);

// The texture record of width × height texels at bits. A negative size counts as
// no texels.
RasterTexture MakeRasterTexture(const std::uint32_t* bits, std::int32_t width, std::int32_t height);

}  // namespace Kite
