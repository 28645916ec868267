#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window.hpp"

// DirectDraw as the engine's display uses it: a display object with its
// cooperative level, display modes, monitor frequency, vertical blank and
// beam position, video memory; surfaces held in memory with the pixel
// formats of the display (5-6-5, 5-5-5, X8R8G8B8, A8R8G8B8, and the 8-bit and
// 24-bit formats that the engine refuses), a padded pitch, exact locks, 1:1
// and stretched blits with a source colour key, a flipping chain, clippers,
// reference counts and the result codes of the original interface.
//
// The primary surface is the screen: in a window it covers the desktop and a
// blit reaches the window through the clipper's client area, which reaches as
// far as the picture the window shows (a window fitted into a smaller desktop
// stretches a larger picture over its client area: the primary grows to hold
// it, and the window shows it stretched); in full screen it is the display
// mode. Whatever is written to it is shown by one upload into
// an SDL streaming texture of its window, at once on the main thread, at the
// next message pass when another thread (the cursor thread) wrote it.
//
// Every call may come from any thread; one lock serialises them.
namespace platform {

using HRESULT = std::int32_t;
using RECT = ScreenRect;

inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DDERR_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT DDERR_INVALIDCAPS = static_cast<HRESULT>(0x88760064u);
inline constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078u);
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091u);
inline constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
inline constexpr HRESULT DDERR_NOCOLORKEY = static_cast<HRESULT>(0x887600D7u);
inline constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1u);
inline constexpr HRESULT DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FFu);
inline constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
inline constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
inline constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
inline constexpr HRESULT DDERR_VERTICALBLANKINPROGRESS = static_cast<HRESULT>(0x88760219u);
inline constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = static_cast<HRESULT>(0x88760234u);
inline constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = static_cast<HRESULT>(0x88760245u);
inline constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246u);
inline constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248u);
inline constexpr HRESULT DDERR_WRONGMODE = static_cast<HRESULT>(0x8876024Bu);
inline constexpr HRESULT DDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0x8876024Eu);

// Surface description fields present.
inline constexpr std::uint32_t DDSD_CAPS = 0x1;
inline constexpr std::uint32_t DDSD_HEIGHT = 0x2;
inline constexpr std::uint32_t DDSD_WIDTH = 0x4;
inline constexpr std::uint32_t DDSD_PITCH = 0x8;
inline constexpr std::uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
inline constexpr std::uint32_t DDSD_LPSURFACE = 0x800;
inline constexpr std::uint32_t DDSD_PIXELFORMAT = 0x1000;

// Surface capabilities.
inline constexpr std::uint32_t DDSCAPS_BACKBUFFER = 0x4;
inline constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
inline constexpr std::uint32_t DDSCAPS_FLIP = 0x10;
inline constexpr std::uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr std::uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr std::uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr std::uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;

inline constexpr std::uint32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr std::uint32_t DDSCL_NORMAL = 0x8;
inline constexpr std::uint32_t DDSCL_EXCLUSIVE = 0x10;

inline constexpr std::uint32_t DDLOCK_WAIT = 0x1;
inline constexpr std::uint32_t DDLOCK_READONLY = 0x10;
inline constexpr std::uint32_t DDLOCK_WRITEONLY = 0x20;

inline constexpr std::uint32_t DDBLT_KEYSRC = 0x8000;
inline constexpr std::uint32_t DDBLT_WAIT = 0x01000000;
inline constexpr std::uint32_t DDFLIP_WAIT = 0x1;
inline constexpr std::uint32_t DDWAITVB_BLOCKBEGIN = 0x1;
inline constexpr std::uint32_t DDCKEY_SRCBLT = 0x8;

inline constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1;
inline constexpr std::uint32_t DDPF_RGB = 0x40;

// The sizes callers write into the dwSize fields, as the original records have them.
inline constexpr std::uint32_t DDSURFACEDESC_SIZE = 108;
inline constexpr std::uint32_t DDSURFACEDESC2_SIZE = 124;
inline constexpr std::uint32_t DDBLTFX_SIZE = 100;
inline constexpr std::uint32_t DDPIXELFORMAT_SIZE = 32;

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  bool operator==(const GUID&) const = default;
};

extern const GUID IID_IDirectDraw;
extern const GUID IID_IDirectDraw7;
extern const GUID IID_IDirectDrawSurface;
extern const GUID IID_IDirectDrawSurface7;

struct DDPIXELFORMAT {
  std::uint32_t dwSize = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwFourCC = 0;
  std::uint32_t dwRGBBitCount = 0;
  std::uint32_t dwRBitMask = 0;
  std::uint32_t dwGBitMask = 0;
  std::uint32_t dwBBitMask = 0;
  std::uint32_t dwRGBAlphaBitMask = 0;
};

struct DDCOLORKEY {
  std::uint32_t dwColorSpaceLowValue = 0;
  std::uint32_t dwColorSpaceHighValue = 0;
};

struct DDSCAPS {
  std::uint32_t dwCaps = 0;
};

struct DDSCAPS2 {
  std::uint32_t dwCaps = 0;
  std::uint32_t dwCaps2 = 0;
  std::uint32_t dwCaps3 = 0;
  std::uint32_t dwCaps4 = 0;
};

// What both versions of the surface description hold before their capabilities.
struct SurfaceDescFields {
  std::uint32_t dwSize = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t dwHeight = 0;
  std::uint32_t dwWidth = 0;
  std::int32_t lPitch = 0;
  std::uint32_t dwBackBufferCount = 0;
  std::uint32_t dwRefreshRate = 0;
  std::uint32_t dwAlphaBitDepth = 0;
  std::uint32_t dwReserved = 0;
  void* lpSurface = nullptr;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
};

struct DDSURFACEDESC : SurfaceDescFields {
  DDSCAPS ddsCaps;
};

struct DDSURFACEDESC2 : SurfaceDescFields {
  DDSCAPS2 ddsCaps;
  std::uint32_t dwTextureStage = 0;
};

// The blit effects record; the blits here read only its size.
struct DDBLTFX {
  std::uint32_t dwSize = 0;
  std::uint32_t dwFillColor = 0;
};

struct DisplayDevice;
struct DirectDrawState;
struct SurfaceMemory;
struct ClipperState;
struct ReferenceCount;

// A clipper: limits the blits into its surface to a window's client area.
class IDirectDrawClipper {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();
  HRESULT SetHWnd(std::uint32_t flags, WindowHandle window);

 private:
  friend class IDirectDraw;
  friend class IDirectDrawSurface;
  explicit IDirectDrawClipper(std::shared_ptr<ClipperState> state);
  ~IDirectDrawClipper();

  std::shared_ptr<ClipperState> state_;
  std::atomic<std::uint32_t> references_{1};
  friend struct ReferenceCount;
};

class IDirectDrawSurface {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();

  // The whole surface (rect null) or a rectangle of it. `desc` (dwSize 108)
  // receives the size, pitch, format and the address of the rectangle's first
  // pixel. A locked surface cannot be locked again nor blitted until Unlock.
  HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, std::uint32_t flags, void* event);
  HRESULT Unlock(void* rect);
  // Copies src's rectangle into this surface's rectangle (null: the whole
  // surface), stretched with the nearest pixel when the sizes differ, leaving
  // out src's colour key with DDBLT_KEYSRC. Both surfaces have one format.
  HRESULT Blt(const RECT* dest_rect, IDirectDrawSurface* src, const RECT* src_rect, std::uint32_t flags,
              const DDBLTFX* fx);
  // The front buffer of a flipping chain shows its back buffer.
  HRESULT Flip(IDirectDrawSurface* target, std::uint32_t flags);
  HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** surface);
  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc);
  HRESULT SetColorKey(std::uint32_t flags, const DDCOLORKEY* key);
  HRESULT SetClipper(IDirectDrawClipper* clipper);
  // DDERR_SURFACELOST once the display mode changed under the surface.
  HRESULT IsLost();
  // Makes a lost surface usable again; its pixels are gone.
  HRESULT Restore();

 private:
  friend class IDirectDraw;
  friend class IDirectDrawSurface7;
  friend void lose_surface(IDirectDrawSurface* surface);
  explicit IDirectDrawSurface(std::shared_ptr<SurfaceMemory> memory);
  ~IDirectDrawSurface();

  std::shared_ptr<SurfaceMemory> memory_;
  std::atomic<std::uint32_t> references_{1};
  friend struct ReferenceCount;
};

class IDirectDrawSurface7 {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();
  // Gives the first interface version of the same surface (IID_IDirectDrawSurface).
  HRESULT QueryInterface(const GUID& iid, void** out);

 private:
  friend class IDirectDraw7;
  explicit IDirectDrawSurface7(std::shared_ptr<SurfaceMemory> memory);
  ~IDirectDrawSurface7();

  std::shared_ptr<SurfaceMemory> memory_;
  std::atomic<std::uint32_t> references_{1};
  friend struct ReferenceCount;
};

class IDirectDraw {
 public:
  std::uint32_t AddRef();
  // The last reference gives the display mode back to the desktop.
  std::uint32_t Release();

  // Desc dwSize 108. A primary takes no size: it is the desktop (or the
  // display mode in exclusive mode, where it may have back buffers).
  HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer);
  HRESULT CreateClipper(std::uint32_t flags, IDirectDrawClipper** clipper, void* outer);
  HRESULT SetCooperativeLevel(WindowHandle window, std::uint32_t flags);
  // Exclusive mode only. Every surface of the display is lost.
  HRESULT SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bits);
  HRESULT RestoreDisplayMode();
  HRESULT FlipToGDISurface();
  HRESULT GetMonitorFrequency(std::uint32_t* hertz);
  // Waits for the beam to leave the picture.
  HRESULT WaitForVerticalBlank(std::uint32_t flags, void* event);
  // The beam's line; DDERR_VERTICALBLANKINPROGRESS below the picture.
  HRESULT GetScanLine(std::uint32_t* line);
  HRESULT GetAvailableVidMem(const DDSCAPS2* caps, std::uint32_t* total, std::uint32_t* free);

 private:
  friend class IDirectDraw7;
  friend HRESULT DirectDrawCreate(GUID*, IDirectDraw**, void*);
  explicit IDirectDraw(std::shared_ptr<DirectDrawState> state);
  ~IDirectDraw();

  std::shared_ptr<DirectDrawState> state_;
  std::atomic<std::uint32_t> references_{1};
  friend struct ReferenceCount;
};

class IDirectDraw7 {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();
  // Gives the first interface version of the same object (IID_IDirectDraw).
  HRESULT QueryInterface(const GUID& iid, void** out);
  // Desc dwSize 124; otherwise as IDirectDraw::CreateSurface.
  HRESULT CreateSurface(const DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer);

 private:
  friend HRESULT DirectDrawCreateEx(GUID*, void**, const GUID&, void*);
  explicit IDirectDraw7(std::shared_ptr<DirectDrawState> state);
  ~IDirectDraw7();

  std::shared_ptr<DirectDrawState> state_;
  std::atomic<std::uint32_t> references_{1};
  friend struct ReferenceCount;
};

// The default display driver only (driver null).
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, void* outer);
// iid must be IID_IDirectDraw7; out receives an IDirectDraw7.
HRESULT DirectDrawCreateEx(GUID* driver, void** out, const GUID& iid, void* outer);

// The display library's two creation functions, as a program finds them by
// name; either may be missing. A test installs others and gets the previous back.
using DirectDrawCreateFunction = HRESULT (*)(GUID*, IDirectDraw**, void*);
using DirectDrawCreateExFunction = HRESULT (*)(GUID*, void**, const GUID&, void*);
struct DirectDrawModule {
  DirectDrawCreateFunction create = nullptr;
  DirectDrawCreateExFunction create_ex = nullptr;
};
DirectDrawModule direct_draw_module();
DirectDrawModule set_direct_draw_module(const DirectDrawModule& module);

// What the simulated display is, and the faults it is to show. Tests change
// it between runs of the display; the defaults are a 32-bit desktop at 60 Hz.
struct DisplayDriverSettings {
  int desktop_bits = 32;          // 8, 16, 24 or 32
  bool sixteen_bit_555 = false;   // 16-bit desktop and modes lay out 5-5-5, not 5-6-5
  std::uint32_t monitor_hz = 60;  // 0: the frequency cannot be read
  bool refuse_exclusive = false;  // another program holds the screen
  bool refuse_display_mode = false;
  bool scan_line_fails = false;   // the beam position cannot be read
  // When not empty, what the beam reads, in turn; the last reading stays.
  std::vector<std::uint32_t> scan_lines;
  int fail_surface_creation = 0;  // the n-th surface creation from now fails (0: none)
  std::uint32_t video_memory = 64u << 20;
};
DisplayDriverSettings& display_driver();

// How often the display was asked for each thing, for tests.
struct DisplayDriverCounters {
  std::atomic<int> blts{0};
  std::atomic<int> flips{0};
  std::atomic<int> vertical_blank_waits{0};
  std::atomic<int> scan_line_reads{0};
  std::atomic<int> uploads{0};  // pictures that reached a window
};
DisplayDriverCounters& display_driver_counters();

// Fault injection: every surface of the display (as when another program
// takes the screen), or one surface, becomes lost.
void lose_direct_draw_surfaces();
void lose_surface(IDirectDrawSurface* surface);
// Surfaces and display objects alive, to find leaks.
int live_direct_draw_surfaces();
int live_direct_draw_objects();

}  // namespace platform
