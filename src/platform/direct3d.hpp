#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/direct_draw.hpp"
#include "platform/window.hpp"

// Direct3D 8 as the engine's 3-D display uses it: the object that makes
// devices (adapter display mode, caps), a device with its scene, render and
// texture-stage states, transforms, viewport, render targets, textures,
// surfaces and vertex buffers in real memory, and the result codes and misuse
// errors of the original runtime: locking what is locked, unlocking what is
// not, drawing outside a scene, default-pool resources alive at a reset, a
// call on a resource of the wrong pool, a lock past the end of a resource.
//
// The device draws what it receives: each primitive is rasterised in software
// into its render target with the texture-stage and blend states it holds,
// and Present shows the back buffer in the device's window through the same
// SDL upload as the DirectDraw primary. Pixel centres lie on whole
// coordinates and texel centres on half texels, as the original defines them.
//
// Tests reach behind the interface: they make device creation and resource
// creation fail, lose a device and let it be reset, read the journal of every
// state change and draw, and read the pixels of any surface.
//
// Reference counts: what the program holds is counted by AddRef and Release;
// a level surface counts with its texture and the back buffer with its device.
// What the device holds itself (bound textures, the stream source, the render
// target) keeps the memory alive without counting, so that a reset only looks
// at what the program still holds.
//
// Any thread may call; one lock serialises the calls, and the device draws
// on the caller's thread. Present shows its picture only on the main thread.
namespace platform {

using D3DFORMAT = std::uint32_t;
using D3DPOOL = std::uint32_t;
using D3DPRIMITIVETYPE = std::uint32_t;
using D3DRENDERSTATETYPE = std::uint32_t;
using D3DTEXTURESTAGESTATETYPE = std::uint32_t;
using D3DTRANSFORMSTATETYPE = std::uint32_t;
using D3DDEVTYPE = std::uint32_t;
using D3DRESOURCETYPE = std::uint32_t;
using D3DCOLOR = std::uint32_t;

inline constexpr std::uint32_t D3D_SDK_VERSION = 220;
inline constexpr std::uint32_t D3DADAPTER_DEFAULT = 0;

// Result codes.
inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818u);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
inline constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866u);
inline constexpr HRESULT D3DERR_MOREDATA = static_cast<HRESULT>(0x88760867u);
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_INVALIDDEVICE = static_cast<HRESULT>(0x8876086Bu);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_DRIVERINVALIDCALL = static_cast<HRESULT>(0x8876086Du);

// Formats.
inline constexpr D3DFORMAT D3DFMT_UNKNOWN = 0;
inline constexpr D3DFORMAT D3DFMT_R8G8B8 = 20;
inline constexpr D3DFORMAT D3DFMT_A8R8G8B8 = 21;
inline constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
inline constexpr D3DFORMAT D3DFMT_R5G6B5 = 23;
inline constexpr D3DFORMAT D3DFMT_X1R5G5B5 = 24;
inline constexpr D3DFORMAT D3DFMT_A1R5G5B5 = 25;
inline constexpr D3DFORMAT D3DFMT_A4R4G4B4 = 26;
inline constexpr D3DFORMAT D3DFMT_D24S8 = 75;
inline constexpr D3DFORMAT D3DFMT_D16 = 80;
inline constexpr D3DFORMAT D3DFMT_VERTEXDATA = 100;

// Pools.
inline constexpr D3DPOOL D3DPOOL_DEFAULT = 0;
inline constexpr D3DPOOL D3DPOOL_MANAGED = 1;
inline constexpr D3DPOOL D3DPOOL_SYSTEMMEM = 2;

// Usage flags.
inline constexpr std::uint32_t D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr std::uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
inline constexpr std::uint32_t D3DUSAGE_WRITEONLY = 0x8;
inline constexpr std::uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
inline constexpr std::uint32_t D3DUSAGE_DONOTCLIP = 0x20;
inline constexpr std::uint32_t D3DUSAGE_POINTS = 0x40;
inline constexpr std::uint32_t D3DUSAGE_DYNAMIC = 0x200;

// Resource types of the descriptions.
inline constexpr D3DRESOURCETYPE D3DRTYPE_SURFACE = 1;
inline constexpr D3DRESOURCETYPE D3DRTYPE_TEXTURE = 3;
inline constexpr D3DRESOURCETYPE D3DRTYPE_VERTEXBUFFER = 6;

// Device types and creation flags.
inline constexpr D3DDEVTYPE D3DDEVTYPE_HAL = 1;
inline constexpr D3DDEVTYPE D3DDEVTYPE_REF = 2;
inline constexpr D3DDEVTYPE D3DDEVTYPE_SW = 3;
inline constexpr std::uint32_t D3DCREATE_FPU_PRESERVE = 0x2;
inline constexpr std::uint32_t D3DCREATE_MULTITHREADED = 0x4;
inline constexpr std::uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr std::uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr std::uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

// Presentation.
inline constexpr std::uint32_t D3DSWAPEFFECT_DISCARD = 1;
inline constexpr std::uint32_t D3DSWAPEFFECT_FLIP = 2;
inline constexpr std::uint32_t D3DSWAPEFFECT_COPY = 3;
inline constexpr std::uint32_t D3DSWAPEFFECT_COPY_VSYNC = 4;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_ONE = 1;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
inline constexpr std::uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
inline constexpr std::uint32_t D3DMULTISAMPLE_NONE = 0;
inline constexpr std::uint32_t D3DBACKBUFFER_TYPE_MONO = 0;

// Clear flags.
inline constexpr std::uint32_t D3DCLEAR_TARGET = 0x1;
inline constexpr std::uint32_t D3DCLEAR_ZBUFFER = 0x2;
inline constexpr std::uint32_t D3DCLEAR_STENCIL = 0x4;

// Lock flags.
inline constexpr std::uint32_t D3DLOCK_READONLY = 0x10;
inline constexpr std::uint32_t D3DLOCK_NOSYSLOCK = 0x800;
inline constexpr std::uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
inline constexpr std::uint32_t D3DLOCK_DISCARD = 0x2000;

// Primitive types.
inline constexpr D3DPRIMITIVETYPE D3DPT_POINTLIST = 1;
inline constexpr D3DPRIMITIVETYPE D3DPT_LINELIST = 2;
inline constexpr D3DPRIMITIVETYPE D3DPT_LINESTRIP = 3;
inline constexpr D3DPRIMITIVETYPE D3DPT_TRIANGLELIST = 4;
inline constexpr D3DPRIMITIVETYPE D3DPT_TRIANGLESTRIP = 5;
inline constexpr D3DPRIMITIVETYPE D3DPT_TRIANGLEFAN = 6;

// Flexible vertex format bits.
inline constexpr std::uint32_t D3DFVF_XYZ = 0x2;
inline constexpr std::uint32_t D3DFVF_XYZRHW = 0x4;
inline constexpr std::uint32_t D3DFVF_POSITION_MASK = 0xE;
inline constexpr std::uint32_t D3DFVF_NORMAL = 0x10;
inline constexpr std::uint32_t D3DFVF_PSIZE = 0x20;
inline constexpr std::uint32_t D3DFVF_DIFFUSE = 0x40;
inline constexpr std::uint32_t D3DFVF_SPECULAR = 0x80;
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
inline constexpr std::uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
inline constexpr std::uint32_t D3DFVF_TEX0 = 0x000;
inline constexpr std::uint32_t D3DFVF_TEX1 = 0x100;
inline constexpr std::uint32_t D3DFVF_TEX2 = 0x200;

// Transforms.
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_VIEW = 2;
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_PROJECTION = 3;
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_TEXTURE0 = 16;
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_TEXTURE1 = 17;
inline constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLD = 256;

// Render states.
inline constexpr D3DRENDERSTATETYPE D3DRS_ZENABLE = 7;
inline constexpr D3DRENDERSTATETYPE D3DRS_FILLMODE = 8;
inline constexpr D3DRENDERSTATETYPE D3DRS_SHADEMODE = 9;
inline constexpr D3DRENDERSTATETYPE D3DRS_ZWRITEENABLE = 14;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHATESTENABLE = 15;
inline constexpr D3DRENDERSTATETYPE D3DRS_LASTPIXEL = 16;
inline constexpr D3DRENDERSTATETYPE D3DRS_SRCBLEND = 19;
inline constexpr D3DRENDERSTATETYPE D3DRS_DESTBLEND = 20;
inline constexpr D3DRENDERSTATETYPE D3DRS_CULLMODE = 22;
inline constexpr D3DRENDERSTATETYPE D3DRS_ZFUNC = 23;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHAREF = 24;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHAFUNC = 25;
inline constexpr D3DRENDERSTATETYPE D3DRS_DITHERENABLE = 26;
inline constexpr D3DRENDERSTATETYPE D3DRS_ALPHABLENDENABLE = 27;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGENABLE = 28;
inline constexpr D3DRENDERSTATETYPE D3DRS_SPECULARENABLE = 29;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGCOLOR = 34;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGTABLEMODE = 35;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGSTART = 36;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGEND = 37;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGDENSITY = 38;
inline constexpr D3DRENDERSTATETYPE D3DRS_RANGEFOGENABLE = 48;
inline constexpr D3DRENDERSTATETYPE D3DRS_TEXTUREFACTOR = 60;
inline constexpr D3DRENDERSTATETYPE D3DRS_CLIPPING = 136;
inline constexpr D3DRENDERSTATETYPE D3DRS_LIGHTING = 137;
inline constexpr D3DRENDERSTATETYPE D3DRS_AMBIENT = 139;
inline constexpr D3DRENDERSTATETYPE D3DRS_FOGVERTEXMODE = 140;
inline constexpr D3DRENDERSTATETYPE D3DRS_COLORVERTEX = 141;
// Render states are numbered below this.
inline constexpr std::uint32_t kD3DRenderStateCount = 256;

// Texture-stage states.
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLOROP = 1;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLORARG1 = 2;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLORARG2 = 3;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAOP = 4;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAARG1 = 5;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAARG2 = 6;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_TEXCOORDINDEX = 11;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSU = 13;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSV = 14;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_BORDERCOLOR = 15;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAGFILTER = 16;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MINFILTER = 17;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPFILTER = 18;
inline constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_TEXTURETRANSFORMFLAGS = 24;
// Texture-stage states are numbered below this, stages below kD3DStageCount.
inline constexpr std::uint32_t kD3DStageStateCount = 32;
inline constexpr std::uint32_t kD3DStageCount = 8;

// Texture operations and arguments.
inline constexpr std::uint32_t D3DTOP_DISABLE = 1;
inline constexpr std::uint32_t D3DTOP_SELECTARG1 = 2;
inline constexpr std::uint32_t D3DTOP_SELECTARG2 = 3;
inline constexpr std::uint32_t D3DTOP_MODULATE = 4;
inline constexpr std::uint32_t D3DTOP_MODULATE2X = 5;
inline constexpr std::uint32_t D3DTOP_MODULATE4X = 6;
inline constexpr std::uint32_t D3DTOP_ADD = 7;
inline constexpr std::uint32_t D3DTOP_ADDSIGNED = 8;
inline constexpr std::uint32_t D3DTOP_ADDSIGNED2X = 9;
inline constexpr std::uint32_t D3DTOP_SUBTRACT = 10;
inline constexpr std::uint32_t D3DTA_SELECTMASK = 0xF;
inline constexpr std::uint32_t D3DTA_DIFFUSE = 0;
inline constexpr std::uint32_t D3DTA_CURRENT = 1;
inline constexpr std::uint32_t D3DTA_TEXTURE = 2;
inline constexpr std::uint32_t D3DTA_TFACTOR = 3;
inline constexpr std::uint32_t D3DTA_SPECULAR = 4;
inline constexpr std::uint32_t D3DTA_COMPLEMENT = 0x10;
inline constexpr std::uint32_t D3DTA_ALPHAREPLICATE = 0x20;

inline constexpr std::uint32_t D3DTADDRESS_WRAP = 1;
inline constexpr std::uint32_t D3DTADDRESS_MIRROR = 2;
inline constexpr std::uint32_t D3DTADDRESS_CLAMP = 3;
inline constexpr std::uint32_t D3DTADDRESS_BORDER = 4;

inline constexpr std::uint32_t D3DTEXF_NONE = 0;
inline constexpr std::uint32_t D3DTEXF_POINT = 1;
inline constexpr std::uint32_t D3DTEXF_LINEAR = 2;

inline constexpr std::uint32_t D3DTTFF_DISABLE = 0;
inline constexpr std::uint32_t D3DTTFF_COUNT2 = 2;
inline constexpr std::uint32_t D3DTTFF_COUNT4 = 4;
inline constexpr std::uint32_t D3DTTFF_PROJECTED = 256;

// Blend factors, culling, filling, shading, comparisons, fog.
inline constexpr std::uint32_t D3DBLEND_ZERO = 1;
inline constexpr std::uint32_t D3DBLEND_ONE = 2;
inline constexpr std::uint32_t D3DBLEND_SRCCOLOR = 3;
inline constexpr std::uint32_t D3DBLEND_INVSRCCOLOR = 4;
inline constexpr std::uint32_t D3DBLEND_SRCALPHA = 5;
inline constexpr std::uint32_t D3DBLEND_INVSRCALPHA = 6;
inline constexpr std::uint32_t D3DBLEND_DESTALPHA = 7;
inline constexpr std::uint32_t D3DBLEND_INVDESTALPHA = 8;
inline constexpr std::uint32_t D3DBLEND_DESTCOLOR = 9;
inline constexpr std::uint32_t D3DBLEND_INVDESTCOLOR = 10;
inline constexpr std::uint32_t D3DBLEND_SRCALPHASAT = 11;
inline constexpr std::uint32_t D3DCULL_NONE = 1;
inline constexpr std::uint32_t D3DCULL_CW = 2;
inline constexpr std::uint32_t D3DCULL_CCW = 3;
inline constexpr std::uint32_t D3DFILL_POINT = 1;
inline constexpr std::uint32_t D3DFILL_WIREFRAME = 2;
inline constexpr std::uint32_t D3DFILL_SOLID = 3;
inline constexpr std::uint32_t D3DSHADE_FLAT = 1;
inline constexpr std::uint32_t D3DSHADE_GOURAUD = 2;
inline constexpr std::uint32_t D3DCMP_NEVER = 1;
inline constexpr std::uint32_t D3DCMP_LESS = 2;
inline constexpr std::uint32_t D3DCMP_EQUAL = 3;
inline constexpr std::uint32_t D3DCMP_LESSEQUAL = 4;
inline constexpr std::uint32_t D3DCMP_GREATER = 5;
inline constexpr std::uint32_t D3DCMP_NOTEQUAL = 6;
inline constexpr std::uint32_t D3DCMP_GREATEREQUAL = 7;
inline constexpr std::uint32_t D3DCMP_ALWAYS = 8;
inline constexpr std::uint32_t D3DFOG_NONE = 0;
inline constexpr std::uint32_t D3DFOG_EXP = 1;
inline constexpr std::uint32_t D3DFOG_EXP2 = 2;
inline constexpr std::uint32_t D3DFOG_LINEAR = 3;

// Caps bits that the stand-in reports.
inline constexpr std::uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
inline constexpr std::uint32_t D3DPTEXTURECAPS_ALPHA = 0x4;

struct D3DDISPLAYMODE {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint32_t RefreshRate = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct D3DPRESENT_PARAMETERS {
  std::uint32_t BackBufferWidth = 0;            // 0 in a window: the client area's width
  std::uint32_t BackBufferHeight = 0;           // 0 in a window: the client area's height
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;  // in a window: unknown or the display mode's
  std::uint32_t BackBufferCount = 0;            // 0 counts as 1; at most 3
  std::uint32_t MultiSampleType = D3DMULTISAMPLE_NONE;
  std::uint32_t SwapEffect = 0;
  WindowHandle hDeviceWindow = nullptr;  // null: the focus window
  std::int32_t Windowed = 0;
  std::int32_t EnableAutoDepthStencil = 0;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  std::uint32_t Flags = 0;
  std::uint32_t FullScreen_RefreshRateInHz = 0;
  std::uint32_t FullScreen_PresentationInterval = 0;
};

// The caps the engine reads; the stand-in fills the others it declares too.
struct D3DCAPS8 {
  D3DDEVTYPE DeviceType = 0;
  std::uint32_t AdapterOrdinal = 0;
  std::uint32_t TextureCaps = 0;
  std::uint32_t MaxTextureWidth = 0;
  std::uint32_t MaxTextureHeight = 0;
  std::uint32_t MaxTextureAspectRatio = 0;
  std::uint32_t MaxTextureBlendStages = 0;
  std::uint32_t MaxSimultaneousTextures = 0;
  std::uint32_t MaxPrimitiveCount = 0;
  std::uint32_t MaxVertexIndex = 0;
  std::uint32_t MaxStreams = 0;
  std::uint32_t MaxStreamStride = 0;
};

struct D3DVIEWPORT8 {
  std::uint32_t X = 0;
  std::uint32_t Y = 0;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  float MinZ = 0.0f;
  float MaxZ = 1.0f;
};

// Row-major, row vectors: a point p becomes p × M.
struct D3DMATRIX {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct D3DRECT {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
};

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct D3DLOCKED_RECT {
  std::int32_t Pitch = 0;
  void* pBits = nullptr;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE Type = 0;
  std::uint32_t Usage = 0;
  D3DPOOL Pool = 0;
  std::uint32_t Size = 0;
  std::uint32_t MultiSampleType = D3DMULTISAMPLE_NONE;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
};

struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format = D3DFMT_VERTEXDATA;
  D3DRESOURCETYPE Type = D3DRTYPE_VERTEXBUFFER;
  std::uint32_t Usage = 0;
  D3DPOOL Pool = 0;
  std::uint32_t Size = 0;
  std::uint32_t FVF = 0;
};

struct Direct3DObject;
struct D3DDeviceState;
struct D3DSurfaceMemory;
struct D3DTextureState;
struct D3DBufferMemory;
struct D3DReferenceCount;
class IDirect3DDevice8;
class IDirect3DTexture8;

// A surface: a level of a texture, the back buffer, a render target or an
// image surface in system memory.
class IDirect3DSurface8 {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();
  HRESULT GetDesc(D3DSURFACE_DESC* desc);
  // The whole surface (rect null) or a rectangle inside it. Only lockable
  // surfaces lock: image surfaces, levels of managed, system-memory and
  // dynamic textures, render targets made lockable, a lockable back buffer.
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags);
  HRESULT UnlockRect();

 private:
  friend struct D3DReferenceCount;
  friend class IDirect3DDevice8;
  friend class IDirect3DTexture8;
  IDirect3DSurface8(std::shared_ptr<D3DSurfaceMemory> memory, IDirect3DTexture8* texture, IDirect3DDevice8* device);
  ~IDirect3DSurface8();

  std::shared_ptr<D3DSurfaceMemory> memory_;
  IDirect3DTexture8* texture_;  // counts with this texture, when a level of one
  IDirect3DDevice8* device_;    // counts with this device, when its back buffer
  std::uint32_t references_ = 1;
  std::uint32_t holds_ = 0;  // the device's own, uncounted references
};

class IDirect3DTexture8 {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();
  std::uint32_t GetLevelCount();
  HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc);
  // The level's surface, counted as a reference to this texture.
  HRESULT GetSurfaceLevel(std::uint32_t level, IDirect3DSurface8** surface);
  HRESULT LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags);
  HRESULT UnlockRect(std::uint32_t level);

 private:
  friend struct D3DReferenceCount;
  friend class IDirect3DDevice8;
  friend class IDirect3DSurface8;
  explicit IDirect3DTexture8(std::shared_ptr<D3DTextureState> state);
  ~IDirect3DTexture8();

  std::shared_ptr<D3DTextureState> state_;
  std::vector<IDirect3DSurface8*> levels_;
  std::uint32_t references_ = 1;
  std::uint32_t holds_ = 0;
};

class IDirect3DVertexBuffer8 {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc);
  // size_to_lock 0 locks from the offset to the end. A range past the end, or
  // a second lock before Unlock, is refused. D3DLOCK_DISCARD hands out memory
  // whose old contents are gone.
  HRESULT Lock(std::uint32_t offset_to_lock, std::uint32_t size_to_lock, std::uint8_t** data, std::uint32_t flags);
  HRESULT Unlock();

 private:
  friend struct D3DReferenceCount;
  friend class IDirect3DDevice8;
  explicit IDirect3DVertexBuffer8(std::shared_ptr<D3DBufferMemory> memory);
  ~IDirect3DVertexBuffer8();

  std::shared_ptr<D3DBufferMemory> memory_;
  std::uint32_t references_ = 1;
  std::uint32_t holds_ = 0;
};

class IDirect3DDevice8 {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();

  // D3D_OK, D3DERR_DEVICELOST while lost, D3DERR_DEVICENOTRESET once it may be reset.
  HRESULT TestCooperativeLevel();
  // Refused while lost and while the program still holds default-pool
  // resources or back buffers (what the device holds itself is let go). A
  // reset device has new back buffers, the default states, nothing bound,
  // the whole back buffer as viewport, no scene open.
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
  HRESULT GetDeviceCaps(D3DCAPS8* caps);
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode);

  HRESULT BeginScene();
  HRESULT EndScene();
  // Shows the back buffer (rectangles and region must be null) in the window
  // override or else the device window. Refused inside a scene.
  HRESULT Present(const RECT* source, const RECT* dest, WindowHandle dest_window_override, const void* dirty_region);
  // Fills the rectangles (count 0 and rects null: the whole viewport) of the
  // render target with the colour; z and stencil are accepted and ignored.
  HRESULT Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR color, float z,
                std::uint32_t stencil);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value);
  HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t value);
  HRESULT GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t* value);
  HRESULT SetTexture(std::uint32_t stage, IDirect3DTexture8* texture);
  // The bound texture with a reference added, or null.
  HRESULT GetTexture(std::uint32_t stage, IDirect3DTexture8** texture);
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  HRESULT SetViewport(const D3DVIEWPORT8* viewport);
  HRESULT GetViewport(D3DVIEWPORT8* viewport);

  // The fixed-function vertex shader is the vertex format.
  HRESULT SetVertexShader(std::uint32_t fvf);
  HRESULT GetVertexShader(std::uint32_t* fvf);
  HRESULT SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8* buffer, std::uint32_t stride);
  // The bound buffer with a reference added (or null) and its stride.
  HRESULT GetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8** buffer, std::uint32_t* stride);

  // Draws primitive_count primitives from stream 0 starting at start_vertex.
  // Refused outside a scene, without a vertex format, with a locked buffer or
  // a range past the buffer's end.
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t start_vertex, std::uint32_t primitive_count);
  // Draws from the caller's memory; stream 0 is unbound afterwards.
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitive_count, const void* vertices,
                          std::uint32_t stride);

  HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);
  HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer);
  HRESULT CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format, std::uint32_t multi_sample,
                             std::int32_t lockable, IDirect3DSurface8** surface);
  HRESULT CreateImageSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format, IDirect3DSurface8** surface);
  HRESULT GetBackBuffer(std::uint32_t index, std::uint32_t type, IDirect3DSurface8** surface);
  HRESULT GetRenderTarget(IDirect3DSurface8** surface);
  // The depth-stencil surface: this device never has one (D3DERR_NOTFOUND, null).
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface);
  // The surface must have been made as a render target; depth_stencil must be null.
  HRESULT SetRenderTarget(IDirect3DSurface8* render_target, IDirect3DSurface8* depth_stencil);
  // Copies rectangles (count 0 and rects null: the whole source) between
  // surfaces of one format, to the points given or to the same places.
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, std::uint32_t count, IDirect3DSurface8* destination,
                    const POINT* points);

 private:
  friend struct D3DReferenceCount;
  friend class IDirect3D8;
  friend class IDirect3DSurface8;
  explicit IDirect3DDevice8(std::shared_ptr<D3DDeviceState> state);
  ~IDirect3DDevice8();

  std::shared_ptr<D3DDeviceState> state_;
  std::uint32_t references_ = 1;
};

class IDirect3D8 {
 public:
  std::uint32_t AddRef();
  std::uint32_t Release();
  std::uint32_t GetAdapterCount();
  HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode);
  HRESULT GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps);
  // Windowed devices take the display mode's format (or D3DFMT_UNKNOWN);
  // back buffers are X8R8G8B8 or A8R8G8B8, one to three of them, and the
  // copying swap effects allow only one.
  HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, WindowHandle focus_window, std::uint32_t behaviour,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device);

 private:
  friend struct D3DReferenceCount;
  friend IDirect3D8* Direct3DCreate8(std::uint32_t);
  explicit IDirect3D8(std::shared_ptr<Direct3DObject> state);
  ~IDirect3D8();

  std::shared_ptr<Direct3DObject> state_;
  std::uint32_t references_ = 1;
};

// Null for another SDK version, or when the driver settings refuse.
IDirect3D8* Direct3DCreate8(std::uint32_t sdk_version);

// What the simulated adapter is, and the faults it is to show. Tests change
// it between runs; the defaults are a 32-bit desktop of 1024 × 768 at 60 Hz
// with textures up to 2048 × 2048 of any aspect ratio.
struct Direct3DDriverSettings {
  bool refuse_create = false;    // Direct3DCreate8 returns null
  bool throw_on_create = false;  // Direct3DCreate8 throws std::runtime_error
  D3DDISPLAYMODE display_mode{1024, 768, 60, D3DFMT_X8R8G8B8};
  std::uint32_t max_texture_width = 2048;
  std::uint32_t max_texture_height = 2048;
  std::uint32_t max_texture_aspect_ratio = 2048;
  // The n-th call of the kind from now fails (0: none).
  int fail_display_mode = 0;            // GetAdapterDisplayMode: D3DERR_NOTAVAILABLE
  int fail_device_creation = 0;         // CreateDevice: D3DERR_NOTAVAILABLE
  int fail_caps = 0;                    // GetDeviceCaps: D3DERR_INVALIDCALL
  int fail_texture_creation = 0;        // CreateTexture: D3DERR_OUTOFVIDEOMEMORY
  int fail_vertex_buffer_creation = 0;  // CreateVertexBuffer: D3DERR_OUTOFVIDEOMEMORY
  int fail_surface_creation = 0;        // CreateRenderTarget, CreateImageSurface: D3DERR_OUTOFVIDEOMEMORY
  int fail_reset = 0;                   // Reset: D3DERR_INVALIDCALL
  // The next call of the method of this name (as "DrawPrimitiveUP",
  // "LockRect", "SetTexture"), on any object, fails once with the result.
  std::string fail_call;
  HRESULT fail_call_result = D3DERR_INVALIDCALL;
  // A device's journal keeps at most this many entries: past it, the older
  // half goes, so that a game drawing in 3-D for hours stays in bounds.
  std::size_t journal_limit = 16384;
  // Each present keeps a copy of the picture it showed (presented_picture),
  // for tests to read; a game leaves it off, as the copy is a pass over the
  // whole screen at every frame that nothing of its own reads.
  bool keep_presented_pictures = false;
};
Direct3DDriverSettings& direct3d_driver();

// Device loss: a lost device answers D3DERR_DEVICELOST until it is let reset,
// then D3DERR_DEVICENOTRESET until Reset succeeds.
void lose_device(IDirect3DDevice8* device);
void let_device_reset(IDirect3DDevice8* device);

// The journal of a device: every state change, binding, scene and frame call
// and every draw, in order, with the result the device gave.
enum class D3DCall {
  SetRenderState,        // state, value
  SetTextureStageState,  // stage, state, value
  SetTexture,            // stage, texture
  SetVertexShader,       // value = the vertex format
  SetStreamSource,       // stage = stream, buffer, value = stride
  SetTransform,          // state = transform, matrix
  SetViewport,           // viewport
  SetRenderTarget,       // surface
  BeginScene,
  EndScene,
  Clear,  // state = flags, value = colour
  Present,
  Reset,
  DrawPrimitive,    // draw
  DrawPrimitiveUP,  // draw
};

// A vertex of a draw as its vertex format gives it; absent fields are 0 and
// rhw is 1 for untransformed vertices.
struct D3DJournalVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  std::uint32_t diffuse = 0;
  std::uint32_t specular = 0;
  float tu = 0, tv = 0, tu2 = 0, tv2 = 0;
};

// What a draw call received.
struct D3DDrawCall {
  D3DPRIMITIVETYPE type = 0;
  std::uint32_t primitive_count = 0;
  std::uint32_t start_vertex = 0;  // DrawPrimitive only
  std::uint32_t vertex_count = 0;
  std::uint32_t fvf = 0;
  std::uint32_t stride = 0;
  std::vector<std::uint8_t> bytes;  // the vertices as received, stride bytes each
  std::array<const IDirect3DTexture8*, 2> textures{};  // of stages 0 and 1
};

struct D3DDrawRecord : D3DDrawCall {
  std::vector<D3DJournalVertex> vertices;
  std::array<std::uint32_t, kD3DRenderStateCount> render_states{};
  std::array<std::array<std::uint32_t, kD3DStageStateCount>, 2> stage_states{};  // of stages 0 and 1
};

// What any call received in a few words, and its answer.
struct D3DCallFields {
  D3DCall call = D3DCall::SetRenderState;
  HRESULT result = D3D_OK;
  std::uint32_t stage = 0;
  std::uint32_t state = 0;
  std::uint32_t value = 0;
  const IDirect3DTexture8* texture = nullptr;
  const IDirect3DVertexBuffer8* buffer = nullptr;
  const IDirect3DSurface8* surface = nullptr;
};

// What any call received, and its answer.
struct D3DCallRecord : D3DCallFields {
  D3DMATRIX matrix;
  D3DVIEWPORT8 viewport;
};

struct D3DJournalEntry : D3DCallRecord {
  D3DDrawRecord draw;  // DrawPrimitive and DrawPrimitiveUP
};

const std::vector<D3DJournalEntry>& device_journal(IDirect3DDevice8* device);
void clear_device_journal(IDirect3DDevice8* device);
// The memory the journal holds for draws' vertices, recorded or kept for the
// next draw, in bytes.
std::size_t device_journal_vertex_memory(IDirect3DDevice8* device);

// Pixels read behind the device's back, as 0xAARRGGBB words row by row; the
// formats without alpha read as opaque.
struct D3DPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};
D3DPicture surface_picture(IDirect3DSurface8* surface);
D3DPicture texture_picture(IDirect3DTexture8* texture, std::uint32_t level);
// The first back buffer, which the device draws into unless another render target is set.
D3DPicture back_buffer_picture(IDirect3DDevice8* device);
// What the last successful Present showed (empty before one, and while the
// driver does not keep presented pictures).
D3DPicture presented_picture(IDirect3DDevice8* device);
int device_presents(IDirect3DDevice8* device);
// Presents whose picture reached the window through the SDL upload.
int device_uploads(IDirect3DDevice8* device);
// Scenes not rasterised again: each drew what the one before had drawn, onto
// the picture that one left, which such a scene was seen to leave as it was.
int device_repeated_scenes(IDirect3DDevice8* device);
// Scenes rasterised only where they differed from the one before, onto the
// picture that one left, which it was seen to leave as it was elsewhere.
int device_scenes_drawn_in_part(IDirect3DDevice8* device);

// Objects alive, to find leaks and double releases.
struct Direct3DLiveCounts {
  int objects = 0;  // IDirect3D8
  int devices = 0;
  int textures = 0;
  int surfaces = 0;  // back buffers, render targets and image surfaces; levels count as textures
  int vertex_buffers = 0;
};
Direct3DLiveCounts live_direct3d_counts();

}  // namespace platform
