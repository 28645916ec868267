#pragma once

#include <cstdint>

#include "engine/MemoryImage.hpp"
#include "platform/direct_draw.hpp"

namespace Kite {

class DDInterface;

// An image of the DirectDraw display: an in-memory image that may also hold
// a surface in the display's pixel format. The display makes its screen image
// and its two cursor areas this way, over surfaces of its own
// (AttachSurface); the application makes the images it loads this way too.
//
// Drawing into an image with a surface goes to the surface: the software
// drawing of the in-memory image draws into the 32-bit pixels read from the
// surface, and the rectangle it touched is written back in the surface's
// format. The pixels are kept beside the surface while the two agree; a
// surface changed from outside (a blit of the display) is read again where it
// changed (NoteSurfaceWritten). Images without a surface are in-memory images.
class DDImage : public MemoryImage {
 public:
  explicit DDImage(DDInterface* display);
  // An image of the application's display.
  DDImage();
  ~DDImage() override;

  // This image is the screen image of a display that runs on the 3-D path.
  bool Uses3DScreen() const;
  // Makes the surface the image's own view of the display's surface (one more
  // reference) and takes its size; the pixels come from the surface.
  void AttachSurface(platform::IDirectDrawSurface* surface);
  // Nested locks of the surface; false when there is none or it cannot be
  // locked (then no unlock follows). mLockDesc holds the outermost lock.
  bool LockSurface();
  bool UnlockSurface();
  // Frees every in-memory form: the surface is the only store.
  void DropMemoryCopies();
  // The surface changed in the rectangle: the kept pixels follow it.
  void NoteSurfaceWritten(const Rect& rect);

  // Read from the surface when the image has one; zeros when it cannot be read.
  std::uint32_t* GetBits() override;
  // An image over the display's surface keeps no derived data to free.
  void DropBits() override;
  void FreeDerivedData() override;
  void FreeNativeAlpha() override;

  // Drawing slots: into the surface when the image has one (see above).
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void EraseRect(const Rect& rect) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void FillSpansCoverage(const Span* spans, int count, const Color& color, int drawMode, const std::uint8_t* coverage,
                         int coverageX, int coverageY, int coverageRowLength, int coverageHeight) override;
  void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
            int drawMode) override;
  void BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                  int drawMode, double angle, float centerX, float centerY) override;
  void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                  int drawMode, bool fast) override;
  void BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                 int drawMode, const Rect& srcRect, bool blend) override;
  void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                       const Color& color, int drawMode, float x, float y, bool blend) override;
  void BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;

  DDInterface* mDisplay = nullptr;                    // not owned
  platform::IDirectDrawSurface* mSurface = nullptr;  // one reference
  bool mExternalSurface = false;  // the display's surface, handed in by AttachSurface
  bool mDrawNothing = false;      // drawing onto the surface is off (the screen image of video-only drawing)
  bool mVideoMemory = false;
  std::int32_t mLockCount = 0;
  platform::DDSURFACEDESC mLockDesc;

 private:
  // Runs the in-memory drawing, then writes the touched rectangle to the
  // surface when the image has one.
  template <class Draw>
  void DrawThrough(const Rect& touched, Draw draw);
  // The drawing goes to the pixels alone: the image has no surface, or
  // partial alpha that a surface cannot hold.
  bool DrawsInMemory();
  // Converts between the surface (locked) and the 32-bit pixels, in the rectangle.
  void ReadSurface(const Rect& rect);
  void WriteSurface(const Rect& rect);
};

}  // namespace Kite
