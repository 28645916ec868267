// The drawing members of the Direct3D interface: untextured fills, lines and
// polygons, and every blit and triangle list through the source's texture
// grid, each with the blending of its draw mode.
#include <cstring>

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageTextureGrid.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/TextureLimits.hpp"
#include "engine/Transform.hpp"
#include "engine/VertexList.hpp"

namespace Kite {

using namespace platform;

namespace {

// Starts from the struct's defaults, so z, specular and both texture coordinate pairs stay 0. The
// reciprocal w must be set here because its default is 0; at 1 the position is taken as plain
// screen pixels, with no perspective.
_D3DTLVERTEX PlainVertex(float x, float y, std::uint32_t color) {
  _D3DTLVERTEX vertex;
  vertex.x = x;
  vertex.y = y;
  vertex.rhw = 1.0f;
  vertex.diffuse = color;
  return vertex;
}

// Copies all 16 floats row by row without transposing, so the pointer must lead to a full 4 by 4
// matrix in the device's own row order.
D3DMATRIX ToD3DMatrix(const float* rowMajor) {
  D3DMATRIX matrix;
  std::memcpy(matrix.m, rowMajor, sizeof(matrix.m));
  return matrix;
}

// The cast is unchecked, so the source must be a MemoryImage. Call it only after
// EnsureImageTextures has succeeded for that image, since that call is what guarantees a grid to
// dereference.
ImageTextureGrid* GridOf(Image* source) { return static_cast<MemoryImage*>(source)->mTextureData; }

}  // namespace

// Changes the caller's source pointer as well as returning the factors. The two belong together:
// offsets and scales computed here only fit the image that source points to afterwards. Without a
// context or a linked texture, the second set keeps offset 0 and scale 1.
TextureFactors ResolveTriangleTextures(Image*& source, Graphics* graphics) {
  TextureFactors factors;
  source = ResolveTexture(source, factors.uOffset, factors.vOffset, factors.uScale, factors.vScale);
  if (graphics != nullptr && graphics->GetLinkedTexture() != nullptr)
    graphics->SetLinkedTexture(ResolveTexture(graphics->GetLinkedTexture(), factors.u2Offset, factors.v2Offset,
                                              factors.u2Scale, factors.v2Scale));
  return factors;
}

void SetTextureFilter(IDirect3DDevice8* device, std::uint8_t linear) {
  // The last value written is kept in a global, which saves three device calls when consecutive
  // draws use the same filter. Code that writes stage 0's filters some other way must update the
  // global too, or the next call may return here with the wrong filter active.
  if (linear == gCurrentTextureFilter) return;
  const std::uint32_t value = linear != 0 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  const char* context = linear != 0 ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
  CheckD3DError(device->SetTextureStageState(0, D3DTSS_MINFILTER, value), context);
  CheckD3DError(device->SetTextureStageState(0, D3DTSS_MAGFILTER, value), context);
  CheckD3DError(device->SetTextureStageState(0, D3DTSS_MIPFILTER, value), context);
  gCurrentTextureFilter = linear;
}

// Overrides the blend factors that PrepareDraw left on the device, so it must run after it, and
// only once PrepareDraw has returned true, because the device is used here without a null check.
void D3DInterface::SetupDrawMode(int drawMode, Graphics* graphics) {
  std::uint32_t source = 0;
  std::uint32_t destination = 0;
  switch (drawMode) {
    case 0:
      // Mode 0 takes its factors from the context; without one it is ordinary alpha blending,
      // where a source of alpha 128 covers about half of what lies beneath.
      source = graphics != nullptr ? static_cast<std::uint32_t>(graphics->GetSrcBlend()) : D3DBLEND_SRCALPHA;
      destination = graphics != nullptr ? static_cast<std::uint32_t>(graphics->GetDestBlend()) : D3DBLEND_INVSRCALPHA;
      break;
    case 1:
      // Additive: the source, weighted by its alpha, is added to the target. A channel of 100 at
      // alpha 128 over 50 gives about 50 + 50 = 100, and sums above 255 saturate.
      source = D3DBLEND_SRCALPHA;
      destination = D3DBLEND_ONE;
      break;
    case 2:
      // Multiplying: the source itself contributes nothing and the target is scaled by the source
      // colour. A target channel of 200 under a source channel of 128 becomes about 100; white
      // leaves the target unchanged and black blackens it.
      source = D3DBLEND_ZERO;
      destination = D3DBLEND_SRCCOLOR;
      break;
    default:
      return;  // what PrepareDraw set stays
  }
  mDevice->SetRenderState(D3DRS_SRCBLEND, source);
  mDevice->SetRenderState(D3DRS_DESTBLEND, destination);
}

void D3DInterface::SetUntexturedState() {
  // A texture left bound by an earlier blit would otherwise be combined with the vertex colour.
  CheckD3DError(mDevice->SetTexture(0, nullptr), "SetTexture NULL");
  mDevice->SetVertexShader(D3DFVF_TLVERTEX);
}

// The count is of primitives, not vertices: 1 for a two-point line strip, 2 for a four-corner
// triangle strip. The vertices must be _D3DTLVERTEX records, since their size is passed as the
// stride; the device reads them during the call, so local arrays are enough.
void D3DInterface::DrawUntextured(std::uint32_t primitive, std::uint32_t count, const void* vertices,
                                  const char* context) {
  SetUntexturedState();
  CheckD3DError(mDevice->DrawPrimitiveUP(primitive, count, vertices, sizeof(_D3DTLVERTEX)), context);
}

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode,
                            Graphics* graphics) {
  if (!PrepareDraw(graphics)) return;
  SetupDrawMode(drawMode, graphics);
  const std::uint32_t argb = color.ToARGB();
  const _D3DTLVERTEX line[2] = {PlainVertex(static_cast<float>(x1), static_cast<float>(y1), argb),
                                PlainVertex(static_cast<float>(x2), static_cast<float>(y2), argb)};
  DrawUntextured(D3DPT_LINESTRIP, 1, line, "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode, Graphics* graphics) {
  if (!PrepareDraw(graphics)) return;
  SetupDrawMode(drawMode, graphics);
  const std::uint32_t argb = color.ToARGB();
  // Direct3D 8 puts pixel centres on whole coordinates, so the edges move back half a pixel. A
  // rectangle at x 10 of width 5 spans 9.5 to 14.5 and covers exactly the centres 10 to 14.
  const float left = static_cast<float>(rect.x) - 0.5f;
  const float top = static_cast<float>(rect.y) - 0.5f;
  const float w = static_cast<float>(rect.width);
  const float h = static_cast<float>(rect.height);
  // Strip order is top left, top right, bottom left, bottom right, so the second triangle reuses
  // the middle two corners. Going round the outline instead would leave part of the rectangle
  // unfilled.
  const _D3DTLVERTEX quad[4] = {PlainVertex(left, top, argb), PlainVertex(left + w, top, argb),
                                PlainVertex(left, top + h, argb), PlainVertex(left + w, top + h, argb)};
  DrawUntextured(D3DPT_TRIANGLESTRIP, 2, quad, "DrawPrimitive (Rect)");
}

void D3DInterface::FillPoly(const Point* points, int count, const Rect* clipRect, const Color& color, int drawMode,
                            int offsetX, int offsetY, Graphics* graphics) {
  // Besides skipping shapes without area, this keeps count - 2 below from going negative and
  // turning into a huge unsigned primitive count.
  if (count < 3) return;
  if (!PrepareDraw(graphics)) return;
  SetupDrawMode(drawMode, graphics);
  CheckD3DError(mDevice->SetTexture(0, nullptr), "SetTexture NULL");
  const std::uint32_t argb = color.ToARGB();
  VertexList<_D3DTLVERTEX> polygon;
  for (int i = 0; i < count; ++i)
    polygon.Append(PlainVertex(static_cast<float>(offsetX + points[i].x), static_cast<float>(offsetY + points[i].y),
                               argb));
  if (clipRect != nullptr) {
    DrawClippedPolygon(mDevice, *clipRect, polygon);
    return;
  }
  mDevice->SetVertexShader(D3DFVF_TLVERTEX);
  // A fan joins the first point to each following edge, so 5 points give 3 triangles. It fills a
  // convex outline correctly; a concave one may be covered outside its edges.
  CheckD3DError(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<std::uint32_t>(count - 2), polygon.data(),
                                         sizeof(_D3DTLVERTEX)),
                "DrawPrimitive (Tri) 1");
}

bool D3DInterface::PrepareTexturedDraw(Image* source, int drawMode, Graphics* graphics, bool linear) {
  // The order matters: PrepareDraw rejects a missing device or minimised display first, so no
  // texture is built for a draw that cannot happen. On false the caller must stop, as the source
  // may have no grid.
  if (!PrepareDraw(graphics) || !EnsureImageTextures(source)) return false;
  SetupDrawMode(drawMode, graphics);
  SetTextureFilter(mDevice, linear ? 1 : 0);
  return true;
}

void D3DInterface::Blt(Image* source, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                       Graphics* graphics, bool linear) {
  if (mDevice == nullptr || !PrepareTexturedDraw(source, drawMode, graphics, linear)) return;
  GridOf(source)->Blt(mDevice, x, y, srcRect, color.ToARGB(), graphics);
}

// The common end of the mirrored, clipped, stretched and rotated blits, which differ just in the
// matrix, filter and clip they hand over. A null clip rectangle means no clipping.
void D3DInterface::BltTransformed(Image* source, const Rect* clipRect, const Color& color, int drawMode,
                                  const Rect& srcRect, const Matrix3& matrix, bool linear, Graphics* graphics,
                                  float offsetX, float offsetY, bool centred) {
  if (!PrepareDraw(graphics) || !EnsureImageTextures(source)) return;
  SetupDrawMode(drawMode, graphics);
  // Clamping keeps filtered samples at a texture's edge from wrapping round and picking up colour
  // from the opposite edge.
  mDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  mDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  SetTextureFilter(mDevice, linear ? 1 : 0);
  GridOf(source)->BltTransformed(mDevice, matrix, srcRect, color.ToARGB(), graphics, clipRect, offsetX, offsetY,
                                 centred);
}

void D3DInterface::BltMirror(Image* source, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                             Graphics* graphics, bool linear) {
  Matrix3 matrix;
  // The matrix steps apply in call order. With width 32 and x 100, the left edge goes 0, -32, 32,
  // 132 and the right edge 32, 0, 0, 100, so the picture is flipped within the same 32 pixels.
  matrix.Translate(-static_cast<float>(srcRect.width), 0.0f);
  matrix.Scale(-1.0f, 1.0f);
  matrix.Translate(x, y);
  BltTransformed(source, nullptr, color, drawMode, srcRect, matrix, linear, graphics, 0.0f, 0.0f, false);
}

void D3DInterface::BltClipF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                            const Color& color, int drawMode, Graphics* graphics) {
  Matrix3 matrix;
  matrix.Translate(x, y);
  BltTransformed(source, &clipRect, color, drawMode, srcRect, matrix, true, graphics, 0.0f, 0.0f, false);
}

void D3DInterface::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                        const Color& color, int drawMode, Graphics* graphics) {
  const DRect dest(x, y, srcRect.width, srcRect.height);
  const DRect visible = dest.Intersection(DRect(clipRect.x, clipRect.y, clipRect.width, clipRect.height));
  // An untouched size means the clip cuts nothing, so the direct blit serves. A 64-wide image at x
  // 780 in an 800-wide clip keeps just 20 and takes the clipping path.
  if (visible.width == dest.width && visible.height == dest.height)
    Blt(source, x, y, srcRect, color, drawMode, graphics, true);
  else if (visible.width != 0 && visible.height != 0)
    BltClipF(source, x, y, srcRect, clipRect, color, drawMode, graphics);
}

void D3DInterface::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                              const Color& color, int drawMode, bool fast, Graphics* graphics, bool mirror) {
  // The source size is the divisor of both scales, so an empty source ends here.
  if (srcRect.width == 0 || srcRect.height == 0) return;
  const auto sx = static_cast<float>(static_cast<double>(destRect.width) / static_cast<double>(srcRect.width));
  const auto sy = static_cast<float>(static_cast<double>(destRect.height) / static_cast<double>(srcRect.height));
  Matrix3 matrix;
  if (mirror) {
    // The flip is made around the source's own left edge before scaling. For a source width of 10
    // stretched to 20 at x 100, source edge 0 goes to -10, 20, 120 and edge 10 to 0, 0, 100.
    matrix.Translate(-static_cast<float>(srcRect.width), 0.0f);
    matrix.Scale(-sx, sy);
  } else {
    matrix.Scale(sx, sy);
  }
  matrix.Translate(static_cast<float>(destRect.x), static_cast<float>(destRect.y));
  // The fast wish turns linear filtering off, giving point sampling.
  BltTransformed(source, &clipRect, color, drawMode, srcRect, matrix, !fast, graphics, 0.0f, 0.0f, false);
}

void D3DInterface::BltRotated(Image* source, float x, float y, const Rect& clipRect, const Color& color,
                              int drawMode, double angle, float centerX, float centerY, const Rect& srcRect,
                              Graphics* graphics) {
  Matrix3 matrix;
  // The centre is measured from the image's top-left corner. It is moved to the origin, turned
  // about, and put back at x + centerX, so with x 100 and centre 16 the pivot stays at 116 for
  // every angle. The angle is in radians.
  matrix.Translate(-centerX, -centerY);
  matrix.RotateRad(static_cast<float>(angle));
  matrix.Translate(x + centerX, y + centerY);
  BltTransformed(source, &clipRect, color, drawMode, srcRect, matrix, true, graphics, 0.0f, 0.0f, false);
}

void D3DInterface::DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                                    Image* source, Graphics* graphics, float x, float y, bool linear,
                                    const TextureFactors& factors, const Rect* clipRect) {
  // Unlike the blits, the triangle calls need a context; without one they draw nothing.
  if (graphics == nullptr || !PrepareTexturedDraw(source, drawMode, graphics, linear)) return;
  GridOf(source)->DrawTrianglesTL(this, mDevice, triangles, count, color.ToARGB(), graphics, x, y, factors,
                                  clipRect);
}

// Needs a context, and leaves the five matrices on the device after the draw.
void D3DInterface::SetTransforms(Graphics* graphics) {
  const D3DMATRIX world = ToD3DMatrix(graphics->GetWorldMatrix());
  const D3DMATRIX projection = ToD3DMatrix(graphics->GetProjectionMatrix());
  const D3DMATRIX view = ToD3DMatrix(graphics->GetViewMatrix());
  const D3DMATRIX texture0 = ToD3DMatrix(graphics->GetTexture0Matrix());
  const D3DMATRIX texture1 = ToD3DMatrix(graphics->GetTexture1Matrix());
  mDevice->SetTransform(D3DTS_WORLD, &world);
  mDevice->SetTransform(D3DTS_PROJECTION, &projection);
  mDevice->SetTransform(D3DTS_VIEW, &view);
  mDevice->SetTransform(D3DTS_TEXTURE0, &texture0);
  mDevice->SetTransform(D3DTS_TEXTURE1, &texture1);
}

void D3DInterface::DrawTrianglesTex3D(const std::vector<TriVertex>& corners, int count, const Color& color,
                                      int drawMode, Image* source, Graphics* graphics, float x, float y, bool linear,
                                      const TextureFactors& factors) {
  if (graphics == nullptr || !PrepareTexturedDraw(source, drawMode, graphics, linear)) return;
  SetTransforms(graphics);
  // The texture matrices take effect only while these flags are on. Both stages are switched off
  // again after the draw, so that later draws do not have their coordinates transformed by this
  // context's matrices.
  mDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4);
  mDevice->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4);
  GridOf(source)->DrawTriangles(mDevice, corners, count, color.ToARGB(), graphics, x, y, factors);
  mDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  mDevice->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

}  // namespace Kite
