#include "platform/direct3d.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/direct3d_memory.hpp"
#include "platform/direct_draw_screen.hpp"

namespace platform {

namespace {

constexpr std::uint32_t kMaxBackBuffers = 3;
constexpr std::uint32_t kMaxSurfaceSide = 8192;
constexpr std::uint8_t kDiscardedByte = 0xCD;  // what discarded vertex memory holds

struct LiveCounts {
  int objects = 0;
  int devices = 0;
  int textures = 0;
  int surfaces = 0;
  int vertex_buffers = 0;
};

LiveCounts& live() {
  static LiveCounts counts;
  return counts;
}

// The n-th call from now fails: counts down and says whether this one does.
bool FailsNow(int& countdown) { return countdown > 0 && --countdown == 0; }

// The one-shot injected failure of a method by name.
bool InjectedFailure(const char* method, HRESULT& result) {
  Direct3DDriverSettings& settings = direct3d_driver();
  if (settings.fail_call.empty() || settings.fail_call != method) return false;
  settings.fail_call.clear();
  result = settings.fail_call_result;
  return true;
}

std::int32_t PitchOf(std::uint32_t width, D3DFORMAT format) {
  // Rows are padded, so that no reader may take the pitch for the width.
  return static_cast<std::int32_t>(((width * D3DBytesPerPixel(format) + 15) & ~15u) + 16);
}

std::shared_ptr<D3DSurfaceMemory> NewSurfaceMemory(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                                   std::uint32_t usage, D3DPOOL pool, D3DRESOURCETYPE type,
                                                   bool lockable) {
  auto memory = std::make_shared<D3DSurfaceMemory>();
  memory->width = width;
  memory->height = height;
  memory->format = format;
  memory->usage = usage;
  memory->pool = pool;
  memory->type = type;
  memory->lockable = lockable;
  memory->pitch = PitchOf(width, format);
  memory->bytes.assign(static_cast<std::size_t>(memory->pitch) * height, 0);
  return memory;
}

bool TextureFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return true;
    default: return false;
  }
}

bool RenderTargetFormat(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

bool Inside(const RECT& rect, const D3DSurfaceMemory& surface) {
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         rect.right <= static_cast<int>(surface.width) && rect.bottom <= static_cast<int>(surface.height);
}

std::uint32_t VertexSize(std::uint32_t fvf) {
  std::uint32_t size = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: size = 12; break;
    case D3DFVF_XYZRHW: size = 16; break;
    default: size = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2); break;
  }
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

bool VertexCount(D3DPRIMITIVETYPE type, std::uint32_t primitives, std::uint32_t& vertices) {
  switch (type) {
    case D3DPT_POINTLIST: vertices = primitives; return true;
    case D3DPT_LINELIST: vertices = primitives * 2; return true;
    case D3DPT_LINESTRIP: vertices = primitives + 1; return true;
    case D3DPT_TRIANGLELIST: vertices = primitives * 3; return true;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: vertices = primitives + 2; return true;
    default: return false;
  }
}

float ReadFloat(const std::uint8_t* at) {
  float value;
  std::memcpy(&value, at, 4);
  return value;
}

std::uint32_t ReadWord(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// The fields of one vertex of the format, in the format's order.
D3DJournalVertex DecodeVertex(const std::uint8_t* at, std::uint32_t fvf) {
  D3DJournalVertex vertex;
  vertex.x = ReadFloat(at);
  vertex.y = ReadFloat(at + 4);
  vertex.z = ReadFloat(at + 8);
  at += 12;
  const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZRHW) {
    vertex.rhw = ReadFloat(at);
    at += 4;
  } else if (position > D3DFVF_XYZRHW) {
    at += 4 * ((position - D3DFVF_XYZRHW) / 2);  // blend weights
  }
  if (fvf & D3DFVF_NORMAL) at += 12;
  if (fvf & D3DFVF_PSIZE) at += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    vertex.diffuse = ReadWord(at);
    at += 4;
  } else {
    vertex.diffuse = 0xFFFFFFFFu;  // what the device takes for a vertex without colour
  }
  if (fvf & D3DFVF_SPECULAR) {
    vertex.specular = ReadWord(at);
    at += 4;
  }
  const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (sets >= 1) {
    vertex.tu = ReadFloat(at);
    vertex.tv = ReadFloat(at + 4);
  }
  if (sets >= 2) {
    vertex.tu2 = ReadFloat(at + 8);
    vertex.tv2 = ReadFloat(at + 12);
  }
  return vertex;
}

}  // namespace

// ---------------------------------------------------------------------------
// Device state

enum class Cooperation { ok, lost, not_reset };

struct Direct3DObject {
  Direct3DObject() { ++live().objects; }
  ~Direct3DObject() { --live().objects; }
  Direct3DObject(const Direct3DObject&) = delete;
  Direct3DObject& operator=(const Direct3DObject&) = delete;
};

struct D3DDeviceState {
  D3DDeviceState() { ++live().devices; }
  ~D3DDeviceState() { --live().devices; }
  D3DDeviceState(const D3DDeviceState&) = delete;
  D3DDeviceState& operator=(const D3DDeviceState&) = delete;

  IDirect3DDevice8* self = nullptr;
  WindowHandle focus_window = nullptr;
  D3DPRESENT_PARAMETERS parameters;
  Cooperation cooperation = Cooperation::ok;
  bool scene_open = false;
  std::vector<IDirect3DSurface8*> back_buffers;
  IDirect3DSurface8* render_target = nullptr;  // held
  std::array<IDirect3DTexture8*, kD3DStageCount> textures{};  // held
  IDirect3DVertexBuffer8* stream = nullptr;  // held
  std::uint32_t stream_stride = 0;
  std::uint32_t fvf = 0;
  D3DDrawStates states;
  std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> transforms;
  // The program's resources of this device, for the reset's check.
  std::vector<IDirect3DTexture8*> texture_objects;
  std::vector<IDirect3DVertexBuffer8*> buffer_objects;
  std::vector<IDirect3DSurface8*> surface_objects;
  std::vector<D3DJournalEntry> journal;
  D3DPicture presented;
  int presents = 0;
  int uploads = 0;
};

// Counting and the device's own holds, for every kind of object.
struct D3DReferenceCount {
  template <class Object>
  static void Hold(Object* object) {
    if (object != nullptr) ++object->holds_;
  }
  template <class Object>
  static void Unhold(Object* object) {
    if (object == nullptr) return;
    --object->holds_;
    DeleteWhenFree(object);
  }
  static void HoldSurface(IDirect3DSurface8* surface) {
    if (surface == nullptr) return;
    if (surface->texture_ != nullptr)
      Hold(surface->texture_);
    else
      Hold(surface);
  }
  static void UnholdSurface(IDirect3DSurface8* surface) {
    if (surface == nullptr) return;
    if (surface->texture_ != nullptr)
      Unhold(surface->texture_);
    else if (surface->device_ == nullptr)
      Unhold(surface);
    else
      --surface->holds_;  // a back buffer lives as long as its device
  }
  template <class Object>
  static void DeleteWhenFree(Object* object) {
    if (object->references_ == 0 && object->holds_ == 0) delete object;
  }
  // A resource made by the device counts as a reference to it while the program holds it.
  static void DeviceAddRef(D3DDeviceState* device) {
    if (device != nullptr) device->self->AddRef();
  }
  static void DeviceRelease(D3DDeviceState* device) {
    if (device != nullptr) device->self->Release();
  }
  static std::uint32_t References(const IDirect3DTexture8* t) { return t->references_; }
  static std::uint32_t References(const IDirect3DVertexBuffer8* b) { return b->references_; }
  static std::uint32_t References(const IDirect3DSurface8* s) { return s->references_; }
  static D3DPOOL Pool(const IDirect3DTexture8* t) { return t->state_->pool; }
  static D3DPOOL Pool(const IDirect3DVertexBuffer8* b) { return b->memory_->pool; }
  static D3DPOOL Pool(const IDirect3DSurface8* s) { return s->memory_->pool; }
  static D3DSurfaceMemory& Memory(IDirect3DSurface8* s) { return *s->memory_; }
  static D3DTextureState& State(IDirect3DTexture8* t) { return *t->state_; }
  static D3DBufferMemory& Memory(IDirect3DVertexBuffer8* b) { return *b->memory_; }
  static D3DDeviceState& State(IDirect3DDevice8* d) { return *d->state_; }
  static IDirect3DSurface8* NewBackBuffer(std::shared_ptr<D3DSurfaceMemory> memory, IDirect3DDevice8* device) {
    auto* surface = new IDirect3DSurface8(std::move(memory), nullptr, device);
    surface->references_ = 0;  // the program has not asked for it yet
    return surface;
  }
  static void DeleteBackBuffer(IDirect3DSurface8* surface) { delete surface; }
  static IDirect3DTexture8* Make(std::shared_ptr<D3DTextureState> state) { return new IDirect3DTexture8(state); }
  static IDirect3DVertexBuffer8* Make(std::shared_ptr<D3DBufferMemory> memory) {
    return new IDirect3DVertexBuffer8(memory);
  }
  static IDirect3DSurface8* MakeSurface(std::shared_ptr<D3DSurfaceMemory> memory) {
    return new IDirect3DSurface8(std::move(memory), nullptr, nullptr);
  }
};

using RC = D3DReferenceCount;

namespace {

D3DDrawStates DefaultStates() {
  D3DDrawStates states;
  std::array<std::uint32_t, kD3DRenderStateCount>& rs = states.render;
  rs[D3DRS_ZENABLE] = 0;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = 1;
  rs[D3DRS_LASTPIXEL] = 1;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGDENSITY] = 0x3F800000u;  // 1.0
  rs[D3DRS_FOGEND] = 0x3F800000u;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_CLIPPING] = 1;
  rs[D3DRS_LIGHTING] = 1;
  rs[D3DRS_COLORVERTEX] = 1;
  for (std::uint32_t stage = 0; stage < kD3DStageCount; ++stage) {
    std::array<std::uint32_t, kD3DStageStateCount>& ss = states.stage[stage];
    ss[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ss[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    ss[D3DTSS_TEXCOORDINDEX] = stage;
    ss[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    ss[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ss[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    ss[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    ss[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    ss[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
  }
  return states;
}

D3DJournalEntry& Record(D3DDeviceState& device, D3DCall call, HRESULT result) {
  D3DJournalEntry& entry = device.journal.emplace_back();
  entry.call = call;
  entry.result = result;
  return entry;
}

D3DSurfaceMemory& TargetMemory(D3DDeviceState& device) { return RC::Memory(device.render_target); }

D3DVIEWPORT8 WholeViewport(const D3DSurfaceMemory& target) {
  D3DVIEWPORT8 viewport;
  viewport.Width = target.width;
  viewport.Height = target.height;
  return viewport;
}

void SetRenderTargetHeld(D3DDeviceState& device, IDirect3DSurface8* surface) {
  RC::HoldSurface(surface);
  RC::UnholdSurface(device.render_target);
  device.render_target = surface;
}

void UnbindAll(D3DDeviceState& device) {
  for (IDirect3DTexture8*& texture : device.textures) {
    RC::Unhold(texture);
    texture = nullptr;
  }
  RC::Unhold(device.stream);
  device.stream = nullptr;
  device.stream_stride = 0;
  SetRenderTargetHeld(device, nullptr);
}

// The back buffers of the parameters, the render target on the first, the
// default states and a viewport over all of it.
void MakeFrameState(D3DDeviceState& device) {
  UnbindAll(device);
  for (IDirect3DSurface8* surface : device.back_buffers) RC::DeleteBackBuffer(surface);
  device.back_buffers.clear();
  const D3DPRESENT_PARAMETERS& p = device.parameters;
  for (std::uint32_t i = 0; i < p.BackBufferCount; ++i) {
    auto memory = NewSurfaceMemory(p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat,
                                   D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DRTYPE_SURFACE,
                                   (p.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
    device.back_buffers.push_back(RC::NewBackBuffer(std::move(memory), device.self));
  }
  SetRenderTargetHeld(device, device.back_buffers.front());
  device.states = DefaultStates();
  device.states.viewport = WholeViewport(TargetMemory(device));
  device.transforms.clear();
  device.fvf = 0;
  device.scene_open = false;
}

// Fills in what the parameters leave to the device; false when it cannot make them.
bool CompleteParameters(D3DPRESENT_PARAMETERS& p, WindowHandle focus) {
  const Direct3DDriverSettings& settings = direct3d_driver();
  if (p.hDeviceWindow == nullptr) p.hDeviceWindow = focus;
  if (p.hDeviceWindow == nullptr) return false;
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  if (p.BackBufferCount > kMaxBackBuffers) return false;
  if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) return false;
  if (p.MultiSampleType != D3DMULTISAMPLE_NONE) return false;
  if (p.Windowed != 0) {
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = settings.display_mode.Format;
    if (p.BackBufferFormat != settings.display_mode.Format) return false;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
      ScreenRect client;
      if (!client_rect(p.hDeviceWindow, client)) return false;
      if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<std::uint32_t>(client.right - client.left);
      if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<std::uint32_t>(client.bottom - client.top);
    }
  }
  return RenderTargetFormat(p.BackBufferFormat) && p.BackBufferWidth > 0 && p.BackBufferHeight > 0 &&
         p.BackBufferWidth <= kMaxSurfaceSide && p.BackBufferHeight <= kMaxSurfaceSide;
}

D3DPicture PictureOf(const D3DSurfaceMemory& memory) {
  D3DPicture picture;
  picture.width = static_cast<int>(memory.width);
  picture.height = static_cast<int>(memory.height);
  picture.argb.reserve(static_cast<std::size_t>(memory.width) * memory.height);
  for (std::uint32_t y = 0; y < memory.height; ++y)
    for (std::uint32_t x = 0; x < memory.width; ++x) picture.argb.push_back(memory.Texel(x, y));
  return picture;
}

void FillRect(D3DSurfaceMemory& memory, int left, int top, int right, int bottom, D3DCOLOR color) {
  const std::uint32_t bytes = D3DBytesPerPixel(memory.format);
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* at = memory.Row(static_cast<std::uint32_t>(y)) + static_cast<std::ptrdiff_t>(left) * bytes;
    for (int x = left; x < right; ++x, at += bytes) D3DWritePixel(at, memory.format, color);
  }
}

HRESULT LockSurfaceMemory(D3DSurfaceMemory& memory, D3DLOCKED_RECT* locked, const RECT* rect) {
  if (locked == nullptr || !memory.lockable || memory.locked) return D3DERR_INVALIDCALL;
  const RECT whole{0, 0, static_cast<int>(memory.width), static_cast<int>(memory.height)};
  const RECT area = rect != nullptr ? *rect : whole;
  if (!Inside(area, memory)) return D3DERR_INVALIDCALL;
  memory.locked = true;
  locked->Pitch = memory.pitch;
  locked->pBits = memory.Row(static_cast<std::uint32_t>(area.top)) +
                  static_cast<std::ptrdiff_t>(area.left) * D3DBytesPerPixel(memory.format);
  return D3D_OK;
}

HRESULT UnlockSurfaceMemory(D3DSurfaceMemory& memory) {
  if (!memory.locked) return D3DERR_INVALIDCALL;
  memory.locked = false;
  return D3D_OK;
}

void FillDesc(const D3DSurfaceMemory& memory, D3DSURFACE_DESC& desc) {
  desc.Format = memory.format;
  desc.Type = memory.type;
  desc.Usage = memory.usage;
  desc.Pool = memory.pool;
  desc.Size = static_cast<std::uint32_t>(memory.bytes.size());
  desc.MultiSampleType = D3DMULTISAMPLE_NONE;
  desc.Width = memory.width;
  desc.Height = memory.height;
}

}  // namespace

// ---------------------------------------------------------------------------
// Surfaces

IDirect3DSurface8::IDirect3DSurface8(std::shared_ptr<D3DSurfaceMemory> memory, IDirect3DTexture8* texture,
                                     IDirect3DDevice8* device)
    : memory_(std::move(memory)), texture_(texture), device_(device) {
  if (texture_ == nullptr) ++live().surfaces;
}

IDirect3DSurface8::~IDirect3DSurface8() {
  if (texture_ == nullptr) --live().surfaces;
}

std::uint32_t IDirect3DSurface8::AddRef() {
  const bool revived = references_++ == 0;
  if (texture_ != nullptr) {
    texture_->AddRef();
  } else if (device_ != nullptr) {
    device_->AddRef();
  } else if (revived && memory_->device != nullptr) {
    memory_->device->surface_objects.push_back(this);
    RC::DeviceAddRef(memory_->device);
  }
  return references_;
}

std::uint32_t IDirect3DSurface8::Release() {
  if (references_ == 0) return 0;
  const std::uint32_t left = --references_;
  if (texture_ != nullptr) {
    texture_->Release();
  } else if (device_ != nullptr) {
    device_->Release();
  } else if (left == 0) {
    // A standalone surface leaves its device's list when the program lets it go.
    D3DDeviceState* device = memory_->device;
    if (device != nullptr) std::erase(device->surface_objects, this);
    RC::DeleteWhenFree(this);
    RC::DeviceRelease(device);
  }
  return left;
}

HRESULT IDirect3DSurface8::GetDesc(D3DSURFACE_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  FillDesc(*memory_, *desc);
  return D3D_OK;
}

HRESULT IDirect3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t) {
  HRESULT injected;
  if (InjectedFailure("LockRect", injected)) return injected;
  return LockSurfaceMemory(*memory_, locked, rect);
}

HRESULT IDirect3DSurface8::UnlockRect() {
  HRESULT injected;
  if (InjectedFailure("UnlockRect", injected)) return injected;
  return UnlockSurfaceMemory(*memory_);
}


// ---------------------------------------------------------------------------
// Textures

IDirect3DTexture8::IDirect3DTexture8(std::shared_ptr<D3DTextureState> state) : state_(std::move(state)) {
  ++live().textures;
  for (const std::shared_ptr<D3DSurfaceMemory>& level : state_->levels)
    levels_.push_back(new IDirect3DSurface8(level, this, nullptr));
  for (IDirect3DSurface8* level : levels_) level->references_ = 0;
}

IDirect3DTexture8::~IDirect3DTexture8() {
  for (IDirect3DSurface8* level : levels_) delete level;
  --live().textures;
}

std::uint32_t IDirect3DTexture8::AddRef() {
  // A texture the device held alone is the program's again, and counts with its device again.
  if (references_++ == 0 && state_->device != nullptr) {
    state_->device->texture_objects.push_back(this);
    RC::DeviceAddRef(state_->device);
  }
  return references_;
}

std::uint32_t IDirect3DTexture8::Release() {
  if (references_ == 0) return 0;
  const std::uint32_t left = --references_;
  if (left == 0) {
    D3DDeviceState* device = state_->device;
    if (device != nullptr) std::erase(device->texture_objects, this);
    RC::DeleteWhenFree(this);
    RC::DeviceRelease(device);
  }
  return left;
}

std::uint32_t IDirect3DTexture8::GetLevelCount() { return static_cast<std::uint32_t>(levels_.size()); }

HRESULT IDirect3DTexture8::GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) {
  if (level >= levels_.size() || desc == nullptr) return D3DERR_INVALIDCALL;
  FillDesc(*state_->levels[level], *desc);
  return D3D_OK;
}

HRESULT IDirect3DTexture8::GetSurfaceLevel(std::uint32_t level, IDirect3DSurface8** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  HRESULT injected;
  if (InjectedFailure("GetSurfaceLevel", injected)) return injected;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  levels_[level]->AddRef();
  *surface = levels_[level];
  return D3D_OK;
}

HRESULT IDirect3DTexture8::LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                                    std::uint32_t) {
  HRESULT injected;
  if (InjectedFailure("LockRect", injected)) return injected;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return LockSurfaceMemory(*state_->levels[level], locked, rect);
}

HRESULT IDirect3DTexture8::UnlockRect(std::uint32_t level) {
  HRESULT injected;
  if (InjectedFailure("UnlockRect", injected)) return injected;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return UnlockSurfaceMemory(*state_->levels[level]);
}

// ---------------------------------------------------------------------------
// Vertex buffers

IDirect3DVertexBuffer8::IDirect3DVertexBuffer8(std::shared_ptr<D3DBufferMemory> memory)
    : memory_(std::move(memory)) {
  ++live().vertex_buffers;
}

IDirect3DVertexBuffer8::~IDirect3DVertexBuffer8() { --live().vertex_buffers; }

std::uint32_t IDirect3DVertexBuffer8::AddRef() {
  if (references_++ == 0 && memory_->device != nullptr) {
    memory_->device->buffer_objects.push_back(this);
    RC::DeviceAddRef(memory_->device);
  }
  return references_;
}

std::uint32_t IDirect3DVertexBuffer8::Release() {
  if (references_ == 0) return 0;
  const std::uint32_t left = --references_;
  if (left == 0) {
    D3DDeviceState* device = memory_->device;
    if (device != nullptr) std::erase(device->buffer_objects, this);
    RC::DeleteWhenFree(this);
    RC::DeviceRelease(device);
  }
  return left;
}

HRESULT IDirect3DVertexBuffer8::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = memory_->usage;
  desc->Pool = memory_->pool;
  desc->Size = static_cast<std::uint32_t>(memory_->bytes.size());
  desc->FVF = memory_->fvf;
  return D3D_OK;
}

HRESULT IDirect3DVertexBuffer8::Lock(std::uint32_t offset_to_lock, std::uint32_t size_to_lock,
                                     std::uint8_t** data, std::uint32_t flags) {
  if (data == nullptr) return D3DERR_INVALIDCALL;
  *data = nullptr;
  HRESULT injected;
  if (InjectedFailure("Lock", injected)) return injected;
  D3DBufferMemory& memory = *memory_;
  const std::uint64_t length = memory.bytes.size();
  const std::uint64_t size = size_to_lock == 0 ? length - std::min<std::uint64_t>(offset_to_lock, length)
                                               : size_to_lock;
  if (memory.locked || offset_to_lock > length || offset_to_lock + size > length) return D3DERR_INVALIDCALL;
  if ((flags & D3DLOCK_DISCARD) != 0 && (memory.usage & D3DUSAGE_DYNAMIC) != 0)
    std::fill(memory.bytes.begin(), memory.bytes.end(), kDiscardedByte);
  memory.locked = true;
  *data = memory.bytes.data() + offset_to_lock;
  return D3D_OK;
}

HRESULT IDirect3DVertexBuffer8::Unlock() {
  HRESULT injected;
  if (InjectedFailure("Unlock", injected)) return injected;
  if (!memory_->locked) return D3DERR_INVALIDCALL;
  memory_->locked = false;
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// The device

namespace {

// The vertices of a draw, decoded, and the journal's record of it.
D3DJournalEntry& RecordDraw(D3DDeviceState& device, D3DCall call, D3DPRIMITIVETYPE type, std::uint32_t primitives,
                            std::uint32_t start, std::uint32_t count, const std::uint8_t* bytes,
                            std::uint32_t stride) {
  D3DJournalEntry& entry = Record(device, call, D3D_OK);
  D3DDrawRecord& draw = entry.draw;
  draw.type = type;
  draw.primitive_count = primitives;
  draw.start_vertex = start;
  draw.vertex_count = count;
  draw.fvf = device.fvf;
  draw.stride = stride;
  draw.bytes.assign(bytes, bytes + static_cast<std::size_t>(count) * stride);
  draw.vertices.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i)
    draw.vertices.push_back(DecodeVertex(bytes + static_cast<std::size_t>(i) * stride, device.fvf));
  draw.textures = {device.textures[0], device.textures[1]};
  draw.render_states = device.states.render;
  draw.stage_states = {device.states.stage[0], device.states.stage[1]};
  return entry;
}

void Rasterise(D3DDeviceState& device, const D3DDrawRecord& draw) {
  if (device.cooperation != Cooperation::ok) return;  // a lost device draws nothing
  D3DDrawStates& states = device.states;
  for (std::size_t stage = 0; stage < states.textures.size(); ++stage) {
    IDirect3DTexture8* texture = device.textures[stage];
    states.textures[stage] = texture != nullptr ? RC::State(texture).levels.front().get() : nullptr;
  }
  D3DRasterise(TargetMemory(device), states, draw.type, draw.fvf, draw.vertices);
}

// What every draw must have: an open scene, a vertex format that fits the stride, a known type.
HRESULT CheckDraw(const D3DDeviceState& device, D3DPRIMITIVETYPE type, std::uint32_t primitives,
                  std::uint32_t stride, std::uint32_t& count) {
  if (!device.scene_open || device.fvf == 0 || primitives == 0) return D3DERR_INVALIDCALL;
  if (!VertexCount(type, primitives, count) || stride < VertexSize(device.fvf)) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT MakeTexture(D3DDeviceState& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                    std::uint32_t usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  const Direct3DDriverSettings& settings = direct3d_driver();
  const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
  const bool dynamic = (usage & D3DUSAGE_DYNAMIC) != 0;
  if (width == 0 || height == 0 || width > settings.max_texture_width || height > settings.max_texture_height)
    return D3DERR_INVALIDCALL;
  const std::uint32_t longer = std::max(width, height), shorter = std::min(width, height);
  if (settings.max_texture_aspect_ratio != 0 && longer / shorter > settings.max_texture_aspect_ratio)
    return D3DERR_INVALIDCALL;
  if (!TextureFormat(format) || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  if (renderTarget && (pool != D3DPOOL_DEFAULT || !RenderTargetFormat(format) || dynamic))
    return D3DERR_INVALIDCALL;
  if (dynamic && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  std::uint32_t chain = 1;
  while ((longer >> chain) > 0) ++chain;
  if (levels == 0 || levels > chain) levels = levels == 0 ? chain : 0;
  if (levels == 0) return D3DERR_INVALIDCALL;
  if (FailsNow(direct3d_driver().fail_texture_creation)) return D3DERR_OUTOFVIDEOMEMORY;
  auto state = std::make_shared<D3DTextureState>();
  state->device = &device;
  state->usage = usage;
  state->pool = pool;
  state->format = format;
  const bool lockable = !renderTarget && (pool != D3DPOOL_DEFAULT || dynamic);
  for (std::uint32_t level = 0; level < levels; ++level)
    state->levels.push_back(NewSurfaceMemory(std::max(width >> level, 1u), std::max(height >> level, 1u), format,
                                             usage, pool, D3DRTYPE_TEXTURE, lockable));
  *texture = RC::Make(std::move(state));
  device.texture_objects.push_back(*texture);
  device.self->AddRef();
  return D3D_OK;
}

HRESULT MakeSurface(D3DDeviceState& device, std::shared_ptr<D3DSurfaceMemory> memory, IDirect3DSurface8** surface) {
  if (FailsNow(direct3d_driver().fail_surface_creation)) return D3DERR_OUTOFVIDEOMEMORY;
  memory->device = &device;
  *surface = RC::MakeSurface(std::move(memory));
  device.surface_objects.push_back(*surface);
  device.self->AddRef();
  return D3D_OK;
}

template <class Object>
bool DefaultPoolHeld(const std::vector<Object*>& objects) {
  return std::any_of(objects.begin(), objects.end(),
                     [](const Object* o) { return RC::Pool(o) == D3DPOOL_DEFAULT && RC::References(o) > 0; });
}

bool CopyRect(const D3DSurfaceMemory& from, const RECT& rect, D3DSurfaceMemory& to, POINT at) {
  if (!Inside(rect, from)) return false;
  const RECT placed{at.x, at.y, at.x + rect.right - rect.left, at.y + rect.bottom - rect.top};
  if (!Inside(placed, to)) return false;
  const std::uint32_t bytes = D3DBytesPerPixel(from.format);
  const std::size_t rowBytes = static_cast<std::size_t>(rect.right - rect.left) * bytes;
  std::vector<std::uint8_t> rows;  // a surface copied onto itself reads from a copy
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint8_t* in = from.Row(static_cast<std::uint32_t>(y)) + static_cast<std::ptrdiff_t>(rect.left) * bytes;
    rows.insert(rows.end(), in, in + rowBytes);
  }
  for (int y = 0; y < rect.bottom - rect.top; ++y)
    std::memcpy(to.Row(static_cast<std::uint32_t>(placed.top + y)) + static_cast<std::ptrdiff_t>(placed.left) * bytes,
                rows.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  return true;
}

}  // namespace

IDirect3DDevice8::IDirect3DDevice8(std::shared_ptr<D3DDeviceState> state) : state_(std::move(state)) {
  state_->self = this;
}

IDirect3DDevice8::~IDirect3DDevice8() {
  UnbindAll(*state_);
  for (IDirect3DSurface8* surface : state_->back_buffers) RC::DeleteBackBuffer(surface);
  state_->back_buffers.clear();
}

std::uint32_t IDirect3DDevice8::AddRef() { return ++references_; }

std::uint32_t IDirect3DDevice8::Release() {
  if (references_ == 0) return 0;
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirect3DDevice8::TestCooperativeLevel() {
  switch (state_->cooperation) {
    case Cooperation::lost: return D3DERR_DEVICELOST;
    case Cooperation::not_reset: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
  }
}

HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* parameters) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  D3DPRESENT_PARAMETERS completed = parameters != nullptr ? *parameters : D3DPRESENT_PARAMETERS{};
  const bool backBufferHeld = std::any_of(device.back_buffers.begin(), device.back_buffers.end(),
                                          [](const IDirect3DSurface8* s) { return RC::References(s) > 0; });
  if (InjectedFailure("Reset", result)) {
  } else if (device.cooperation == Cooperation::lost) {
    result = D3DERR_DEVICELOST;
  } else if (parameters == nullptr || FailsNow(direct3d_driver().fail_reset) || backBufferHeld ||
             DefaultPoolHeld(device.texture_objects) || DefaultPoolHeld(device.buffer_objects) ||
             DefaultPoolHeld(device.surface_objects) || !CompleteParameters(completed, device.focus_window)) {
    result = D3DERR_INVALIDCALL;
  }
  Record(device, D3DCall::Reset, result);
  if (result != D3D_OK) return result;
  *parameters = completed;
  device.parameters = completed;
  MakeFrameState(device);
  device.cooperation = Cooperation::ok;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps) {
  HRESULT injected;
  if (InjectedFailure("GetDeviceCaps", injected)) return injected;
  if (caps == nullptr || FailsNow(direct3d_driver().fail_caps)) return D3DERR_INVALIDCALL;
  const Direct3DDriverSettings& settings = direct3d_driver();
  *caps = D3DCAPS8{};
  caps->DeviceType = D3DDEVTYPE_HAL;
  caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;
  caps->MaxTextureWidth = settings.max_texture_width;
  caps->MaxTextureHeight = settings.max_texture_height;
  caps->MaxTextureAspectRatio = settings.max_texture_aspect_ratio;
  caps->MaxTextureBlendStages = kD3DStageCount;
  caps->MaxSimultaneousTextures = 2;
  caps->MaxPrimitiveCount = 0xFFFFF;
  caps->MaxVertexIndex = 0xFFFFF;
  caps->MaxStreams = 1;
  caps->MaxStreamStride = 255;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (mode == nullptr) return D3DERR_INVALIDCALL;
  *mode = direct3d_driver().display_mode;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::BeginScene() {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("BeginScene", result) && device.scene_open) result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.scene_open = true;
  Record(device, D3DCall::BeginScene, result);
  return result;
}

HRESULT IDirect3DDevice8::EndScene() {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("EndScene", result) && !device.scene_open) result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.scene_open = false;
  Record(device, D3DCall::EndScene, result);
  return result;
}

HRESULT IDirect3DDevice8::Present(const RECT* source, const RECT* dest, WindowHandle dest_window_override,
                                  const void* dirty_region) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (InjectedFailure("Present", result)) {
  } else if (device.cooperation != Cooperation::ok) {
    result = D3DERR_DEVICELOST;
  } else if (device.scene_open || source != nullptr || dest != nullptr || dirty_region != nullptr) {
    result = D3DERR_INVALIDCALL;
  }
  Record(device, D3DCall::Present, result);
  if (result != D3D_OK) return result;
  device.presented = PictureOf(RC::Memory(device.back_buffers.front()));
  ++device.presents;
  const WindowHandle window = dest_window_override != nullptr ? dest_window_override : device.parameters.hDeviceWindow;
  if (on_screen_thread()) {
    const D3DPicture& picture = device.presented;
    auto fill = [&picture](std::uint32_t* argb, int pitch) {
      for (int y = 0; y < picture.height; ++y)
        std::memcpy(argb + static_cast<std::ptrdiff_t>(y) * (pitch / 4),
                    picture.argb.data() + static_cast<std::size_t>(y) * picture.width,
                    static_cast<std::size_t>(picture.width) * 4);
    };
    const bool shown = show_in_window(window, picture.width, picture.height, fill);
    if (shown) ++device.uploads;
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR color,
                                float, std::uint32_t) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("Clear", result) &&
      ((count > 0 && rects == nullptr) || (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0))
    result = D3DERR_INVALIDCALL;  // this device has no depth-stencil buffer
  D3DJournalEntry& entry = Record(device, D3DCall::Clear, result);
  entry.state = flags;
  entry.value = color;
  if (result != D3D_OK || device.cooperation != Cooperation::ok || (flags & D3DCLEAR_TARGET) == 0) return result;
  D3DSurfaceMemory& target = TargetMemory(device);
  const D3DVIEWPORT8& v = device.states.viewport;
  const int left = static_cast<int>(v.X), top = static_cast<int>(v.Y);
  const int right = std::min(static_cast<int>(v.X + v.Width), static_cast<int>(target.width));
  const int bottom = std::min(static_cast<int>(v.Y + v.Height), static_cast<int>(target.height));
  if (count == 0) {
    FillRect(target, left, top, right, bottom, color);
    return result;
  }
  for (std::uint32_t i = 0; i < count; ++i)
    FillRect(target, std::max(left, rects[i].x1), std::max(top, rects[i].y1), std::min(right, rects[i].x2),
             std::min(bottom, rects[i].y2), color);
  return result;
}

HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("SetRenderState", result) && state >= kD3DRenderStateCount) result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.states.render[state] = value;
  D3DJournalEntry& entry = Record(device, D3DCall::SetRenderState, result);
  entry.state = state;
  entry.value = value;
  return result;
}

HRESULT IDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) {
  if (value == nullptr || state >= kD3DRenderStateCount) return D3DERR_INVALIDCALL;
  *value = state_->states.render[state];
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               std::uint32_t value) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("SetTextureStageState", result) && (stage >= kD3DStageCount || type >= kD3DStageStateCount))
    result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.states.stage[stage][type] = value;
  D3DJournalEntry& entry = Record(device, D3DCall::SetTextureStageState, result);
  entry.stage = stage;
  entry.state = type;
  entry.value = value;
  return result;
}

HRESULT IDirect3DDevice8::GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               std::uint32_t* value) {
  if (value == nullptr || stage >= kD3DStageCount || type >= kD3DStageStateCount) return D3DERR_INVALIDCALL;
  *value = state_->states.stage[stage][type];
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTexture(std::uint32_t stage, IDirect3DTexture8* texture) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("SetTexture", result) &&
      (stage >= kD3DStageCount || (texture != nullptr && RC::State(texture).device != &device)))
    result = D3DERR_INVALIDCALL;
  D3DJournalEntry& entry = Record(device, D3DCall::SetTexture, result);
  entry.stage = stage;
  entry.texture = texture;
  if (result != D3D_OK) return result;
  RC::Hold(texture);
  RC::Unhold(device.textures[stage]);
  device.textures[stage] = texture;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTexture(std::uint32_t stage, IDirect3DTexture8** texture) {
  if (texture == nullptr || stage >= kD3DStageCount) return D3DERR_INVALIDCALL;
  *texture = state_->textures[stage];
  if (*texture != nullptr) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("SetTransform", result) && matrix == nullptr) result = D3DERR_INVALIDCALL;
  D3DJournalEntry& entry = Record(device, D3DCall::SetTransform, result);
  entry.state = state;
  if (result != D3D_OK) return result;
  entry.matrix = *matrix;
  device.transforms[state] = *matrix;
  D3DDrawStates& s = device.states;
  if (state == D3DTS_WORLD) s.world = *matrix;
  if (state == D3DTS_VIEW) s.view = *matrix;
  if (state == D3DTS_PROJECTION) s.projection = *matrix;
  if (state == D3DTS_TEXTURE0) s.texture_transforms[0] = *matrix;
  if (state == D3DTS_TEXTURE1) s.texture_transforms[1] = *matrix;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  const auto found = state_->transforms.find(state);
  *matrix = found != state_->transforms.end() ? found->second : D3DMATRIX{};
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("SetViewport", result)) {
    const D3DSurfaceMemory& target = TargetMemory(device);
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0 ||
        std::uint64_t{viewport->X} + viewport->Width > target.width ||
        std::uint64_t{viewport->Y} + viewport->Height > target.height)
      result = D3DERR_INVALIDCALL;
  }
  D3DJournalEntry& entry = Record(device, D3DCall::SetViewport, result);
  if (result != D3D_OK) return result;
  entry.viewport = *viewport;
  device.states.viewport = *viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetViewport(D3DVIEWPORT8* viewport) {
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  *viewport = state_->states.viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetVertexShader(std::uint32_t fvf) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
  if (!InjectedFailure("SetVertexShader", result) && (position == 0 || (position & 1) != 0))
    result = D3DERR_INVALIDCALL;
  if (result == D3D_OK) device.fvf = fvf;
  Record(device, D3DCall::SetVertexShader, result).value = fvf;
  return result;
}

HRESULT IDirect3DDevice8::GetVertexShader(std::uint32_t* fvf) {
  if (fvf == nullptr) return D3DERR_INVALIDCALL;
  *fvf = state_->fvf;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8* buffer,
                                          std::uint32_t stride) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("SetStreamSource", result) &&
      (stream != 0 || (buffer != nullptr && RC::Memory(buffer).device != &device)))
    result = D3DERR_INVALIDCALL;
  D3DJournalEntry& entry = Record(device, D3DCall::SetStreamSource, result);
  entry.stage = stream;
  entry.buffer = buffer;
  entry.value = stride;
  if (result != D3D_OK) return result;
  RC::Hold(buffer);
  RC::Unhold(device.stream);
  device.stream = buffer;
  device.stream_stride = stride;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8** buffer,
                                          std::uint32_t* stride) {
  if (buffer == nullptr || stride == nullptr || stream != 0) return D3DERR_INVALIDCALL;
  *buffer = state_->stream;
  *stride = state_->stream_stride;
  if (*buffer != nullptr) (*buffer)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t start_vertex,
                                        std::uint32_t primitive_count) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  std::uint32_t count = 0;
  if (!InjectedFailure("DrawPrimitive", result)) {
    result = CheckDraw(device, type, primitive_count, device.stream_stride, count);
    if (result == D3D_OK && (device.stream == nullptr || RC::Memory(device.stream).locked ||
                             (std::uint64_t{start_vertex} + count) * device.stream_stride >
                                 RC::Memory(device.stream).bytes.size()))
      result = D3DERR_INVALIDCALL;
  }
  if (result != D3D_OK) {
    D3DJournalEntry& entry = Record(device, D3DCall::DrawPrimitive, result);
    entry.draw.type = type;
    entry.draw.primitive_count = primitive_count;
    entry.draw.start_vertex = start_vertex;
    return result;
  }
  const std::uint8_t* bytes =
      RC::Memory(device.stream).bytes.data() + static_cast<std::size_t>(start_vertex) * device.stream_stride;
  const D3DJournalEntry& entry = RecordDraw(device, D3DCall::DrawPrimitive, type, primitive_count, start_vertex,
                                            count, bytes, device.stream_stride);
  Rasterise(device, entry.draw);
  return D3D_OK;
}

HRESULT IDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitive_count,
                                          const void* vertices, std::uint32_t stride) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  std::uint32_t count = 0;
  if (!InjectedFailure("DrawPrimitiveUP", result)) {
    result = CheckDraw(device, type, primitive_count, stride, count);
    if (result == D3D_OK && vertices == nullptr) result = D3DERR_INVALIDCALL;
  }
  if (result != D3D_OK) {
    D3DJournalEntry& entry = Record(device, D3DCall::DrawPrimitiveUP, result);
    entry.draw.type = type;
    entry.draw.primitive_count = primitive_count;
    return result;
  }
  const D3DJournalEntry& entry = RecordDraw(device, D3DCall::DrawPrimitiveUP, type, primitive_count, 0, count,
                                            static_cast<const std::uint8_t*>(vertices), stride);
  Rasterise(device, entry.draw);
  // The user-memory draw leaves stream 0 unbound, as the runtime does.
  RC::Unhold(device.stream);
  device.stream = nullptr;
  device.stream_stride = 0;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                        std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture8** texture) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  HRESULT injected;
  if (InjectedFailure("CreateTexture", injected)) return injected;
  return MakeTexture(*state_, width, height, levels, usage, format, pool, texture);
}

HRESULT IDirect3DDevice8::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                             D3DPOOL pool, IDirect3DVertexBuffer8** buffer) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  HRESULT injected;
  if (InjectedFailure("CreateVertexBuffer", injected)) return injected;
  if (length == 0 || (fvf != 0 && length < VertexSize(fvf)) || pool > D3DPOOL_SYSTEMMEM ||
      ((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED))
    return D3DERR_INVALIDCALL;
  if (FailsNow(direct3d_driver().fail_vertex_buffer_creation)) return D3DERR_OUTOFVIDEOMEMORY;
  auto memory = std::make_shared<D3DBufferMemory>();
  memory->device = state_.get();
  memory->usage = usage;
  memory->fvf = fvf;
  memory->pool = pool;
  memory->bytes.assign(length, 0);
  *buffer = RC::Make(std::move(memory));
  state_->buffer_objects.push_back(*buffer);
  AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                             std::uint32_t multi_sample, std::int32_t lockable,
                                             IDirect3DSurface8** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  HRESULT injected;
  if (InjectedFailure("CreateRenderTarget", injected)) return injected;
  if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
      !RenderTargetFormat(format) || multi_sample != D3DMULTISAMPLE_NONE)
    return D3DERR_INVALIDCALL;
  return MakeSurface(*state_,
                     NewSurfaceMemory(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                      D3DRTYPE_SURFACE, lockable != 0),
                     surface);
}

HRESULT IDirect3DDevice8::CreateImageSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                             IDirect3DSurface8** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  HRESULT injected;
  if (InjectedFailure("CreateImageSurface", injected)) return injected;
  if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide || !TextureFormat(format))
    return D3DERR_INVALIDCALL;
  return MakeSurface(*state_, NewSurfaceMemory(width, height, format, 0, D3DPOOL_SYSTEMMEM, D3DRTYPE_SURFACE, true),
                     surface);
}

HRESULT IDirect3DDevice8::GetBackBuffer(std::uint32_t index, std::uint32_t type, IDirect3DSurface8** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (index >= state_->back_buffers.size() || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  *surface = state_->back_buffers[index];
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = state_->render_target;
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDepthStencilSurface(IDirect3DSurface8** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  return D3DERR_NOTFOUND;
}

HRESULT IDirect3DDevice8::SetRenderTarget(IDirect3DSurface8* render_target, IDirect3DSurface8* depth_stencil) {
  D3DDeviceState& device = *state_;
  HRESULT result = D3D_OK;
  if (!InjectedFailure("SetRenderTarget", result) && render_target != nullptr) {
    const D3DSurfaceMemory& memory = RC::Memory(render_target);
    if ((memory.usage & D3DUSAGE_RENDERTARGET) == 0 || !RenderTargetFormat(memory.format) ||
        depth_stencil != nullptr)
      result = D3DERR_INVALIDCALL;
  } else if (result == D3D_OK && depth_stencil != nullptr) {
    result = D3DERR_INVALIDCALL;
  }
  D3DJournalEntry& entry = Record(device, D3DCall::SetRenderTarget, result);
  entry.surface = render_target;
  if (result != D3D_OK || render_target == nullptr) return result;  // null keeps the current target
  SetRenderTargetHeld(device, render_target);
  device.states.viewport = WholeViewport(TargetMemory(device));
  return D3D_OK;
}

HRESULT IDirect3DDevice8::CopyRects(IDirect3DSurface8* source, const RECT* rects, std::uint32_t count,
                                    IDirect3DSurface8* destination, const POINT* points) {
  HRESULT injected;
  if (InjectedFailure("CopyRects", injected)) return injected;
  if (source == nullptr || destination == nullptr || (count > 0 && rects == nullptr)) return D3DERR_INVALIDCALL;
  const D3DSurfaceMemory& from = RC::Memory(source);
  D3DSurfaceMemory& to = RC::Memory(destination);
  if (from.format != to.format || from.locked || to.locked) return D3DERR_INVALIDCALL;
  const RECT whole{0, 0, static_cast<int>(from.width), static_cast<int>(from.height)};
  const std::uint32_t n = count == 0 ? 1 : count;
  for (std::uint32_t i = 0; i < n; ++i) {
    const RECT rect = count == 0 ? whole : rects[i];
    const POINT at = points != nullptr ? points[i] : POINT{rect.left, rect.top};
    if (!CopyRect(from, rect, to, at)) return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// The Direct3D object

IDirect3D8::IDirect3D8(std::shared_ptr<Direct3DObject> state) : state_(std::move(state)) {}
IDirect3D8::~IDirect3D8() = default;

std::uint32_t IDirect3D8::AddRef() { return ++references_; }

std::uint32_t IDirect3D8::Release() {
  if (references_ == 0) return 0;
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

std::uint32_t IDirect3D8::GetAdapterCount() { return 1; }

HRESULT IDirect3D8::GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) {
  HRESULT injected;
  if (InjectedFailure("GetAdapterDisplayMode", injected)) return injected;
  if (adapter != D3DADAPTER_DEFAULT || mode == nullptr) return D3DERR_INVALIDCALL;
  if (FailsNow(direct3d_driver().fail_display_mode)) return D3DERR_NOTAVAILABLE;
  *mode = direct3d_driver().display_mode;
  return D3D_OK;
}

HRESULT IDirect3D8::GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || caps == nullptr) return D3DERR_INVALIDCALL;
  *caps = D3DCAPS8{};
  caps->DeviceType = D3DDEVTYPE_HAL;
  caps->MaxTextureWidth = direct3d_driver().max_texture_width;
  caps->MaxTextureHeight = direct3d_driver().max_texture_height;
  caps->MaxTextureAspectRatio = direct3d_driver().max_texture_aspect_ratio;
  return D3D_OK;
}

HRESULT IDirect3D8::CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, WindowHandle focus_window,
                                 std::uint32_t behaviour, D3DPRESENT_PARAMETERS* parameters,
                                 IDirect3DDevice8** device) {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  *device = nullptr;
  HRESULT injected;
  if (InjectedFailure("CreateDevice", injected)) return injected;
  const std::uint32_t processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                                D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
  if (adapter != D3DADAPTER_DEFAULT || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) ||
      parameters == nullptr || focus_window == nullptr ||
      (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
       processing != D3DCREATE_MIXED_VERTEXPROCESSING))
    return D3DERR_INVALIDCALL;
  D3DPRESENT_PARAMETERS completed = *parameters;
  if (!CompleteParameters(completed, focus_window)) return D3DERR_INVALIDCALL;
  if (FailsNow(direct3d_driver().fail_device_creation)) return D3DERR_NOTAVAILABLE;
  *parameters = completed;
  auto state = std::make_shared<D3DDeviceState>();
  state->focus_window = focus_window;
  state->parameters = completed;
  *device = new IDirect3DDevice8(state);
  MakeFrameState(*state);
  return D3D_OK;
}

IDirect3D8* Direct3DCreate8(std::uint32_t sdk_version) {
  const Direct3DDriverSettings& settings = direct3d_driver();
  if (settings.throw_on_create) throw std::runtime_error("Direct3DCreate8");
  if (settings.refuse_create || sdk_version != D3D_SDK_VERSION) return nullptr;
  return new IDirect3D8(std::make_shared<Direct3DObject>());
}

// ---------------------------------------------------------------------------
// What tests see

Direct3DDriverSettings& direct3d_driver() {
  static Direct3DDriverSettings settings;
  return settings;
}

void lose_device(IDirect3DDevice8* device) { RC::State(device).cooperation = Cooperation::lost; }

void let_device_reset(IDirect3DDevice8* device) { RC::State(device).cooperation = Cooperation::not_reset; }

const std::vector<D3DJournalEntry>& device_journal(IDirect3DDevice8* device) { return RC::State(device).journal; }

void clear_device_journal(IDirect3DDevice8* device) { RC::State(device).journal.clear(); }

D3DPicture surface_picture(IDirect3DSurface8* surface) { return PictureOf(RC::Memory(surface)); }

D3DPicture texture_picture(IDirect3DTexture8* texture, std::uint32_t level) {
  const D3DTextureState& state = RC::State(texture);
  return level < state.levels.size() ? PictureOf(*state.levels[level]) : D3DPicture{};
}

D3DPicture back_buffer_picture(IDirect3DDevice8* device) {
  return PictureOf(RC::Memory(RC::State(device).back_buffers.front()));
}

D3DPicture presented_picture(IDirect3DDevice8* device) { return RC::State(device).presented; }

int device_presents(IDirect3DDevice8* device) { return RC::State(device).presents; }

int device_uploads(IDirect3DDevice8* device) { return RC::State(device).uploads; }

Direct3DLiveCounts live_direct3d_counts() {
  const LiveCounts& counts = live();
  return Direct3DLiveCounts{counts.objects, counts.devices, counts.textures, counts.surfaces, counts.vertex_buffers};
}

}  // namespace platform
