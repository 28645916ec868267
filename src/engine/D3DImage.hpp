#pragma once

#include <memory>

#include "engine/MemoryImage.hpp"

namespace Kite {

class D3DInterface;

// An in-memory image whose drawing slots never touch its bits: every fill,
// line and blit aimed at it goes to the Direct3D interface with the drawing
// context last bound to it, so whatever the device renders into receives the
// drawing. The render-target image builds on it. Without an interface or a
// device the slots draw nothing. The image may outlive its interface (the
// application ends before an image someone still holds): it keeps a weak
// reference and draws nothing once the interface is gone.
class D3DImage : public MemoryImage {
 public:
  D3DImage(ImageHost* app, D3DInterface* d3d);

  bool FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int xOffset,
                   int yOffset, bool unusedFlag) override;
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  // Glyph by glyph through Blt, which picks the texture or the pixels.
  void BltGlyphs(Image* source, const GlyphBlit* glyphs, std::size_t count, const Rect& clipRect, const Color& color,
                 int drawMode) override {
    Image::BltGlyphs(source, glyphs, count, clipRect, color, drawMode);
  }
  void BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
            int drawMode) override;
  void BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                  int drawMode, double angle, float centerX, float centerY) override;
  void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                  int drawMode, bool fast) override;
  void MirrorStretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                        const Color& color, int drawMode, bool fast) override;
  void BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                 int drawMode, const Rect& srcRect, bool blend) override;
  void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                       const Color& color, int drawMode, float x, float y, bool blend) override;
  void BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  // Takes the Direct3D interface of the application's display again.
  void ReapplyForms() override;

  // The interface the image draws through; null once it is gone.
  D3DInterface* Interface() const { return mD3DInterface.lock().get(); }

 protected:
  // The interface while it has a device; null otherwise.
  D3DInterface* Drawing() const;

 private:
  std::weak_ptr<D3DInterface> mD3DInterface;
};

// The Direct3D interface of the application's display, or null.
D3DInterface* ApplicationDrawing();

}  // namespace Kite
