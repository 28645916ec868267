#include "engine/DDImage.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DDInterface.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/NativeDisplay.hpp"

namespace Kite {

namespace {

using namespace platform;

// The surface's channel layout, from the masks of its lock.
NativeDisplay LayoutOf(const DDSURFACEDESC& desc) {
  NativeDisplay layout;
  layout.mRGBBits = desc.ddpfPixelFormat.dwRGBBitCount;
  layout.SetChannelMasks(desc.ddpfPixelFormat.dwRBitMask, desc.ddpfPixelFormat.dwGBitMask,
                         desc.ddpfPixelFormat.dwBBitMask);
  return layout;
}

// The top `bits` bits of an 8-bit channel at `position` of an ARGB word, in the surface's place.
std::uint32_t PackChannel(std::uint32_t argb, int position, std::uint32_t bits, std::uint32_t shift,
                          std::uint32_t mask) {
  if (mask == 0) return 0;
  return ((argb >> (position + 8 - bits)) << shift) & mask;
}

std::uint32_t UnpackChannel(std::uint32_t pixel, std::uint32_t bits, std::uint32_t shift) {
  if (bits == 0) return 0;
  return ((pixel >> shift) << (8 - bits)) & 0xFF;
}

std::uint32_t ToSurface(std::uint32_t argb, const NativeDisplay& d) {
  return PackChannel(argb, 16, d.mRedBits, d.mRedShift, d.mRedMask) |
         PackChannel(argb, 8, d.mGreenBits, d.mGreenShift, d.mGreenMask) |
         PackChannel(argb, 0, d.mBlueBits, d.mBlueShift, d.mBlueMask);
}

// Alpha is 255 but on a 32-bit surface whose alpha is the top byte.
std::uint32_t FromSurface(std::uint32_t pixel, const NativeDisplay& d, bool alphaByte) {
  const std::uint32_t alpha = alphaByte ? pixel >> 24 : 255;
  return alpha << 24 | UnpackChannel(pixel, d.mRedBits, d.mRedShift) << 16 |
         UnpackChannel(pixel, d.mGreenBits, d.mGreenShift) << 8 | UnpackChannel(pixel, d.mBlueBits, d.mBlueShift);
}

// The pixels a line may touch: its end points' box grown by the widest pen.
Rect LineBounds(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return Rect();
  const double left = std::clamp(std::floor(std::min(x1, x2)) - 2, -1e9, 1e9);
  const double top = std::clamp(std::floor(std::min(y1, y2)) - 2, -1e9, 1e9);
  const double right = std::clamp(std::ceil(std::max(x1, x2)) + 3, -1e9, 1e9);
  const double bottom = std::clamp(std::ceil(std::max(y1, y2)) + 3, -1e9, 1e9);
  return Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
              static_cast<int>(bottom - top));
}

}  // namespace

DDImage::DDImage(DDInterface* display) : MemoryImage(display != nullptr ? display->mApp : gImageHost), mDisplay(display) {
  if (mDisplay != nullptr) mDisplay->AddDDImage(this);
}

DDImage::DDImage() : DDImage(gAppBase != nullptr ? gAppBase->displayInterface.get() : nullptr) {}

DDImage::~DDImage() {
  if (mSurface != nullptr) mSurface->Release();
  if (mDisplay != nullptr) mDisplay->RemoveDDImage(this);
}

bool DDImage::Uses3DScreen() const {
  return mDisplay != nullptr && mDisplay->mIs3D && mDisplay->GetScreenImage() == this;
}

void DDImage::AttachSurface(IDirectDrawSurface* surface) {
  DropMemoryCopies();
  if (mSurface != nullptr) mSurface->Release();
  mExternalSurface = true;
  mSurface = surface;
  mDrawNothing = false;
  if (mSurface == nullptr) return;
  mSurface->AddRef();
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  if (mSurface->GetSurfaceDesc(&desc) != DD_OK) return;
  mWidth = static_cast<std::int32_t>(desc.dwWidth);
  mHeight = static_cast<std::int32_t>(desc.dwHeight);
}

bool DDImage::LockSurface() {
  if (Uses3DScreen()) return false;
  if (mLockCount == 0) {
    mLockDesc = DDSURFACEDESC{};
    mLockDesc.dwSize = DDSURFACEDESC_SIZE;
    if (mSurface == nullptr || mSurface->Lock(nullptr, &mLockDesc, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  }
  ++mLockCount;
  return true;
}

bool DDImage::UnlockSurface() {
  if (Uses3DScreen() || mLockCount == 0) return false;
  if (--mLockCount == 0) mSurface->Unlock(nullptr);
  return true;
}

void DDImage::DropMemoryCopies() {
  mBits.reset();
  mNativeAlpha.reset();
  mRLAdditive.reset();
  mRLAlpha.reset();
  mPalette.reset();
  mPaletteIndices.reset();
}

void DDImage::NoteSurfaceWritten(const Rect& rect) {
  if (!mBits) return;
  const Rect inside = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (inside.width <= 0 || inside.height <= 0) return;
  if (!LockSurface()) {
    DropMemoryCopies();
    return;
  }
  ReadSurface(inside);
  UnlockSurface();
  NoteBitsChanged();
}

void DDImage::ReadSurface(const Rect& rect) {
  const NativeDisplay layout = LayoutOf(mLockDesc);
  const std::uint32_t bits = layout.mRGBBits;
  const bool alphaByte = bits == 32 && mLockDesc.ddpfPixelFormat.dwRGBAlphaBitMask == 0xFF000000;
  const auto* surface = static_cast<const std::uint8_t*>(mLockDesc.lpSurface);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::uint8_t* row = surface + static_cast<std::ptrdiff_t>(y) * mLockDesc.lPitch;
    std::uint32_t* out = mBits.get() + static_cast<std::size_t>(y) * mWidth;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      std::uint32_t pixel = 0;
      if (bits == 16) {
        std::uint16_t word = 0;
        std::memcpy(&word, row + x * 2, 2);
        pixel = word;
      } else if (bits == 32) {
        std::memcpy(&pixel, row + x * 4, 4);
      }
      out[x] = FromSurface(pixel, layout, alphaByte);
    }
  }
}

void DDImage::WriteSurface(const Rect& rect) {
  const NativeDisplay layout = LayoutOf(mLockDesc);
  const std::uint32_t bits = layout.mRGBBits;
  if (bits != 16 && bits != 32) return;
  auto* surface = static_cast<std::uint8_t*>(mLockDesc.lpSurface);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::uint8_t* row = surface + static_cast<std::ptrdiff_t>(y) * mLockDesc.lPitch;
    const std::uint32_t* in = mBits.get() + static_cast<std::size_t>(y) * mWidth;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::uint32_t pixel = ToSurface(in[x], layout);
      if (bits == 16) {
        const auto word = static_cast<std::uint16_t>(pixel);
        std::memcpy(row + x * 2, &word, 2);
      } else {
        std::memcpy(row + x * 4, &pixel, 4);
      }
    }
  }
}

std::uint32_t* DDImage::GetBits() {
  if (mBits || mSurface == nullptr || mDrawNothing) return MemoryImage::GetBits();
  if (!LockSurface()) return MemoryImage::GetBits();
  const std::size_t pixels = static_cast<std::size_t>(mWidth) * mHeight;
  mBits.reset(new std::uint32_t[pixels + 1]);
  mBits[pixels] = BitsGuard;
  ReadSurface(Rect(0, 0, mWidth, mHeight));
  UnlockSurface();
  return mBits.get();
}

void DDImage::DropBits() {
  if (!mExternalSurface) MemoryImage::DropBits();
}

void DDImage::FreeDerivedData() {
  if (!mExternalSurface) MemoryImage::FreeDerivedData();
}

void DDImage::FreeNativeAlpha() {
  if (!mExternalSurface) MemoryImage::FreeNativeAlpha();
}

bool DDImage::DrawsInMemory() {
  if (mSurface == nullptr) return true;
  ScanAlpha();
  return mHasAlpha || mHasTrans || (mDisplay != nullptr && mDisplay->mIs3D);
}

template <class Draw>
void DDImage::DrawThrough(const Rect& touched, Draw draw) {
  // The 3-D path draws the screen image of a 3-D display.
  if (Uses3DScreen()) return;
  if (DrawsInMemory()) {
    draw();
    return;
  }
  const Rect inside = touched.Intersection(Rect(0, 0, mWidth, mHeight));
  if (mDrawNothing || inside.width <= 0 || inside.height <= 0 || !LockSurface()) return;
  draw();
  if (mBits) {
    // The kept pixels take the surface's precision, as a read would give them.
    WriteSurface(inside);
    ReadSurface(inside);
  }
  UnlockSurface();
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  DrawThrough(rect, [&] { MemoryImage::FillRect(rect, color, drawMode); });
}

void DDImage::EraseRect(const Rect& rect) {
  DrawThrough(rect, [&] { MemoryImage::EraseRect(rect); });
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  DrawThrough(LineBounds(x1, y1, x2, y2), [&] { MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode); });
}

void DDImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  DrawThrough(LineBounds(x1, y1, x2, y2), [&] { MemoryImage::DrawLineSmooth(x1, y1, x2, y2, color, drawMode); });
}

void DDImage::FillSpansCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                const std::uint8_t* coverage, int coverageX, int coverageY, int coverageRowLength,
                                int coverageHeight) {
  DrawThrough(Rect(coverageX, coverageY, coverageRowLength, coverageHeight), [&] {
    MemoryImage::FillSpansCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY, coverageRowLength,
                                   coverageHeight);
  });
}

void DDImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  DrawThrough(Rect(x, y, srcRect.width, srcRect.height),
              [&] { MemoryImage::Blt(source, x, y, srcRect, color, drawMode); });
}

void DDImage::BltF(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                   int drawMode) {
  DrawThrough(clipRect, [&] { MemoryImage::BltF(source, x, y, srcRect, clipRect, color, drawMode); });
}

void DDImage::BltRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clipRect,
                         const Color& color, int drawMode, double angle, float centerX, float centerY) {
  DrawThrough(clipRect, [&] {
    MemoryImage::BltRotated(source, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
  });
}

void DDImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                         const Color& color, int drawMode, bool fast) {
  DrawThrough(clipRect, [&] { MemoryImage::StretchBlt(source, destRect, srcRect, clipRect, color, drawMode, fast); });
}

void DDImage::BltMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clipRect,
                        const Color& color, int drawMode, const Rect& srcRect, bool blend) {
  DrawThrough(clipRect,
              [&] { MemoryImage::BltMatrix(source, x, y, matrix, clipRect, color, drawMode, srcRect, blend); });
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clipRect,
                              const Color& color, int drawMode, float x, float y, bool blend) {
  DrawThrough(clipRect, [&] {
    MemoryImage::BltTrianglesTex(texture, triangles, count, clipRect, color, drawMode, x, y, blend);
  });
}

void DDImage::BltMirror(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  DrawThrough(Rect(x, y, srcRect.width, srcRect.height),
              [&] { MemoryImage::BltMirror(source, x, y, srcRect, color, drawMode); });
}

}  // namespace Kite
