#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/AnimInfo.hpp"
#include "engine/Color.hpp"
#include "engine/Rect.hpp"

namespace platform {
class IDirect3DTexture8;
}

namespace Kite {

class Graphics;
class Matrix3;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// One row of pixels: y, then the first x and the width.
struct Span {
  std::int32_t y = 0;
  std::int32_t x = 0;
  std::int32_t width = 0;
};

// One corner of a textured triangle. A colour of 0 stands for the drawing colour.
struct TriVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 0;
  float u = 0;
  float v = 0;
  float u2 = 0;
  float v2 = 0;
  std::uint32_t color = 0;
};

// One glyph of a line of text: its rectangle on the glyph image and where
// that rectangle's top left lands.
struct GlyphBlit {
  std::int32_t x = 0;
  std::int32_t y = 0;
  Rect src;
};

// The animation library's list of lit 3-D triangles (three vertices each); only
// the screen image of the 3-D path draws it.
struct RenderChunk3D;

// The root of every drawable picture: its size, its grid of cels and their
// animation, the file it came from, an optional link that makes it a rectangle
// of a larger texture image, and the drawing slots through which a drawing
// context (Graphics) draws into it. A plain Image has no pixels and draws
// nothing; the in-memory, surface and 3-D images fill the slots.
class Image {
 public:
  // Scoped access to a rectangle of an image's pixels (through the link, when
  // the image has one). Mode 1 reads; modes 0, 2 and 3 may write, and unlocking
  // then counts as a change of the pixels.
  class Lock {
   public:
    Lock(Image* image, const Rect& rect, int mode);
    virtual ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    Image* mImage;
    Rect mRect;
    std::int32_t mMode;
    std::uint32_t* mBits = nullptr;  // the rectangle's first pixel; null until an image fills the lock
    std::int32_t mPitch = 0;         // bytes from one row to the next
  };

  Image();
  // Copies the size, cels, animation, file path, link and bound context; the
  // copy never owns the link.
  Image(const Image& other);
  Image& operator=(const Image&) = delete;
  virtual ~Image();

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  int GetCelWidth() const { return mWidth / mNumCols; }
  int GetCelHeight() const { return mHeight / mNumRows; }
  Rect GetCelRect(int cel) const;
  // Takes the other image's cel grid and a copy of its animation.
  void CopyAttributes(const Image& other);
  // Makes this image the rectangle of parent; its size becomes the rectangle's.
  void SetLink(Image* parent, const Rect& rect);

  // The colour of one pixel, read through any chain of links.
  Color get_pixel(int x, int y);

  void SetGraphics(Graphics* graphics) { mGraphics = graphics; }
  Graphics* GetGraphics() const { return mGraphics; }

  // Locking through the link: the parent is locked on the moved rectangle.
  void DoLock(Lock& lock, const Rect& rect, int mode);
  void DoUnlock(Lock& lock);

  // The drawing slots. Coordinates are in the image's own pixels; a linked
  // source is resolved by the slot. Draw mode 0 is normal, 1 additive, 2 multiply.
  virtual bool FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode,
                           int xOffset, int yOffset, bool unusedFlag);
  virtual void do_lock(Lock& lock, const Rect& rect, int mode);
  virtual void do_unlock(Lock& lock);
  virtual Color do_get_pixel(int x, int y);
  virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
  // Outlines rect.width + 1 by rect.height + 1 pixels with four FillRect calls.
  virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
  virtual void EraseRect(const Rect& rect);
  virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
  virtual void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
  // One FillRect per span.
  virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
  virtual void FillSpansCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                 const std::uint8_t* coverage, int coverageX, int coverageY, int coverageRowLength,
                                 int coverageHeight);
  virtual void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
  virtual void BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode);
  // Rectangles of one source in one colour, each cut to clipRect and then
  // drawn by Blt, in turn. The software images work out what a blit needs of
  // its source and colour once for them all: text draws through it.
  virtual void BltGlyphs(Image* source, const GlyphBlit* glyphs, std::size_t count, const Rect& clipRect,
                         const Color& color, int drawMode);
  virtual void BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, double angle, float centerX, float centerY);
  virtual void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                          const Color& color, int drawMode, bool fast);
  virtual void BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                         const Color& color, int drawMode, const Rect& srcRect, bool blend);
  virtual void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                               const Color& color, int drawMode, float x, float y, bool blend);
  virtual void BltTriangleList3D(Image* texture, const RenderChunk3D* chunk, int count, const Rect& clipRect,
                                 const Color& color, int drawMode, float x, float y, bool blend);
  virtual void BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
  virtual void MirrorStretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                                const Color& color, int drawMode, bool fast);
  virtual void Create(int width, int height);
  virtual void begin_draw();
  virtual void end_draw();
  // The device texture the image renders into (render-target images only);
  // the 3-D path draws such an image straight from it.
  virtual platform::IDirect3DTexture8* GetRenderTexture() { return nullptr; }

  // A drawing context made on no image draws into this one: it has no pixels,
  // so everything drawn is discarded (text is measured through it).
  static Image& Discard();

  Image* mLinkedImage = nullptr;  // parent texture image whose pixels this image shows
  Rect mLinkRect;                 // where in the parent
  bool mOwnsLink = false;         // the parent goes back to the image-link registry with this image
  std::string mFilePath;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::int32_t mNumRows = 1;
  std::int32_t mNumCols = 1;
  std::unique_ptr<AnimInfo> mAnimInfo;
  Graphics* mGraphics = nullptr;  // the context that drew into this image last; not owned
};

}  // namespace Kite
