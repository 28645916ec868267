#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "engine/Image.hpp"
#include "engine/PixelWords.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

namespace ImageLib {
class Image;
}

namespace Kite {

struct BlitArea;
class ImageHost;
class ImageTextureGrid;
class NativeDisplay;

// An image whose pixels live in memory, and the software drawing into it.
//
// The pixels are held in one or more forms: 32-bit straight-alpha words
// 0xAARRGGBB (mBits, with a guard word after the last pixel), a palette of 256
// words with one index byte per pixel, a premultiplied copy in the display's
// own pixel layout (mNativeAlpha), or the 3-D path's texture. GetBits rebuilds
// the 32-bit form from whichever exists. The run-length tables and the display
// copy are derived lazily and dropped by every change of the pixels
// (NoteBitsChanged); the alpha flags are rescanned lazily (ScanAlpha).
//
// Every image registers with its application (ImageHost) while it lives.
class MemoryImage : public Image, public RasterImage {
 public:
  static constexpr std::uint32_t BitsGuard = 0x4BEEFADE;

  MemoryImage();
  explicit MemoryImage(ImageHost* app);
  // A deep copy of every form and table but the texture.
  MemoryImage(const MemoryImage& other);
  ~MemoryImage() override;

  // Drawing slots (software).
  void do_lock(Lock& lock, const Rect& rect, int mode) override;
  void do_unlock(Lock& lock) override;
  Color do_get_pixel(int x, int y) override;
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
  void BltGlyphs(Image* source, const GlyphBlit* glyphs, std::size_t count, const Rect& clipRect, const Color& color,
                 int drawMode) override;
  void Create(int width, int height) override;

  // Pixel forms and derived tables.
  virtual std::uint32_t* GetNativeAlpha(const NativeDisplay* display);
  virtual std::uint8_t* GetRLAlpha();
  virtual std::uint8_t* GetRLAdditive(const NativeDisplay* display);
  // Keeps the pixels only in display form (software display) or as the texture
  // (3-D display); asked again by ReapplyForms.
  virtual void DropBits();
  virtual void FreeSoftwareTables();
  virtual void FreeTexture();
  virtual void FreeDerivedData();
  virtual void ReapplyForms();
  // The pixels changed: raises the change count, drops the derived tables and
  // marks the alpha flags for a rescan.
  virtual void NoteBitsChanged();
  // The pixels changed inside the rectangle alone: as NoteBitsChanged, and the
  // rectangle is kept with those of the few changes noted so just before, so
  // that a copy of the pixels that saw one of their counts (the 3-D path's
  // textures) takes in those rectangles alone. Alpha flags already scanned
  // take in the rectangle's pixels: they may then say more than the pixels
  // hold, never less.
  void NoteBitsChangedIn(const Rect& rect);
  // What alone changed since the change count was `count`: the bounds of the
  // rectangles of the changes since, when each of them was noted with its
  // rectangle and is still kept.
  std::optional<Rect> ChangedSince(std::int32_t count) const;
  virtual void ScanAlpha();
  virtual void FreeNativeAlpha();
  virtual void ClearBits();
  // Copies width × height words in; with scan set the alpha flags are scanned now.
  virtual void SetBits(const std::uint32_t* bits, int width, int height, bool scan);
  // As SetBits with a decoded picture's pixels, which the image takes
  // uncopied; the picture is left empty.
  void TakePicture(ImageLib::Image& picture, bool scan);
  // The 32-bit form, built from another form or as zeros.
  std::uint32_t* GetBits() override;
  // Sets the alpha flags by hand; scans no longer change them.
  virtual void SetAlphaFlags(bool hasTrans, bool hasAlpha);
  virtual void NoteVolatile(bool isVolatile);
  // Replaces the 32-bit form by a palette; false when there are more than 256 colours.
  virtual bool MakePalettised();

  // What the triangle rasteriser reads of a texture.
  void RescanAlphaFlags() override { ScanAlpha(); }
  std::int32_t GetWidth() const override { return mWidth; }
  std::int32_t GetHeight() const override { return mHeight; }
  bool HasTransparentPixels() const override { return mHasTrans; }
  bool HasSemiTransparentPixels() const override { return mHasAlpha; }

  // The software blits behind Blt and BltMirror, and behind StretchBlt.
  void BltNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
  void BltAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
  // The normal blit's pixels over visible areas found from the source (ClipBlit).
  void BltNormalAreas(MemoryImage& image, std::span<const BlitArea> areas, const Color& color, bool mirror);
  void StretchBltFast(MemoryImage* source, const Rect& destRect, const DRect& srcRect, const Color& color);
  void StretchBltFiltered(MemoryImage* source, const Rect& destRect, const DRect& srcRect, const Color& color,
                          int drawMode);
  // The rasteriser's pixel format for this image: 0x888 when it is forced
  // opaque, else 0x8888.
  std::int32_t RasterFormat() const;

  PixelWords mBits;
  std::int32_t mChangeCount = 0;
  static constexpr int kChangedPartsKept = 4;
  // What the last changes noted with their rectangles changed, newest first;
  // how many of them; and the change count the newest left.
  std::array<Rect, kChangedPartsKept> mChangedParts;
  int mChangedPartsKept = 0;
  std::int32_t mChangedPartsCount = 0;
  ImageTextureGrid* mTextureData = nullptr;  // made and freed by the 3-D path only
  std::uint32_t mTextureFlags = 8;           // 1 minimal subdivision, 2 64 × 64 pieces, 4 A4R4G4B4, 8 A8R8G8B8
  std::unique_ptr<std::uint32_t[]> mPalette;        // 256 entries
  std::unique_ptr<std::uint8_t[]> mPaletteIndices;  // one per pixel
  bool mForced = false;
  bool mHasTrans = false;  // some pixel has alpha 0
  bool mHasAlpha = false;  // some pixel has an alpha between 0 and 255
  bool mVolatile = false;
  bool mDropBitsWanted = false;
  bool mPalettiseWanted = false;
  std::unique_ptr<std::uint32_t[]> mNativeAlpha;  // one per pixel, or one per palette entry
  std::unique_ptr<std::uint8_t[]> mRLAlpha;
  std::unique_ptr<std::uint8_t[]> mRLAdditive;
  bool mBitsDirty = false;
  ImageHost* mApp = nullptr;

 private:
  void NoteNewBits(bool scan);
};

// The rotated blit's destination bounds: the source rectangle turned by angle
// about (centerX, centerY), placed at (x, y) and cut to the clip. False when
// nothing is left.
bool RotatedBounds(float x, float y, const Rect& srcRect, const Rect& clipRect, double angle, float centerX,
                   float centerY, DRect& bounds);
// The part of a stretch that the clip leaves: the clipped destination and the
// source rectangle it shows. False when the source part is empty. The mirrored
// form takes the part cut off on the destination's right from the source's left.
bool ClipStretch(const Rect& srcRect, const Rect& clipRect, const Rect& destRect, DRect& clippedSrc,
                 Rect& clippedDest);
bool ClipStretchMirror(const Rect& srcRect, const Rect& clipRect, const Rect& destRect, DRect& clippedSrc,
                       Rect& clippedDest);
// The rows StretchBltFiltered (draw mode 0) puts on a cleared picture of
// width × height pixels, handed top to bottom to row(index from 0, pixels)
// instead: the filtered stretch without the picture.
void StretchFilteredRows(MemoryImage& source, int width, int height, const DRect& srcRect,
                         const std::function<void(int, const std::uint32_t*)>& row);

// The software matrix and triangle draws into any 32-bit or 16-bit pixels,
// through the triangle rasteriser.
void BltMatrixQuad(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, void* bits, std::int32_t pitch, std::int32_t format,
                   bool blend);
void BltTrianglesTexSoftware(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                             const Color& color, int drawMode, void* bits, std::int32_t pitch, std::int32_t format,
                             float x, float y, bool blend, float uOffset, float vOffset, float uScale, float vScale);

}  // namespace Kite
