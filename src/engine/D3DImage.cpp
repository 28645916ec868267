// Images drawn into by the Direct3D device.
#include "engine/D3DImage.hpp"

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SoftwareSource.hpp"

namespace Kite {

// Each link from the application to its display and on to the interface can be null, so all three
// are tested before the last one is followed.
D3DInterface* ApplicationDrawing() {
  if (gAppBase == nullptr || gAppBase->displayInterface == nullptr || gAppBase->displayInterface->mD3D == nullptr)
    return nullptr;
  return gAppBase->displayInterface->mD3D->Drawing();
}

namespace {

// A null interface becomes an empty weak reference, which locks to null, so an image made without
// one takes the same path as an image whose interface is gone.
std::weak_ptr<D3DInterface> ReferenceTo(D3DInterface* d3d) {
  return d3d != nullptr ? d3d->WeakReference() : std::weak_ptr<D3DInterface>();
}

}  // namespace

D3DImage::D3DImage(ImageHost* app, D3DInterface* d3d) : MemoryImage(app), mD3DInterface(ReferenceTo(d3d)) {}

// The result is a plain pointer that does not keep the interface alive. The drawing methods ask
// for it anew on each call and do not store it.
D3DInterface* D3DImage::Drawing() const {
  D3DInterface* d3d = Interface();
  return d3d != nullptr && d3d->HasDevice() ? d3d : nullptr;
}

// Replaces the reference given at construction, also with an empty one when the application has no
// interface at this moment; the image then draws nothing until this is called again.
void D3DImage::ReapplyForms() { mD3DInterface = ReferenceTo(ApplicationDrawing()); }

// False tells the caller that nothing was drawn because no device was there; true means only that
// the polygon was handed over, as FillPoly's outcome is not looked at.
bool D3DImage::FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode,
                           int xOffset, int yOffset, bool) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return false;
  d3d->FillPoly(points, count, clip, color, drawMode, xOffset, yOffset, GetGraphics());
  return true;
}

void D3DImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Drawing()) d3d->FillRect(rect, color, drawMode, GetGraphics());
}

void D3DImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Drawing()) d3d->DrawLine(x1, y1, x2, y2, color, drawMode, GetGraphics());
}

// Drawn as a plain line; no smoothing is asked for here.
void D3DImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  DrawLine(x1, y1, x2, y2, color, drawMode);
}

// Unlike the other blits here, this one trims the copy to the image's own bounds before handing it
// over, because it takes no clip rectangle and passes none on.
void D3DImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Rect src = srcRect;
  // The rectangle goes in as a copy, since the caller's is const, and everything below uses this
  // copy with the returned image instead of the arguments.
  Image* image = ResolveLinkedImage(source, src);
  if (image == nullptr) return;
  // A 32-wide source drawn at x = -10 into an image 100 wide leaves a destination at 0 that is 22
  // wide.
  const Rect dest = Rect(x, y, src.width, src.height).Intersection(Rect(0, 0, mWidth, mHeight));
  if (dest.width == 0 || dest.height == 0) return;
  // The source moves by as much as the destination was trimmed on its left and top, so the pixels
  // stay in place: in the example above it starts 10 further right and is 22 wide.
  src = Rect(src.x + dest.x - x, src.y + dest.y - y, dest.width, dest.height);
  d3d->Blt(image, static_cast<float>(dest.x), static_cast<float>(dest.y), src, color, drawMode, GetGraphics(),
           false);
}

// The position stays fractional and the clip rectangle is passed on untouched; no trimming to the
// image's size happens here.
void D3DImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Rect src = srcRect;
  if (Image* image = ResolveLinkedImage(source, src))
    d3d->BltF(image, x, y, src, clipRect, color, drawMode, GetGraphics());
}

// The angle and the centre go through unchanged, and the source rectangle passed on is the
// resolved one.
void D3DImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, double angle, float centerX, float centerY) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Rect src = srcRect;
  if (Image* image = ResolveLinkedImage(source, src))
    d3d->BltRotated(image, x, y, clipRect, color, drawMode, angle, centerX, centerY, src, GetGraphics());
}

// Shares the interface's StretchBlt with MirrorStretchBlt; the last argument, false here and true
// there, is all that tells the two apart.
void D3DImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fast) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Rect src = srcRect;
  if (Image* image = ResolveLinkedImage(source, src))
    d3d->StretchBlt(image, destRect, src, clipRect, color, drawMode, fast, GetGraphics(), false);
}

void D3DImage::MirrorStretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                const Color& color, int drawMode, bool fast) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Rect src = srcRect;
  if (Image* image = ResolveLinkedImage(source, src))
    d3d->StretchBlt(image, destRect, src, clipRect, color, drawMode, fast, GetGraphics(), true);
}

// The position is passed on beside the matrix, not folded into it.
void D3DImage::BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                         const Color& color, int drawMode, const Rect& srcRect, bool blend) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Rect src = srcRect;
  if (Image* image = ResolveLinkedImage(source, src))
    d3d->BltTransformed(image, &clipRect, color, drawMode, src, matrix, blend, GetGraphics(), x, y, true);
}

void D3DImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                               const Color& color, int drawMode, float x, float y, bool blend) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Image* source = texture;
  // This must run before the draw, which needs both the factors it returns and the local source
  // pointer it was given.
  const TextureFactors factors = ResolveTriangleTextures(source, GetGraphics());
  d3d->DrawTrianglesTex(triangles, count, color, drawMode, source, GetGraphics(), x, y, blend, factors, &clipRect);
}

// No trimming to the image's bounds as in Blt: a position partly outside reaches the interface as
// it is.
void D3DImage::BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  D3DInterface* d3d = Drawing();
  if (d3d == nullptr) return;
  Rect src = srcRect;
  if (Image* image = ResolveLinkedImage(source, src))
    d3d->BltMirror(image, static_cast<float>(x), static_cast<float>(y), src, color, drawMode, GetGraphics(), false);
}

}  // namespace Kite
