// Matrix blits and textured triangles of in-memory images, drawn by the
// software triangle rasteriser.
#include <algorithm>

#include "engine/MemoryImage.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Transform.hpp"

namespace Kite {

void BltMatrixQuad(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, void* bits, std::int32_t pitch, std::int32_t format,
                   bool blend) {
  Rect src = srcRect;
  MemoryImage* texture = ResolveSource(source, src);
  if (texture == nullptr) return;
  const float hw = static_cast<float>(src.width) / 2, hh = static_cast<float>(src.height) / 2;
  const auto textureWidth = static_cast<float>(texture->mWidth), textureHeight = static_cast<float>(texture->mHeight);
  // The far edges summed in double: the rectangle's ints may reach past the int range.
  const auto right = static_cast<float>(static_cast<double>(src.x) + src.width);
  const auto bottom = static_cast<float>(static_cast<double>(src.y) + src.height);
  const float uL = static_cast<float>(src.x) / textureWidth, uR = right / textureWidth;
  const float vT = static_cast<float>(src.y) / textureHeight, vB = bottom / textureHeight;
  // The rectangle is centred on the matrix's origin; -0.5 puts pixel centres on
  // whole numbers.
  RasterVertex quad[4] = {{-hw, -hh, uL, vT, 0xFFFFFFFF},
                          {hw, -hh, uR, vT, 0xFFFFFFFF},
                          {-hw, hh, uL, vB, 0xFFFFFFFF},
                          {hw, hh, uR, vB, 0xFFFFFFFF}};
  for (RasterVertex& vertex : quad) {
    const Vector3 placed = matrix * Vector3{vertex.x, vertex.y, 1};
    vertex.x = placed.x + x - 0.5f;
    vertex.y = placed.y + y - 0.5f;
  }
  RasterTriangleStrip(quad, 4, texture, color, drawMode, clipRect, bits, pitch, format, blend, false);
}

void BltTrianglesTexSoftware(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                             const Color& color, int drawMode, void* bits, std::int32_t pitch, std::int32_t format,
                             float x, float y, bool blend, float uOffset, float vOffset, float uScale, float vScale) {
  auto* image = dynamic_cast<MemoryImage*>(texture);
  // Placed in pieces, so that one rasteriser call sets up many triangles.
  constexpr int piece = 64;
  RasterVertex corners[piece * 3];
  for (int first = 0; first < count; first += piece) {
    const int n = std::min(piece, count - first);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) {
        const TriVertex& v = triangles[first + i][k];
        corners[3 * i + k] = {v.x + x, v.y + y, v.u * uScale + uOffset, v.v * vScale + vOffset, v.color};
      }
    RasterTriangleList(corners, n, image, color, drawMode, clipRect, bits, pitch, format, blend);
  }
}

// The rasteriser keeps inside the clip; the clip is kept inside this image.
void MemoryImage::BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                            const Color& color, int drawMode, const Rect& srcRect, bool blend) {
  Rect src = srcRect;
  MemoryImage* texture = ResolveSource(source, src);
  if (texture != nullptr)
    BltMatrixQuad(texture, x, y, matrix, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode, src,
                  GetBits(), mWidth * 4, RasterFormat(), blend);
  NoteBitsChanged();
}

// A linked texture is drawn from its parent, its coordinates scaled and moved
// onto the linked rectangle.
void MemoryImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                                  const Color& color, int drawMode, float x, float y, bool blend) {
  float uScale = 1, vScale = 1, uOffset = 0, vOffset = 0;
  texture = ResolveTexture(texture, uOffset, vOffset, uScale, vScale);
  BltTrianglesTexSoftware(texture, triangles, count, clipRect.Intersection(Rect(0, 0, mWidth, mHeight)), color,
                          drawMode, GetBits(), mWidth * 4, RasterFormat(), x, y, blend, uOffset, vOffset, uScale,
                          vScale);
  NoteBitsChanged();
}

}  // namespace Kite
