// Drawing an image from its texture grid: screen-aligned and transformed
// quads piece by piece, and textured triangle lists, cut along the piece
// borders in texture space when the image spans several pieces.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "engine/BatchRenderer.hpp"
#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/PolygonClip.hpp"
#include "engine/Transform.hpp"
#include "engine/VertexBuffer.hpp"

namespace Kite {

using namespace platform;

namespace {

constexpr std::uint32_t kTrianglesPerCall = 100;
// A piece's share of a triangle list goes to the batch in runs that one
// locked range always holds.
constexpr std::size_t kVerticesPerRun = 60000;

void CountDraw(std::int32_t triangles) {
  if (gAppBase == nullptr) return;
  gAppBase->drawCounters.triangles += triangles;
  gAppBase->drawCounters.drawCalls += 1;
}

void CountDrawCall() {
  if (gAppBase != nullptr) gAppBase->drawCounters.drawCalls += 1;
}

_D3DTLVERTEX QuadVertex(float x, float y, float u, float v, std::uint32_t color) {
  _D3DTLVERTEX vertex;
  vertex.x = x;
  vertex.y = y;
  vertex.z = 0.0f;
  vertex.rhw = 1.0f;
  vertex.diffuse = color;
  vertex.specular = 0;
  vertex.tu = vertex.tu2 = u;
  vertex.tv = vertex.tv2 = v;
  return vertex;
}

void DrawStrip(IDirect3DDevice8* device, const _D3DTLVERTEX (&quad)[4]) {
  device->SetVertexShader(D3DFVF_TLVERTEX);
  CheckD3DError(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(_D3DTLVERTEX)),
                "DrawPrimitive (Tri) 1");
}

std::uint32_t Address(bool wrap) { return wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP; }

void SetWrapFromGraphics(IDirect3DDevice8* device, const Graphics& graphics) {
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, Address(graphics.mWrapU0));
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, Address(graphics.mWrapV0));
  device->SetTextureStageState(1, D3DTSS_ADDRESSU, Address(graphics.mWrapU1));
  device->SetTextureStageState(1, D3DTSS_ADDRESSV, Address(graphics.mWrapV1));
}

void SetClampAll(IDirect3DDevice8* device) {
  for (std::uint32_t stage = 0; stage < 2; ++stage) {
    device->SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  }
}

// The product of two colours channel by channel, rounded as the device
// modulates a texel by the diffuse colour.
std::uint32_t Modulated(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (int shift = 0; shift < 32; shift += 8)
    product |= (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) + 127) / 255 << shift;
  return product;
}

// A corner's colour tinted by the call's colour, so that the call's tint and
// alpha reach the pixels as they do on the software path; white leaves the
// corner's colour as it is, and colour 0 stands for the call's colour alone.
std::uint32_t TintedCornerColor(std::uint32_t corner, std::uint32_t call) {
  return corner == 0 ? call : Modulated(corner, call);
}

// The colour a one-colour texture gives every pixel of a triangle list whose
// corners share one colour, modulated by it as the device does; unset when the
// texels differ, the corners do, a second texture is linked or stage 0 does
// not modulate. Drawn untextured in that colour, the list shows the same
// pixels without a texel fetched.
std::optional<std::uint32_t> FlatColor(const std::optional<std::uint32_t>& texel, const TriVertex (*triangles)[3],
                                       int count, std::uint32_t color, const Graphics& graphics) {
  if (!texel || graphics.GetLinkedTexture() != nullptr ||
      graphics.GetTextureColorOp() != static_cast<int>(D3DTOP_MODULATE))
    return std::nullopt;
  const std::uint32_t corner = TintedCornerColor(triangles[0][0].color, color);
  for (int t = 0; t < count; ++t)
    for (const TriVertex& other : triangles[t])
      if (TintedCornerColor(other.color, color) != corner) return std::nullopt;
  return Modulated(*texel, corner);
}

// A triangle corner in device terms: position moved by the offset, colour
// tinted by the call's, texture coordinates counted in standard pieces; the
// second pair only where one texture holds the whole image.
template <typename Vertex>
Vertex MapCorner(const TriVertex& corner, std::uint32_t color, float x, float y, const TextureFactors& f,
                 float maxU, float maxV, bool onePiece) {
  Vertex vertex;
  vertex.x = x + corner.x;
  vertex.y = y + corner.y;
  vertex.z = corner.z;
  if constexpr (requires { vertex.rhw; }) vertex.rhw = corner.rhw;
  vertex.diffuse = TintedCornerColor(corner.color, color);
  vertex.specular = 0;
  vertex.tu = (f.uOffset + f.uScale * corner.u) * maxU;
  vertex.tv = (f.vOffset + f.vScale * corner.v) * maxV;
  vertex.tu2 = onePiece ? f.u2Offset + f.u2Scale * corner.u2 : 0.0f;
  vertex.tv2 = onePiece ? f.v2Offset + f.v2Scale * corner.v2 : 0.0f;
  return vertex;
}

// Cuts one mapped triangle along the piece borders and appends each piece's
// share, fanned into triangles, to that piece's vector.
template <typename Vertex>
void SplitTriangle(const ImageTextureGrid& grid, const Vertex (&mapped)[3],
                   std::vector<std::vector<Vertex>>& perPiece) {
  float minU = grid.mMaxU;
  float minV = grid.mMaxV;
  float maxU = 0.0f;
  float maxV = 0.0f;
  for (const Vertex& v : mapped) {
    minU = std::min(minU, v.tu);
    minV = std::min(minV, v.tv);
    maxU = std::max(maxU, v.tu);
    maxV = std::max(maxV, v.tv);
  }
  const int firstColumn = std::max(static_cast<int>(std::floor(minU)), 0);
  const int firstRow = std::max(static_cast<int>(std::floor(minV)), 0);
  const int endColumn = std::min(static_cast<int>(std::ceil(maxU)), grid.mAcross);
  const int endRow = std::min(static_cast<int>(std::ceil(maxV)), grid.mDown);
  const TexturePiece& first = grid.mPieces.front();
  VertexList<Vertex> polygon;
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = firstColumn; column < endColumn; ++column) {
      const int index = row * grid.mAcross + column;
      const TexturePiece& piece = grid.mPieces[index];
      polygon.Clear();
      for (Vertex v : mapped) {
        v.tu -= static_cast<float>(column);
        v.tv -= static_cast<float>(row);
        if (row == grid.mDown - 1) v.tv *= static_cast<float>(first.height) / static_cast<float>(piece.height);
        if (column == grid.mAcross - 1) v.tu *= static_cast<float>(first.width) / static_cast<float>(piece.width);
        polygon.Append(v);
      }
      ClipToUnitSquare(polygon);
      std::vector<Vertex>& out = perPiece[index];
      for (std::size_t i = 2; i < polygon.Count(); ++i) {
        out.push_back(polygon[0]);
        out.push_back(polygon[i - 1]);
        out.push_back(polygon[i]);
      }
    }
  }
}

// Keeps [left, right) × [top, bottom) of two components of the polygon's
// vertices: the minimum passes first, across before down.
template <typename Vertex>
void ClipToBox(VertexList<Vertex>& polygon, int across, int down, float left, float top, float right,
               float bottom) {
  VertexList<Vertex> other;
  VertexList<Vertex>* in = &polygon;
  VertexList<Vertex>* out = &other;
  auto pass = [&](bool maxPlane, int component, float value) {
    out->Clear();
    if (maxPlane)
      ClipPolygonMaxPlane(component, value, *in, *out);
    else
      ClipPolygonMinPlane(component, value, *in, *out);
    std::swap(in, out);
  };
  pass(false, across, left);
  pass(false, down, top);
  pass(true, across, right);
  pass(true, down, bottom);
  // An even number of passes leaves the result in the polygon itself.
}

void ClipToRect(VertexList<_D3DTLVERTEX>& polygon, const Rect& clipRect) {
  ClipToBox(polygon, 0, 1, static_cast<float>(clipRect.x), static_cast<float>(clipRect.y),
            static_cast<float>(clipRect.x + clipRect.width), static_cast<float>(clipRect.y + clipRect.height));
}

bool OutsideClip(float x, float y, const Rect& clipRect) {
  return x < static_cast<float>(clipRect.x) || x >= static_cast<float>(clipRect.x + clipRect.width) ||
         y < static_cast<float>(clipRect.y) || y >= static_cast<float>(clipRect.y + clipRect.height);
}

// What the clip rectangle leaves of a triangle. The clipping passes carry the
// first texture pair only; the second goes through the same cuts as the first
// pair of a copy (where the cuts fall depends on the positions alone) and is
// taken back from it.
VertexList<_D3DTLVERTEX> ClipTriangleToRect(const _D3DTLVERTEX (&triangle)[3], const Rect& clipRect) {
  VertexList<_D3DTLVERTEX> polygon;
  VertexList<_D3DTLVERTEX> second;
  for (const _D3DTLVERTEX& corner : triangle) {
    polygon.Append(corner);
    _D3DTLVERTEX swapped = corner;
    swapped.tu = corner.tu2;
    swapped.tv = corner.tv2;
    second.Append(swapped);
  }
  ClipToRect(polygon, clipRect);
  ClipToRect(second, clipRect);
  for (std::size_t i = 0; i < polygon.Count(); ++i) {
    polygon[i].tu2 = second[i].tu;
    polygon[i].tv2 = second[i].tv;
  }
  return polygon;
}

// Hands on the triangle as it is when it lies inside the clip rectangle (or
// there is none), else each triangle of the fan the clip leaves of it. A
// corner on the right or bottom edge is inside: the device lights no pixel
// centre on a triangle's right or bottom edge, so a mesh that ends exactly at
// the clip's far edges (the common whole-image mesh) is drawn untouched.
template <typename Emit>
void ForEachClippedTriangle(const _D3DTLVERTEX (&triangle)[3], const Rect* clipRect, Emit emit) {
  const auto outside = [&](const _D3DTLVERTEX& v) {
    return v.x < static_cast<float>(clipRect->x) || v.x > static_cast<float>(clipRect->x + clipRect->width) ||
           v.y < static_cast<float>(clipRect->y) || v.y > static_cast<float>(clipRect->y + clipRect->height);
  };
  if (clipRect == nullptr || std::none_of(std::begin(triangle), std::end(triangle), outside)) {
    emit(triangle);
    return;
  }
  const VertexList<_D3DTLVERTEX> polygon = ClipTriangleToRect(triangle, *clipRect);
  for (std::size_t i = 2; i < polygon.Count(); ++i) {
    const _D3DTLVERTEX piece[3] = {polygon[0], polygon[i - 1], polygon[i]};
    emit(piece);
  }
}

template <typename Vertex>
std::vector<std::vector<Vertex>>& PieceVectors(std::size_t pieces) {
  static std::vector<std::vector<Vertex>> vectors;
  for (auto& vector : vectors) vector.clear();
  vectors.resize(pieces);
  return vectors;
}

void BeginWireframe(IDirect3DDevice8* device) {
  if (gAppBase != nullptr && gAppBase->wireframe) device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
}

}  // namespace

void ClipToUnitSquare(VertexList<_D3DTLVERTEX>& polygon) { ClipToBox(polygon, 3, 4, 0.0f, 0.0f, 1.0f, 1.0f); }
void ClipToUnitSquare(VertexList<D3DLitVertex>& polygon) { ClipToBox(polygon, 3, 4, 0.0f, 0.0f, 1.0f, 1.0f); }

void DrawClippedPolygon(IDirect3DDevice8* device, const Rect& clipRect, const VertexList<_D3DTLVERTEX>& polygon) {
  VertexList<_D3DTLVERTEX> clipped = polygon;
  ClipToRect(clipped, clipRect);
  if (clipped.Count() <= 2) return;
  device->SetVertexShader(D3DFVF_TLVERTEX);
  CheckD3DError(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<std::uint32_t>(clipped.Count() - 2),
                                        clipped.data(), sizeof(_D3DTLVERTEX)),
                "DrawPrimitive (Tri) 1");
}

// Walks the parts of the source rectangle piece by piece, row by row, with
// each part's place relative to the rectangle's top-left corner.
template <typename DrawPart>
void ImageTextureGrid::ForEachPart(const Rect& srcRect, DrawPart drawPart) const {
  const int left = srcRect.x;
  const int top = srcRect.y;
  const int right = srcRect.x + srcRect.width;
  const int bottom = srcRect.y + srcRect.height;
  if (left >= right || top >= bottom) return;
  float dy = 0.0f;
  for (int sy = top; sy < bottom;) {
    float dx = 0.0f;
    int rowHeight = bottom - sy;
    for (int sx = left; sx < right;) {
      Part part;
      part.width = right - sx;
      part.height = bottom - sy;
      part.texture = GetPieceAt(sx, sy, part.width, part.height, part.uLeft, part.vTop, part.uRight, part.vBottom);
      part.x = dx;
      part.y = dy;
      drawPart(part);
      sx += part.width;
      dx += static_cast<float>(part.width);
      rowHeight = part.height;
    }
    sy += rowHeight;
    dy += static_cast<float>(rowHeight);
  }
}

void ImageTextureGrid::Blt(IDirect3DDevice8* device, float x, float y, const Rect& srcRect, std::uint32_t color,
                           Graphics*) {
  ForEachPart(srcRect, [&](const Part& part) {
    // Pixel centres fall on texel centres.
    const float px = x + part.x - 0.5f;
    const float py = y + part.y - 0.5f;
    const float w = static_cast<float>(part.width);
    const float h = static_cast<float>(part.height);
    const _D3DTLVERTEX quad[4] = {QuadVertex(px, py, part.uLeft, part.vTop, color),
                                  QuadVertex(px + w, py, part.uRight, part.vTop, color),
                                  QuadVertex(px, py + h, part.uLeft, part.vBottom, color),
                                  QuadVertex(px + w, py + h, part.uRight, part.vBottom, color)};
    CheckD3DError(device->SetTexture(0, part.texture), "SetTexture gTexture");
    DrawStrip(device, quad);
  });
}

void ImageTextureGrid::BltTransformed(IDirect3DDevice8* device, const Matrix3& matrix, const Rect& srcRect,
                                      std::uint32_t color, Graphics*, const Rect* clipRect, float tx, float ty,
                                      bool centred) {
  const float startX = centred ? -static_cast<float>(srcRect.width / 2) : 0.0f;
  const float startY = centred ? -static_cast<float>(srcRect.height / 2) : 0.0f;
  const float offset = centred ? 0.0f : 0.5f;
  auto place = [&](float px, float py) {
    const Vector2 p = matrix * Vector2{startX + px, startY + py};
    return Vector2{p.x + tx - offset, p.y + ty - offset};
  };
  auto outside = [&](const Vector2& p) { return OutsideClip(p.x, p.y, *clipRect); };
  ForEachPart(srcRect, [&](const Part& part) {
    const float w = static_cast<float>(part.width);
    const float h = static_cast<float>(part.height);
    const Vector2 tl = place(part.x, part.y);
    const Vector2 bl = place(part.x, part.y + h);
    const Vector2 tr = place(part.x + w, part.y);
    const Vector2 br = place(part.x + w, part.y + h);
    const bool clip = clipRect != nullptr && (outside(tl) || outside(bl) || outside(tr) || outside(br));
    const _D3DTLVERTEX vtl = QuadVertex(tl.x, tl.y, part.uLeft, part.vTop, color);
    const _D3DTLVERTEX vbl = QuadVertex(bl.x, bl.y, part.uLeft, part.vBottom, color);
    const _D3DTLVERTEX vtr = QuadVertex(tr.x, tr.y, part.uRight, part.vTop, color);
    const _D3DTLVERTEX vbr = QuadVertex(br.x, br.y, part.uRight, part.vBottom, color);
    CheckD3DError(device->SetTexture(0, part.texture), "SetTexture gTexture");
    if (!clip) {
      const _D3DTLVERTEX quad[4] = {vtl, vbl, vtr, vbr};
      DrawStrip(device, quad);
      return;
    }
    VertexList<_D3DTLVERTEX> polygon;
    polygon.Append(vtl);
    polygon.Append(vbl);
    polygon.Append(vbr);
    polygon.Append(vtr);
    DrawClippedPolygon(device, *clipRect, polygon);
  });
}

void ImageTextureGrid::DrawTriangles(IDirect3DDevice8* device, const std::vector<TriVertex>& corners, int count,
                                     std::uint32_t color, Graphics* graphics, float x, float y,
                                     const TextureFactors& factors) {
  BeginWireframe(device);
  count = std::min(count, static_cast<int>(corners.size() / 3));
  if (count <= 0 || mPieces.empty()) return;
  const bool onePiece = mMaxU <= 1.0f && mMaxV <= 1.0f;
  if (onePiece) {
    SetWrapFromGraphics(device, *graphics);
    CheckD3DError(device->SetTexture(0, mPieces.front().texture), "SetTexture gTexture");
    static std::vector<D3DLitVertex> run;
    run.clear();
    for (int t = 0; t < count; ++t) {
      for (int k = 0; k < 3; ++k)
        run.push_back(MapCorner<D3DLitVertex>(corners[3 * t + k], color, x, y, factors, mMaxU, mMaxV, true));
      const auto held = static_cast<std::uint32_t>(run.size() / 3);
      if (held == kTrianglesPerCall || t == count - 1) {
        device->SetVertexShader(D3DFVF_LITVERTEX);
        CheckD3DError(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, held, run.data(), sizeof(D3DLitVertex)),
                      "DrawPrimitive (Tri) 1");
        CountDraw(static_cast<std::int32_t>(held));
        run.clear();
      }
    }
    return;
  }
  SetClampAll(device);
  auto& perPiece = PieceVectors<D3DLitVertex>(mPieces.size());
  for (int t = 0; t < count; ++t) {
    D3DLitVertex mapped[3];
    for (int k = 0; k < 3; ++k)
      mapped[k] = MapCorner<D3DLitVertex>(corners[3 * t + k], color, x, y, factors, mMaxU, mMaxV, false);
    SplitTriangle(*this, mapped, perPiece);
  }
  for (std::size_t index = 0; index < perPiece.size(); ++index) {
    const std::vector<D3DLitVertex>& vertices = perPiece[index];
    if (vertices.empty()) continue;
    const auto triangles = static_cast<std::uint32_t>(vertices.size() / 3);
    CheckD3DError(device->SetTexture(0, mPieces[index].texture), "SetTexture gTexture");
    device->SetVertexShader(D3DFVF_LITVERTEX);
    CheckD3DError(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, vertices.data(), sizeof(D3DLitVertex)),
                  "DrawPrimitive (Tri) 1");
    CountDraw(static_cast<std::int32_t>(triangles));
  }
}

void ImageTextureGrid::DrawTrianglesTL(D3DInterface* owner, IDirect3DDevice8* device,
                                       const TriVertex (*triangles)[3], int count, std::uint32_t color,
                                       Graphics* graphics, float x, float y, const TextureFactors& factors,
                                       const Rect* clipRect) {
  BeginWireframe(device);
  if (count <= 0 || mPieces.empty()) return;
  std::uint32_t savedFormat = 0;
  device->GetVertexShader(&savedFormat);
  IDirect3DVertexBuffer8* savedBuffer = nullptr;
  std::uint32_t savedStride = 0;
  device->GetStreamSource(0, &savedBuffer, &savedStride);
  BatchRenderer<_D3DTLVERTEX> batch(D3DPT_TRIANGLELIST);
  auto add = [&](const _D3DTLVERTEX& vertex) {
    if (_D3DTLVERTEX* slot = batch.AddVertex()) *slot = vertex;
  };
  const std::optional<std::uint32_t> flat = FlatColor(mOneTexel, triangles, count, color, *graphics);
  auto map = [&](int t, _D3DTLVERTEX (&mapped)[3], bool onePiece) {
    for (int k = 0; k < 3; ++k) {
      mapped[k] = MapCorner<_D3DTLVERTEX>(triangles[t][k], color, x, y, factors, mMaxU, mMaxV, onePiece);
      if (flat) mapped[k].diffuse = *flat;
    }
  };

  const bool onePiece = mMaxU <= 1.0f && mMaxV <= 1.0f;
  if (onePiece) {
    SetWrapFromGraphics(device, *graphics);
    CheckD3DError(device->SetTexture(0, flat ? nullptr : mPieces.front().texture), "SetTexture gTexture");
    // A cut triangle comes back as a fan of up to five: with a clip, room for
    // a whole run.
    batch.Begin(owner, clipRect != nullptr ? kTrianglesPerCall
                                           : static_cast<std::uint32_t>(std::min<int>(count, kTrianglesPerCall)));
    for (int t = 0; t < count; ++t) {
      _D3DTLVERTEX mapped[3];
      map(t, mapped, true);
      ForEachClippedTriangle(mapped, clipRect, [&](const _D3DTLVERTEX (&triangle)[3]) {
        if (batch.Reserve(3)) CountDrawCall();
        for (const _D3DTLVERTEX& corner : triangle) add(corner);
      });
    }
    if (gAppBase != nullptr) gAppBase->drawCounters.triangles += count;
    batch.Flush();
    CountDrawCall();
  } else {
    batch.Begin(owner, kTrianglesPerCall);
    SetClampAll(device);
    auto& perPiece = PieceVectors<_D3DTLVERTEX>(mPieces.size());
    for (int t = 0; t < count; ++t) {
      _D3DTLVERTEX mapped[3];
      map(t, mapped, false);
      ForEachClippedTriangle(mapped, clipRect,
                             [&](const _D3DTLVERTEX (&triangle)[3]) { SplitTriangle(*this, triangle, perPiece); });
    }
    for (std::size_t index = 0; index < perPiece.size(); ++index) {
      const std::vector<_D3DTLVERTEX>& vertices = perPiece[index];
      if (vertices.empty()) continue;
      CheckD3DError(device->SetTexture(0, mPieces[index].texture), "SetTexture gTexture");
      for (std::size_t start = 0; start < vertices.size(); start += kVerticesPerRun) {
        const std::size_t run = std::min(kVerticesPerRun, vertices.size() - start);
        if (batch.Reserve(static_cast<std::uint32_t>(run))) CountDrawCall();
        for (std::size_t i = 0; i < run; ++i) add(vertices[start + i]);
        batch.Flush();
        CountDraw(static_cast<std::int32_t>(run / 3));
      }
    }
  }
  batch.End();
  device->SetStreamSource(0, savedBuffer, savedStride);
  device->SetVertexShader(savedFormat);
  if (savedBuffer != nullptr) savedBuffer->Release();  // GetStreamSource added a reference
}

}  // namespace Kite
