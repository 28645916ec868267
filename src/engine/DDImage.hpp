#pragma once

#include <cstdint>

#include "engine/MemoryImage.hpp"
#include "engine/NativeDisplay.hpp"
#include "platform/direct_draw.hpp"

namespace Kite {

class D3DInterface;
class DDInterface;

// An image of the DirectDraw display: an in-memory image whose pixels may
// also, or only, live on a surface in the display's own pixel format. The
// display makes its screen image and its two cursor areas this way, over
// surfaces of its own (AttachSurface); the application makes the images it
// loads this way too.
//
// Every drawing slot picks where the drawing goes: to the Direct3D path when
// the image is the screen of a display in 3-D mode; to the in-memory routines
// when the image has transparency a surface cannot hold, or the display runs
// in 3-D (the fall-back test); else straight into the locked surface, in its
// own 16-bit or 32-bit format, after which the in-memory copies are dropped:
// the surface then holds the only current pixels, and GetBits reads them back.
class DDImage : public MemoryImage {
 public:
  explicit DDImage(DDInterface* display);
  // An image of the application's display.
  DDImage();
  ~DDImage() override;

  // This image is the screen image of a display that runs on the 3-D path.
  bool Uses3DScreen() const;
  // False for an image that is not a surface image.
  static bool IsDDImageOn3DScreen(Image* image);
  // The Direct3D interface that draws this image while it is the 3-D screen;
  // null when there is none.
  D3DInterface* ScreenDrawing() const;
  // Builds the surface from the pixels when there is none; the surface or null.
  platform::IDirectDrawSurface* EnsureSurface();
  // False for an image with partial alpha, or when the display cannot make or
  // lock a surface.
  bool CreateSurfaceFromBits();
  // Secures the pixels in memory when nothing else holds them, then lets the surface go.
  void ReleaseSurface();
  // Frees every in-memory form: the surface is the only store.
  void DropMemoryCopies();
  // The surface changed under the image in the rectangle: kept pixels follow it.
  void NoteSurfaceWritten(const Rect& rect);
  // Nested locks of the surface; false when there is none or it cannot be
  // locked (then no unlock follows). mLockDesc holds the outermost lock.
  bool LockSurface();
  bool UnlockSurface();
  // Makes the surface the image's own view of the display's surface (one more
  // reference) and takes its size; the pixels come from the surface.
  void AttachSurface(platform::IDirectDrawSurface* surface);
  // The next surface is made in video memory or in system memory.
  void SetUseVideoMemory(bool videoMemory);
  void PrepareSurface() { CreateSurfaceFromBits(); }

  // Pixel forms.
  std::uint32_t* GetBits() override;
  void DropBits() override;
  void FreeDerivedData() override;
  void FreeNativeAlpha() override;
  void NoteBitsChanged() override;
  void ScanAlpha() override;
  bool MakePalettised() override;
  void Create(int width, int height) override;
  Color do_get_pixel(int x, int y) override;

  // Drawing slots.
  bool FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int xOffset,
                   int yOffset, bool unusedFlag) override;
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void FillSpansCoverage(const Span* spans, int count, const Color& color, int drawMode, const std::uint8_t* coverage,
                         int coverageX, int coverageY, int coverageRowLength, int coverageHeight) override;
  void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
            int drawMode) override;
  void BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BltGlyphs(Image* source, const GlyphBlit* glyphs, std::size_t count, const Rect& clipRect, const Color& color,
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
  void BltTriangleList3D(Image* texture, const RenderChunk3D* chunk, int count, const Rect& clipRect,
                         const Color& color, int drawMode, float x, float y, bool blend) override;

  // The surface workers behind the slots: they lock, draw in the surface's
  // format and unlock, and leave the in-memory copies to their caller.
  void FillRectNormal(const Rect& rect, const Color& color);
  void FillRectAdditive(const Rect& rect, const Color& color);
  void DrawLineNormalSurface(double x1, double y1, double x2, double y2, const Color& color);
  void DrawLineAdditiveSurface(double x1, double y1, double x2, double y2, const Color& color);
  void DrawLineSmoothSurface(double x1, double y1, double x2, double y2, const Color& color);
  void BltNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color);
  void BltNormalMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color);
  void BltAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color);
  void BltAdditiveMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color);
  void BltMultiply(Image* source, int x, int y, const Rect& srcRect, const Color& color);
  void BltMultiplyMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color);

  // The surface's pixel layout, as the outermost lock found it.
  const NativeDisplay& SurfaceLayout() const { return mSurfaceLayout; }

  DDInterface* mDisplay = nullptr;                    // not owned
  platform::IDirectDrawSurface* mSurface = nullptr;  // one reference
  bool mExternalSurface = false;  // the display's surface, handed in by AttachSurface
  bool mDrawNothing = false;      // drawing onto the surface is off (the screen image of video-only drawing)
  bool mVideoMemory = false;
  bool mWantSurface = false;      // the pixels are meant to live on the surface
  std::int32_t mLockCount = 0;
  platform::DDSURFACEDESC mLockDesc;

 private:
  // The fall-back test: the in-memory routines draw instead of the surface ones.
  bool DrawsInMemory() const;
  void FillSurface();
  // The DirectDraw blit of a source image's surface into this one, around a
  // lock the caller may hold.
  void SurfaceBlt(const platform::RECT& dest, DDImage* source, const platform::RECT& src, bool keyed);
  // The additive and multiply workers, either direction.
  void BltAddOrMultiply(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool multiply,
                        bool mirror);
  void BltNormalWorker(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
  // The normal blit's stores into the surface over visible areas of the
  // source (alpha flags scanned) found by ClipBlit.
  void BltNormalSurfaceAreas(MemoryImage& source, std::span<const BlitArea> areas, const Color& color, bool mirror);
  // Blits go straight into the surface (else through the in-memory routines).
  bool BlitsOnSurface() const;
  // The normal blit of a whole in-memory picture that lies inside the surface.
  void BltPicture(MemoryImage& picture, int x, int y, const Color& color);
  // The white filtered stretch in draw mode 0 straight into the surface;
  // false, having drawn nothing, for a layout without the row form.
  bool StretchFilteredOntoSurface(MemoryImage& source, const Rect& dest, const DRect& src);
  void StretchNearest(MemoryImage* source, const Rect& dest, const DRect& src, const Color& color, int drawMode,
                      bool mirror);

  NativeDisplay mSurfaceLayout;
  // The surface's source colour key, which stands for the transparent pixels.
  bool mHasColorKey = false;
  std::uint32_t mColorKey = 0;
};

}  // namespace Kite
