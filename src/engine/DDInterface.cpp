// The DirectDraw display: creation of the DirectDraw objects and surfaces for
// a window or for full screen, the pixel format, refresh rate and saturation
// tables, the screen image and the images bound to the display.
#include "engine/DDInterface.hpp"

#include <algorithm>

#include "engine/BaseCursorDrawer.hpp"
#include "engine/DDImage.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/string_utilities.hpp"
#include "engine/system_utilities.hpp"
#include "platform/desktop.hpp"

namespace Kite {

using namespace platform;

std::string gD3DErrorText;
std::atomic<bool> gDisplayRedHigh{false};

namespace {

constexpr std::uint32_t kMinRefreshRate = 60;
constexpr std::uint32_t kMaxRefreshRate = 100;
constexpr std::uint32_t kSystemMemoryPlain = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

// Accepts null and leaves null behind, so Cleanup can run again, or after an Init that stopped
// half way.
template <class Interface>
void ReleaseInterface(Interface*& pointer) {
  if (pointer != nullptr) pointer->Release();
  pointer = nullptr;
}

// The flags tell DirectDraw which fields are valid; a caller that names further fields, such as a
// width or a back buffer count, must fill them in itself.
DDSURFACEDESC2 SurfaceDesc(std::uint32_t flags, std::uint32_t caps) {
  DDSURFACEDESC2 desc;
  desc.dwSize = DDSURFACEDESC2_SIZE;
  desc.dwFlags = flags;
  desc.ddsCaps.dwCaps = caps;
  return desc;
}

// The first version's description of the same surface; the colour keys stay zero.
DDSURFACEDESC FirstVersionOf(const DDSURFACEDESC2& desc) {
  DDSURFACEDESC first;
  static_cast<SurfaceDescFields&>(first) = desc;
  // DirectDraw tells the structure's versions apart by this size, so it is set after the shared
  // fields are copied from the newer description.
  first.dwSize = DDSURFACEDESC_SIZE;
  first.ddckCKDestOverlay = first.ddckCKDestBlt = first.ddckCKSrcOverlay = first.ddckCKSrcBlt = DDCOLORKEY{};
  first.ddsCaps.dwCaps = desc.ddsCaps.dwCaps;
  return first;
}

// An additive blend adds two channel values and looks the sum up: 2·max + 1
// entries, each the sum held to the channel's maximum.
std::unique_ptr<std::int32_t[]> SaturationTable(std::uint32_t bits) {
  // For 5 bits the maximum is 31 and the table has 63 entries, for sums 0 to 62: entry 20 holds 20
  // and entry 40 holds 31.
  const std::int32_t max = static_cast<std::int32_t>((1u << bits) - 1);
  auto table = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(2 * max + 1));
  for (std::int32_t i = 0; i <= 2 * max; ++i) table[static_cast<std::size_t>(i)] = std::min(i, max);
  return table;
}

}  // namespace

DDInterface::DDInterface(KiteAppBase* app) : mApp(app), mD3D(app != nullptr ? app->d3dInterface.get() : nullptr) {}

// The surfaces and DirectDraw objects are raw pointers that no member destructor would release, so
// Cleanup has to be called here.
DDInterface::~DDInterface() {
  mRedAddTable.reset();
  mGreenAddTable.reset();
  mBlueAddTable.reset();
  Cleanup();
  mCursorDrawer.reset();
}

std::string DDInterface::ResultName(int code) {
  switch (code) {
    case RESULT_OK: return "RESULT_OK";
    case RESULT_FAIL: return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL: return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL: return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL: return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL: return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH: return "RESULT_INVALID_COLORDEPTH";
    default: return "RESULT_UNKNOWN";
  }
}

// Only negative results are failures; other nonzero codes count as success. A success leaves the
// previous error string in place.
bool DDInterface::CheckDXError(HRESULT result, const char* context) {
  if (result >= 0) return false;
  mErrorString = FormatString("%s: %s", context, DirectXErrorName(result));
  return true;
}

// Makes the surface with the newest DirectDraw object there is, but always hands back the first
// version's interface, so the rest of the class deals with one surface type. On failure the
// caller's pointer is null.
HRESULT DDInterface::CreateSurface(const DDSURFACEDESC2& desc, IDirectDrawSurface** surface) {
  // Init already holds this lock when it gets here, so the lock must let the same thread take it
  // again.
  CriticalLock::Lock hold(mLock);
  *surface = nullptr;
  if (mDD7 != nullptr) {
    IDirectDrawSurface7* made = nullptr;
    HRESULT result = mDD7->CreateSurface(&desc, &made, nullptr);
    if (result < 0) return result;
    void* first = nullptr;
    result = made->QueryInterface(IID_IDirectDrawSurface, &first);
    // The query took its own reference, so this one is dropped in either case; if the query
    // failed, this release frees the surface.
    made->Release();
    if (result < 0) return result;
    *surface = static_cast<IDirectDrawSurface*>(first);
  } else if (mDD != nullptr) {
    const DDSURFACEDESC first = FirstVersionOf(desc);
    const HRESULT result = mDD->CreateSurface(&first, surface, nullptr);
    if (result < 0) return result;
  } else {
    // No DirectDraw object (the 3-D path, or after it failed): nothing to make surfaces with.
    return DDERR_NOTINITIALIZED;
  }
  // The primary decides the format of every surface, the primary itself included.
  if (mPrimarySurface == nullptr) return DD_OK;
  DDSURFACEDESC primary;
  primary.dwSize = DDSURFACEDESC_SIZE;
  primary.dwFlags = DDSD_PIXELFORMAT;
  mPrimarySurface->GetSurfaceDesc(&primary);
  const DDPIXELFORMAT& format = primary.ddpfPixelFormat;
  // For 5-6-5 masks, 0x001F < 0x07E0 < 0xF800 holds and the flag is true; with red and blue
  // exchanged it is false.
  gDisplayRedHigh = format.dwBBitMask < format.dwGBitMask && format.dwGBitMask < format.dwRBitMask;
  // While the primary is being made, surface points at mPrimarySurface itself, so refusing its
  // format also clears that member. Callers can tell this case by its own result code.
  if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32) {
    (*surface)->Release();
    *surface = nullptr;
    return DDERR_INVALIDPIXELFORMAT;
  }
  return DD_OK;
}

// Takes down the old display, then builds in dependency order: DirectDraw objects, sizes,
// surfaces, refresh rate, cursor areas, pixel format, saturation tables, screen image and last the
// 3-D device. A failure returns at once and leaves what was made so far for the next Cleanup;
// mInitialized turns true only after the last step.
int DDInterface::Init(WindowHandle window, bool windowed) {
  CriticalLock::Lock hold(mLock);
  mInitialized = false;
  // Must run before mHWnd is replaced below, because Cleanup resets the cooperative level on the
  // window of the previous initialisation.
  Cleanup();
  // The 3-D flag is the application's wish: it sets the flag from its
  // settings and its 3-D switch before every initialisation.
  HRESULT created = DD_OK;
  if (!mIs3D) {
    const DirectDrawModule module = direct_draw_module();
    // With the newer creation function both interfaces are kept: mDD7 makes the surfaces and mDD
    // serves the other calls. With the older one mDD7 stays null, and CreateSurface uses mDD.
    if (module.create_ex != nullptr) {
      void* made = nullptr;
      if (CheckDXError(module.create_ex(nullptr, &made, IID_IDirectDraw7, nullptr), "DirectDrawCreateEx"))
        return RESULT_DD_CREATE_FAIL;
      mDD7 = static_cast<IDirectDraw7*>(made);
      void* first = nullptr;
      if (CheckDXError(mDD7->QueryInterface(IID_IDirectDraw, &first), "QueryrInterface IID_IDirectDraw"))
        return RESULT_DD_CREATE_FAIL;
      mDD = static_cast<IDirectDraw*>(first);
    } else if (module.create != nullptr) {
      // This result is only checked after the window, size and aspect fields are filled in, so
      // they are current even when creation failed.
      created = module.create(nullptr, &mDD, nullptr);
    } else {
      mErrorString = "DirectDrawCreate: the display library has no creation function";
      return RESULT_DD_CREATE_FAIL;
    }
  }

  mHWnd = window;
  mWidth = mApp->logicalWidth;
  mHeight = mApp->logicalHeight;
  mAspect.Set(mWidth, mHeight);
  int desktopWidth = 0;
  int desktopHeight = 0;
  // If the screen size can't be read, the earlier desktop values stay.
  if (screen_size(desktopWidth, desktopHeight)) {
    mDesktopWidth = desktopWidth;
    mDesktopHeight = desktopHeight;
  }
  mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
  mDisplayWidth = mWidth;
  mDisplayHeight = mHeight;
  mDisplayAspect = mAspect;
  mPresentationRect = Rect(0, 0, mWidth, mHeight);
  mApp->centringRect = mPresentationRect;
  mFullScreenBits = mApp->colorDepth;
  mIsWindowed = windowed;
  mHasOldCursorArea = false;
  ReadClientOrigin();
  LogSize(L"Application requests", mWidth, mHeight, mAspect);
  if (CheckDXError(created, "DirectDrawCreate")) return RESULT_DD_CREATE_FAIL;

  if (const int result = windowed ? InitWindowed(window) : InitFullScreen(window); result != RESULT_OK) return result;
  LogSize(L"Draw buffer is      ", mWidth, mHeight, mAspect);
  ReadRefreshRate();
  // Without a DirectDraw object there is nothing to make the cursor surfaces with, so the 3-D path
  // skips them.
  if (!mIs3D) {
    if (const int result = CreateCursorAreas(); result != RESULT_OK) return result;
  }
  if (const int result = ReadPixelFormat(); result != RESULT_OK) return result;
  // The tables are sized by the channels' bit counts, so the pixel format has to be known first.
  BuildSaturationTables();
  // Passing the current value back in keeps the mode and rebuilds the screen image that Cleanup
  // destroyed.
  SetVideoOnlyDraw(mVideoOnlyDraw);
  // A missing Direct3D interface and a failed device both end in RESULT_3D_FAIL; the missing one
  // gets its own text so that the error string has a reason to show.
  if (mIs3D && (mD3D == nullptr || !mD3D->Init(this))) {
    if (mD3D == nullptr) gD3DErrorText = "no Direct3D interface";
    mErrorString = "3D init error: " + gD3DErrorText;
    return RESULT_3D_FAIL;
  }
  mInitialized = true;
  return RESULT_OK;
}

void DDInterface::LogSize(const wchar_t* label, int width, int height, const Ratio& aspect) {
  DebugTrace(L"%ls %4lu x %4lu [%2d:%2d]\n", label, static_cast<unsigned long>(width),
             static_cast<unsigned long>(height), aspect.mNumerator, aspect.mDenominator);
}

void DDInterface::ReadClientOrigin() {
  int x = 0;
  int y = 0;
  // On failure the last known origin is kept.
  if (!client_origin(mHWnd, x, y)) return;
  mClientOriginX = x;
  mClientOriginY = y;
}

HRESULT DDInterface::CreatePlainSurface(int width, int height, std::uint32_t caps, IDirectDrawSurface** surface) {
  // No pixel format is named, so DirectDraw gives the surface the display's format.
  DDSURFACEDESC2 desc = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, caps);
  desc.dwWidth = static_cast<std::uint32_t>(width);
  desc.dwHeight = static_cast<std::uint32_t>(height);
  return CreateSurface(desc, surface);
}

// The primary clips its blits to the window; it keeps the clipper.
int DDInterface::AttachClipper(WindowHandle window, const char* context) {
  IDirectDrawClipper* clipper = nullptr;
  if (CheckDXError(mDD->CreateClipper(0, &clipper, nullptr), context)) return RESULT_FAIL;
  // Only a failure to create the clipper is reported as an error. The primary takes its own
  // reference, so the local one can be released right after.
  if (clipper->SetHWnd(0, window) >= 0) mPrimarySurface->SetClipper(clipper);
  clipper->Release();
  return RESULT_OK;
}

int DDInterface::InitWindowed(WindowHandle window) {
  const Ratio hackAspect = mApp->hackAspect;
  DebugTrace(L"Hack aspect is                   [%2d:%2d]\n", hackAspect.mNumerator, hackAspect.mDenominator);
  LogSize(L"Window is           ", mDisplayWidth, mDisplayHeight, mDisplayAspect);
  // The frame is the window's picture, blitted at the client origin at its size: a client area of another
  // size (a window fitted into a smaller desktop) shows it whole, stretched, as the 3-D path's present does.
  note_picture_size(window, mWidth, mHeight);
  // The 3-D path has no DirectDraw object and needs no surfaces, but the picture size above must
  // still be noted for it.
  if (mDD == nullptr) return RESULT_OK;
  // DirectDraw wants the cooperative level set before any surface is created.
  mDD->SetCooperativeLevel(window, DDSCL_NORMAL);
  const HRESULT primary = CreateSurface(SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE), &mPrimarySurface);
  // Tested before the general check, so that a display that is neither 16 nor 32 bits deep gets
  // its own result code.
  if (primary == DDERR_INVALIDPIXELFORMAT) return RESULT_INVALID_COLORDEPTH;
  if (CheckDXError(primary, "CreateSurface Windowed Primary")) return RESULT_SURFACE_FAIL;
  if (CheckDXError(CreatePlainSurface(mWidth, mHeight, kSystemMemoryPlain, &mDrawSurface),
                   "CreateSurface Windowed DrawSurface"))
    return RESULT_SURFACE_FAIL;
  return AttachClipper(window, "CreateClipper Windowed");
}

int DDInterface::InitFullScreen(WindowHandle window) {
  LogSize(L"Desktop is          ", mDesktopWidth, mDesktopHeight, mDesktopAspect);
  LogSize(L"Display is          ", mDisplayWidth, mDisplayHeight, mDisplayAspect);
  if (mDD == nullptr) return RESULT_OK;
  // Exclusive mode must come first: DirectDraw needs it for the mode change and for the flipping
  // primary made below.
  if (CheckDXError(mDD->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                   "SetCooperativeLevel FullScreen"))
    return RESULT_EXCLUSIVE_FAIL;
  if (CheckDXError(mDD->SetDisplayMode(static_cast<std::uint32_t>(mDisplayWidth),
                                       static_cast<std::uint32_t>(mDisplayHeight),
                                       static_cast<std::uint32_t>(mFullScreenBits)),
                   "SetDisplayMode FullScreen"))
    return RESULT_DISPCHANGE_FAIL;
  DDSURFACEDESC2 desc =
      SurfaceDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  // One back buffer makes a chain of two surfaces. The attached buffer is fetched below as
  // mSecondarySurface, so SetVideoOnlyDraw finds it already there and makes none of its own.
  desc.dwBackBufferCount = 1;
  if (CheckDXError(CreateSurface(desc, &mPrimarySurface), "CreateSurface FullScreen Primary"))
    return RESULT_SURFACE_FAIL;
  DDSCAPS backBuffer;
  backBuffer.dwCaps = DDSCAPS_BACKBUFFER;
  if (CheckDXError(mPrimarySurface->GetAttachedSurface(&backBuffer, &mSecondarySurface), "GetAttachedSurface"))
    return RESULT_SURFACE_FAIL;
  if (CheckDXError(CreatePlainSurface(mWidth, mHeight, kSystemMemoryPlain, &mDrawSurface),
                   "CreateSurface FullScreen DrawSurface"))
    return RESULT_SURFACE_FAIL;
  if (const int result = AttachClipper(window, "CreateClipper FullScreen"); result != RESULT_OK) return result;
  // Makes the surface that GDI draws on the visible one.
  if (!mApp->presentOption) mDD->FlipToGDISurface();
  return RESULT_OK;
}

// Monitors outside 60 to 100 Hz, or that do not say, are taken for 60 (or
// 100), and v-sync is then of no use to the application.
void DDInterface::ReadRefreshRate() {
  // Without a DirectDraw object the rate is not asked for and the stored one is used. An unknown
  // rate or 50 Hz becomes 60, and 144 Hz becomes 100; each of these marks v-sync as broken, and
  // nothing here clears that mark.
  if (mDD != nullptr) {
    std::uint32_t hertz = 0;
    if (mDD->GetMonitorFrequency(&hertz) < 0 || hertz < kMinRefreshRate) {
      mApp->vsyncBroken = true;
      hertz = kMinRefreshRate;
    }
    mRefreshRate = hertz;
  }
  if (mRefreshRate < kMinRefreshRate || mRefreshRate > kMaxRefreshRate) {
    mApp->vsyncBroken = true;
    mRefreshRate = std::clamp(mRefreshRate, kMinRefreshRate, kMaxRefreshRate);
  }
  // The clamp above rules out a division by zero. Whole milliseconds only: 60 Hz gives 16, 75 Hz
  // gives 13 and 100 Hz gives 10.
  mMillisecondsPerFrame = 1000 / mRefreshRate;
}

// Makes both areas the size of the cursor, each with an image attached to its surface so that it
// can be drawn on. If the second fails, the first stays until Cleanup.
int DDInterface::CreateCursorAreas() {
  const struct {
    IDirectDrawSurface** surface;
    std::unique_ptr<DDImage>* image;
    const char* context;
  } areas[] = {{&mOldCursorArea, &mOldCursorAreaImage, "CreateSurface OldCursorArea"},
               {&mNewCursorArea, &mNewCursorAreaImage, "CreateSurface NewCursorArea"}};
  for (const auto& area : areas) {
    if (CheckDXError(CreatePlainSurface(mCursorWidth, mCursorHeight, kSystemMemoryPlain, area.surface),
                     area.context))
      return RESULT_SURFACE_FAIL;
    *area.image = std::make_unique<DDImage>(this);
    (*area.image)->AttachSurface(*area.surface);
    (*area.image)->SetAlphaFlags(false, false);
  }
  return RESULT_OK;
}

// The display's format is the primary's; the 3-D path draws in 8-8-8.
int DDInterface::ReadPixelFormat() {
  // In a 3-D display there is no primary to ask, so fixed 32-bit masks are set instead.
  if (!mIs3D && mPrimarySurface != nullptr) {
    DDSURFACEDESC desc;
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_PIXELFORMAT | DDSD_WIDTH | DDSD_HEIGHT;
    mPrimarySurface->GetSurfaceDesc(&desc);
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32) return RESULT_INVALID_COLORDEPTH;
    mRGBBits = format.dwRGBBitCount;
    SetChannelMasks(format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
  } else {
    mRGBBits = 32;
    SetChannelMasks(0x00FF0000, 0x0000FF00, 0x000000FF);
  }
  return RESULT_OK;
}

void DDInterface::BuildSaturationTables() {
  mRedAddTable = SaturationTable(mRedBits);
  mGreenAddTable = SaturationTable(mGreenBits);
  mBlueAddTable = SaturationTable(mBlueBits);
}

// Also serves as the step that builds the screen image, so it must follow the creation of the
// surfaces. The image it replaces is destroyed, and pointers from GetScreenImage taken before the
// call are then invalid.
void DDInterface::SetVideoOnlyDraw(bool videoOnly) {
  CriticalLock::Lock hold(mLock);
  mVideoOnlyDraw = videoOnly;
  if (mIs3D) {
    mScreenImage.reset();
    mScreenImage = std::make_unique<DDImage>(this);
    // No surface is attached on the 3-D path, so the size is set by hand; the image stands for the
    // screen but draws nothing itself.
    mScreenImage->mWidth = mWidth;
    mScreenImage->mHeight = mHeight;
    mScreenImage->mDrawNothing = true;
    mScreenImage->mVideoMemory = true;
    mScreenImage->SetAlphaFlags(false, false);
    return;
  }
  // In full screen the back buffer is already there. In a window the video-memory surface is made
  // on the first call and kept for later ones; if that fails, drawing falls back to the
  // system-memory draw surface.
  if (mSecondarySurface == nullptr &&
      CreatePlainSurface(mWidth, mHeight, DDSCAPS_VIDEOMEMORY, &mSecondarySurface) < 0)
    mVideoOnlyDraw = false;
  // The old image goes before the new one is built; a plain assignment would have both alive for a
  // moment.
  mScreenImage.reset();
  mScreenImage = std::make_unique<DDImage>(this);
  mScreenImage->AttachSurface(mVideoOnlyDraw ? mSecondarySurface : mDrawSurface);
  mScreenImage->mDrawNothing = mVideoOnlyDraw;
  mScreenImage->mVideoMemory = mVideoOnlyDraw;
  mScreenImage->SetAlphaFlags(false, false);
}

// The set holds plain pointers without owning them, so an image has to be removed before it is
// destroyed.
void DDInterface::AddDDImage(DDImage* image) {
  CriticalLock::Lock hold(mLock);
  mDDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image) {
  CriticalLock::Lock hold(mLock);
  mDDImageSet.erase(image);
}

void DDInterface::Remove3DData(MemoryImage* image) {
  if (mD3D != nullptr) mD3D->ForgetImage(image);
}

// Releases in reverse order of dependence: the images before the surfaces they are attached to,
// the surfaces before the DirectDraw objects that made them. Every pointer ends up null, so a
// second call does no harm.
void DDInterface::Cleanup() {
  CriticalLock::Lock hold(mLock);
  mInitialized = false;
  if (mD3D != nullptr) mD3D->ReleaseDevice();
  mOldCursorAreaImage.reset();
  mNewCursorAreaImage.reset();
  ReleaseInterface(mOldCursorArea);
  ReleaseInterface(mNewCursorArea);
  mScreenImage.reset();
  ReleaseInterface(mDrawSurface);
  ReleaseInterface(mSecondarySurface);
  ReleaseInterface(mPrimarySurface);
  if (mDD != nullptr) {
    // Gives up exclusive full-screen mode while mDD still exists to do it.
    mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
    ReleaseInterface(mDD);
  }
  ReleaseInterface(mDD7);
}

}  // namespace Kite
