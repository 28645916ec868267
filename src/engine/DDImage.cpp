// Surface images: the two stores (in-memory pixels and the surface), the
// surface made from the pixels with its colour key, locks and read-back.
#include "engine/DDImage.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SurfacePixels.hpp"

namespace Kite {

namespace {

using namespace platform;

// The position is the channel's lowest bit in ARGB. For a 5-bit red at shift 11 with mask 0xF800,
// 0xFFFF0000 shifted right by 19 is 0x1FFF, then left by 11 is 0xFFF800, and the mask leaves
// 0xF800, removing the alpha bits that came along.
std::uint32_t PackChannel(std::uint32_t argb, int position, std::uint32_t bits, std::uint32_t shift,
                          std::uint32_t mask) {
  if (mask == 0) return 0;
  return ((argb >> (position + 8 - bits)) << shift) & mask;
}

// The reverse of PackChannel, without filling the lost bits: a 5-bit 0x1F comes back as 0xF8, so
// 255 is read as 248. The final mask removes neighbouring channels above this one.
std::uint32_t UnpackChannel(std::uint32_t pixel, std::uint32_t bits, std::uint32_t shift) {
  if (bits == 0) return 0;
  return ((pixel >> shift) << (8 - bits)) & 0xFF;
}

// The top bits of each 8-bit channel in the surface's place; alpha is dropped.
std::uint32_t ToSurface(std::uint32_t argb, const NativeDisplay& d) {
  return PackChannel(argb, 16, d.mRedBits, d.mRedShift, d.mRedMask) |
         PackChannel(argb, 8, d.mGreenBits, d.mGreenShift, d.mGreenMask) |
         PackChannel(argb, 0, d.mBlueBits, d.mBlueShift, d.mBlueMask);
}

// The low bits of each channel stay zero; alpha is 255 but on a 32-bit surface
// whose alpha is the top byte.
std::uint32_t FromSurface(std::uint32_t pixel, const NativeDisplay& d, bool alphaByte) {
  const std::uint32_t alpha = alphaByte ? pixel >> 24 : 255;
  return alpha << 24 | UnpackChannel(pixel, d.mRedBits, d.mRedShift) << 16 |
         UnpackChannel(pixel, d.mGreenBits, d.mGreenShift) << 8 | UnpackChannel(pixel, d.mBlueBits, d.mBlueShift);
}

// The smallest value below `limit` that no recorded value takes; `candidate`
// when every value is taken.
std::uint32_t FreeKey(const std::vector<bool>& used, std::uint32_t candidate) {
  // The index is the key value itself, so with 0, 1 and 3 marked the answer is 2.
  const auto free = std::find(used.begin(), used.end(), false);
  return free == used.end() ? candidate : static_cast<std::uint32_t>(free - used.begin());
}

}  // namespace

// Registers with the display, which the destructor undoes. Without a display the image takes its
// application from the global image host and works in memory.
DDImage::DDImage(DDInterface* display)
    : MemoryImage(display != nullptr ? display->mApp : gImageHost), mDisplay(display) {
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

// Null stands for every reason the 3-D path cannot draw now: no display, no 3-D path, one that
// does not draw, or no device yet. Callers then skip the drawing.
D3DInterface* DDImage::ScreenDrawing() const {
  if (mDisplay == nullptr || mDisplay->mD3D == nullptr) return nullptr;
  D3DInterface* drawing = mDisplay->mD3D->Drawing();
  return drawing != nullptr && drawing->HasDevice() ? drawing : nullptr;
}

bool DDImage::IsDDImageOn3DScreen(Image* image) {
  // The cast yields null for a null image and for other image types, so both answer false.
  const auto* surfaceImage = dynamic_cast<DDImage*>(image);
  return surfaceImage != nullptr && surfaceImage->Uses3DScreen();
}

// An image without a display can never get a surface: it draws in memory.
bool DDImage::DrawsInMemory() const {
  if (mSurface == nullptr && mDisplay == nullptr) return true;
  // Surfaces serve just the 2-D path and images without transparency; all else is composed from
  // the pixels in memory.
  return mHasAlpha || mHasTrans || (mDisplay != nullptr && mDisplay->mIs3D);
}

// Can still return null, for example for an image with alpha or without a display, so callers must
// check.
IDirectDrawSurface* DDImage::EnsureSurface() {
  if (mSurface == nullptr) CreateSurfaceFromBits();
  return mSurface;
}

bool DDImage::CreateSurfaceFromBits() {
  if (mSurface != nullptr) return true;
  // Must come before the test below, which depends on its result. A surface has only a colour key
  // and cannot hold partial alpha, so such images are refused.
  ScanAlpha();
  if (mHasAlpha) return false;
  // Set before the display is checked, so the wish is remembered even when this attempt fails;
  // DropBits looks at it later.
  mWantSurface = true;
  if (mDisplay == nullptr) return false;
  // FillSurface reads only mBits, so a palettised image is expanded to full pixels first.
  if (mPalette) MemoryImage::GetBits();
  DDSURFACEDESC2 desc;
  desc.dwSize = DDSURFACEDESC2_SIZE;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = mVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
  desc.dwWidth = static_cast<std::uint32_t>(mWidth);
  desc.dwHeight = static_cast<std::uint32_t>(mHeight);
  // Held until the function returns, so the surface is created and filled under the display's
  // lock.
  CriticalLock::Lock hold(mDisplay->mLock);
  if (mDisplay->CreateSurface(desc, &mSurface) < 0) {
    mSurface = nullptr;
    return false;
  }
  mHasColorKey = false;
  if (!LockSurface()) return false;
  FillSurface();
  UnlockSurface();
  return true;
}

// Transparent pixels take the colour key; the key moves off any value an
// opaque pixel holds, to the smallest value no visible pixel uses.
void DDImage::FillSurface() {
  if (!mBits) return;
  // Relies on the description and channel layout that LockSurface stored, so the surface must be
  // locked by the caller.
  SurfacePixels surface(mLockDesc, mSurfaceLayout);
  const std::uint32_t* bits = mBits.get();
  const std::size_t count = static_cast<std::size_t>(mWidth) * mHeight;
  const bool keyed = mHasTrans;
  WithPixelType(surface, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    constexpr bool wide = sizeof(Pixel) == 4;
    const std::uint32_t valueMask = wide ? 0xFFFFFF : 0xFFFF;
    auto valueOf = [&](std::uint32_t argb) { return wide ? argb & valueMask : ToSurface(argb, mSurfaceLayout); };
    const std::uint32_t* firstClear = std::find_if(bits, bits + count, [](std::uint32_t p) { return p >> 24 != 255; });
    // The first pixel that is not fully opaque proposes the key from its own colour; with none,
    // the key starts at 0.
    std::uint32_t key = firstClear == bits + count ? 0 : (wide ? *firstClear : ToSurface(*firstClear, mSurfaceLayout));
    if (keyed) {
      // Different colours can meet in one surface value. In 5-6-5, opaque 0xFF070000 packs to 0,
      // just like a clear black pixel, and would turn into a hole if 0 stayed the key.
      const bool collides = std::any_of(bits, bits + count, [&](std::uint32_t p) {
        return p >> 24 == 255 && valueOf(p) == (key & valueMask);
      });
      if (collides) {
        // One flag for each possible value, 65536 or about 16.7 million, which is why the table is
        // built only after a collision is found.
        std::vector<bool> used(std::size_t{valueMask} + 1, false);
        for (std::size_t i = 0; i < count; ++i)
          if (bits[i] >> 24 != 0) used[valueOf(bits[i])] = true;
        key = FreeKey(used, key);
      }
    }
    for (int y = 0; y < mHeight; ++y) {
      Pixel* row = surface.Row<Pixel>(y);
      const std::uint32_t* in = bits + static_cast<std::size_t>(y) * mWidth;
      for (int x = 0; x < mWidth; ++x) {
        // Without transparency, alpha is ignored and every pixel is copied.
        const bool opaque = !keyed || in[x] >> 24 == 255;
        row[x] = static_cast<Pixel>(opaque ? ToSurface(in[x], mSurfaceLayout) : key);
      }
    }
    if (!keyed) return;
    const DDCOLORKEY colorKey{key, key};
    mSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
    mHasColorKey = true;
    // Stored without the bits above the colour, because GetBits compares it with pixels reduced to
    // their channel bits.
    mColorKey = key & valueMask;
  });
}

// Locks nest: just the first one locks the device surface and later ones add to the count, so each
// success needs one UnlockSurface. The first call may create the surface, which runs a complete
// lock, fill and unlock of its own before this lock is taken. The screen of the 3-D path cannot be
// locked.
bool DDImage::LockSurface() {
  if (Uses3DScreen()) return false;
  if (mLockCount == 0) {
    mLockDesc = DDSURFACEDESC{};
    mLockDesc.dwSize = DDSURFACEDESC_SIZE;
    if (EnsureSurface() == nullptr || mSurface->Lock(nullptr, &mLockDesc, DDLOCK_WAIT, nullptr) != DD_OK)
      return false;
    // The layout comes from the surface's own description, not the display's, since an attached
    // surface may have another pixel format.
    mSurfaceLayout = NativeDisplay();
    mSurfaceLayout.mRGBBits = mLockDesc.ddpfPixelFormat.dwRGBBitCount;
    mSurfaceLayout.SetChannelMasks(mLockDesc.ddpfPixelFormat.dwRBitMask, mLockDesc.ddpfPixelFormat.dwGBitMask,
                                   mLockDesc.ddpfPixelFormat.dwBBitMask);
  }
  ++mLockCount;
  return true;
}

bool DDImage::UnlockSurface() {
  if (Uses3DScreen() || mLockCount == 0) return false;
  if (--mLockCount == 0) mSurface->Unlock(nullptr);
  return true;
}

void DDImage::AttachSurface(IDirectDrawSurface* surface) {
  if (mSurface != nullptr) mSurface->Release();
  // From here DropBits, FreeDerivedData and FreeNativeAlpha leave the image alone, so they cannot
  // discard a surface that came from outside.
  mExternalSurface = true;
  mHasColorKey = false;
  mSurface = surface;
  mDrawNothing = false;
  if (mSurface == nullptr) return;
  // The image holds its own reference, released by the destructor or when the surface is replaced;
  // the caller keeps its own.
  mSurface->AddRef();
  // Has to follow the assignment of mSurface, because without a surface the memory copies are
  // kept.
  DropMemoryCopies();
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  if (mSurface->GetSurfaceDesc(&desc) != DD_OK) return;
  mWidth = static_cast<std::int32_t>(desc.dwWidth);
  mHeight = static_cast<std::int32_t>(desc.dwHeight);
}

void DDImage::ReleaseSurface() {
  if (mSurface == nullptr) return;
  // If no palette, pixels or texture hold the picture, the surface is the last copy and is read
  // back before it goes.
  if (!mPalette && !mBits && mTextureData == nullptr) GetBits();
  mSurface->Release();
  mSurface = nullptr;
  mHasColorKey = false;
}

// Without a surface the in-memory forms are the only store, and stay.
void DDImage::DropMemoryCopies() {
  if (mSurface == nullptr) return;
  mBits.reset();
  mNativeAlpha.reset();
  mRLAdditive.reset();
  mRLAlpha.reset();
  mPalette.reset();
  mPaletteIndices.reset();
}

void DDImage::NoteSurfaceWritten(const Rect& rect) {
  // Without kept pixels the next GetBits reads the surface anyway, so there is nothing to
  // invalidate. A write wholly outside the image changes nothing either.
  if (!mBits) return;
  const Rect inside = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (inside.width <= 0 || inside.height <= 0) return;
  // The kept copies no longer match the surface; the next GetBits reads it.
  DropMemoryCopies();
}

void DDImage::SetUseVideoMemory(bool videoMemory) {
  if (videoMemory == mVideoMemory) return;
  mVideoMemory = videoMemory;
  // Saves the pixels first; the next EnsureSurface then builds a surface in the newly chosen kind
  // of memory.
  GetBits();
  ReleaseSurface();
}

// A transparent pixel comes back as the colour key's value; it is read as
// transparent again, so that the image keeps its transparency when its pixels
// return to memory.
std::uint32_t* DDImage::GetBits() {
  if (mBits) return mBits.get();
  if (mSurface == nullptr) return MemoryImage::GetBits();
  if (mDrawNothing) return nullptr;
  // A surface that cannot be read (lost) gives black pixels.
  if (!LockSurface()) return MemoryImage::GetBits();
  const std::size_t pixels = static_cast<std::size_t>(mWidth) * mHeight;
  // One extra word holds a guard value after the last pixel, so the allocation is always width
  // times height plus 1.
  mBits = AllocatePixelWords(pixels + 1);
  mBits[pixels] = BitsGuard;
  SurfacePixels surface(mLockDesc, mSurfaceLayout);
  const bool alphaByte = surface.depth == 32 && mLockDesc.ddpfPixelFormat.dwRGBAlphaBitMask == 0xFF000000;
  // The key counts only if the surface has one and the image is known to be transparent; otherwise
  // a pixel of that value is an ordinary colour.
  const bool keyed = mHasColorKey && mHasTrans;
  // Bits outside the colour masks, such as the unused top byte of a 32-bit pixel, may hold
  // anything and must not spoil the comparison with the key.
  const std::uint32_t channels = surface.red.mask | surface.green.mask | surface.blue.mask;
  std::fill_n(mBits.get(), pixels, 0u);
  WithPixelType(surface, [&](auto* tag) {
    using Pixel = std::remove_pointer_t<decltype(tag)>;
    for (int y = 0; y < mHeight; ++y) {
      const Pixel* row = surface.Row<Pixel>(y);
      std::uint32_t* out = mBits.get() + static_cast<std::size_t>(y) * mWidth;
      for (int x = 0; x < mWidth; ++x) {
        const std::uint32_t pixel = row[x];
        out[x] = keyed && (pixel & channels) == mColorKey ? 0 : FromSurface(pixel, mSurfaceLayout, alphaByte);
      }
    }
  });
  UnlockSurface();
  return mBits.get();
}

Color DDImage::do_get_pixel(int x, int y) {
  // Outside the image the answer is transparent black. Inside, the first read may copy the whole
  // surface to memory, and later reads use that copy.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color(0u);
  const std::uint32_t* bits = GetBits();
  return bits == nullptr ? Color(0u) : Color(bits[static_cast<std::size_t>(y) * mWidth + x]);
}

// Chooses which store survives. With 3-D acceleration the surface is given up and the base class
// decides about the pixels; otherwise a wanted surface becomes the only store; if it cannot be
// made, the base class handles the memory forms.
void DDImage::DropBits() {
  if (mExternalSurface) return;
  mDropBitsWanted = true;
  ScanAlpha();
  if (mApp != nullptr && mApp->Is3DAccelerated()) {
    if (mSurface != nullptr) {
      // Called explicitly because ReleaseSurface skips the read-back when a texture exists, and
      // the base class should find the pixels in memory.
      GetBits();
      ReleaseSurface();
    }
    MemoryImage::DropBits();
  } else if (mWantSurface && CreateSurfaceFromBits()) {
    mBits.reset();
    mPaletteIndices.reset();
    mPalette.reset();
  } else {
    MemoryImage::DropBits();
  }
}

void DDImage::FreeDerivedData() {
  if (mExternalSurface) return;
  MemoryImage::FreeDerivedData();
  ReleaseSurface();
}

void DDImage::FreeNativeAlpha() {
  if (mExternalSurface) return;
  MemoryImage::FreeNativeAlpha();
  ReleaseSurface();
}

void DDImage::NoteBitsChanged() {
  MemoryImage::NoteBitsChanged();
  // Releases directly instead of through ReleaseSurface, whose read-back could bring old surface
  // pixels into memory over the change being reported.
  if (mSurface != nullptr) mSurface->Release();
  mSurface = nullptr;
  mHasColorKey = false;
}

void DDImage::ScanAlpha() {
  // While a surface exists the flags found earlier stand, as the pixels in memory may already be
  // gone.
  if (mSurface == nullptr) MemoryImage::ScanAlpha();
}

bool DDImage::MakePalettised() {
  if (!MemoryImage::MakePalettised()) return false;
  // Runs only after the conversion has succeeded, so a failure leaves the surface in place.
  ReleaseSurface();
  return true;
}

void DDImage::Create(int width, int height) {
  // All memory forms go first, and NoteBitsChanged then drops the surface without reading it back.
  // Negative sizes become 0, and no pixels are allocated here.
  mBits.reset();
  mPaletteIndices.reset();
  mPalette.reset();
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  NoteBitsChanged();
}

// The Direct3D interface fills polygons on the screen of the 3-D path.
bool DDImage::FillPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode,
                          int xOffset, int yOffset, bool) {
  // False tells the caller that the polygon was not handled here. On the 3-D screen the answer is
  // true even without a device, when nothing is drawn, so the caller does not try another way.
  if (!Uses3DScreen()) return false;
  if (D3DInterface* d3d = ScreenDrawing())
    d3d->FillPoly(points, count, clip, color, drawMode, xOffset, yOffset, GetGraphics());
  return true;
}

}  // namespace Kite
