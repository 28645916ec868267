/*
 * Implements the reference counts, descriptions and locks of surfaces, textures and vertex
 * buffers, whose bytes live in shared memory records. A texture makes one surface per level over
 * the same memory that its own LockRect uses, so both routes share one lock flag, one stamp and
 * one record of writes. Locking a surface first has held-back draws that use it rasterised, then
 * renews its stamp and notes the rectangle. The scene code later asks D3DWrittenBetween which
 * rectangles changed between two stamps, to redraw just the pixels that read them.
 */
#include <algorithm>

#include "platform/direct3d.hpp"
#include "platform/direct3d_state.hpp"

namespace platform {

namespace {

using RC = D3DReferenceCount;

constexpr std::uint8_t kDiscardedByte = 0xCD;  // what discarded vertex memory holds

// A lock of the area, which renews the surface's stamp, taken into the record of its writes.
void NoteWrite(D3DSurfaceMemory& memory, const RECT& area) {
  // The record is a chain: `from` is the stamp before its oldest lock, and each entry holds the
  // stamp its lock gave. Locking at stamp 5 and getting 9, then 12, leaves from = 5 with entries 9
  // and 12.
  D3DSurfaceWrites& writes = memory.writes;
  const std::uint64_t before = memory.stamp;
  memory.stamp = D3DNewStamp();
  // A newest entry that differs from the present stamp means something other than a lock, such as
  // a draw, renewed it. The rectangles no longer tell all that changed, so the chain starts again
  // here.
  if (writes.locks.empty() || writes.locks.back().first != before) {
    writes.locks.clear();
    writes.from = before;
  }
  // Dropping the oldest entry moves `from` up to that entry's stamp, so questions reaching back
  // before it are refused rather than answered with a rectangle missing.
  if (writes.locks.size() == D3DSurfaceWrites::kMostLocks) {
    writes.from = writes.locks.front().first;
    writes.locks.erase(writes.locks.begin());
  }
  writes.locks.emplace_back(memory.stamp, area);
}

// A lock of the memory, which draws name as `named` (a texture's level by its level 0).
HRESULT LockSurfaceMemory(D3DSurfaceMemory& memory, const D3DSurfaceMemory& named, D3DLOCKED_RECT* locked,
                          const RECT* rect) {
  // One lock at a time: a second is refused until the unlock, and nothing is changed by a refused
  // call.
  if (locked == nullptr || !memory.lockable || memory.locked) return D3DERR_INVALIDCALL;
  const RECT whole{0, 0, static_cast<int>(memory.width), static_cast<int>(memory.height)};
  const RECT area = rect != nullptr ? *rect : whole;
  if (!D3DInside(area, memory)) return D3DERR_INVALIDCALL;
  // Must come before the new stamp and before the program gets the pointer: held-back draws have
  // to read the old texels. If the surface is their target, rasterising them renews its stamp too,
  // and NoteWrite must start from that later stamp.
  D3DSurfaceTouched(named);
  NoteWrite(memory, area);  // the program may write what it locked
  memory.locked = true;
  locked->Pitch = memory.pitch;
  // Points at the rectangle's first pixel, while Pitch stays that of the whole surface. With left
  // 10, top 4 and 4 bytes a pixel, this is row 4 plus 40 bytes.
  locked->pBits = memory.Row(static_cast<std::uint32_t>(area.top)) +
                  static_cast<std::ptrdiff_t>(area.left) * D3DBytesPerPixel(memory.format);
  return D3D_OK;
}

// The stamp was renewed when the lock was taken, so unlocking just clears the flag.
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

bool D3DWrittenBetween(const D3DSurfaceMemory& surface, std::uint64_t since, std::uint64_t now,
                       std::vector<RECT>& written) {
  const D3DSurfaceWrites& writes = surface.writes;
  // Answers only when the chain ends at `now` and reaches back to `since`. With from = 5 and
  // entries 9 and 12, since 9 gives the second rectangle, since 5 gives both, and since 4 gives
  // false, on which the caller must take the whole surface as changed.
  if (surface.stamp != now || writes.locks.empty() || writes.locks.back().first != now || since < writes.from)
    return false;
  written.clear();
  for (const auto& [after, rect] : writes.locks)
    if (after > since) written.push_back(rect);
  return true;
}

// ---------------------------------------------------------------------------
// Surfaces

IDirect3DSurface8::IDirect3DSurface8(std::shared_ptr<D3DSurfaceMemory> memory, IDirect3DTexture8* texture,
                                     IDirect3DDevice8* device)
    : memory_(std::move(memory)), texture_(texture), device_(device) {
  // A texture's levels are left out of the surface count; the destructor makes the same test, so
  // the count balances.
  if (texture_ == nullptr) ++D3DLiveCounts().surfaces;
}

IDirect3DSurface8::~IDirect3DSurface8() {
  if (texture_ == nullptr) --D3DLiveCounts().surfaces;
}

std::uint32_t IDirect3DSurface8::AddRef() {
  D3DGuard guard(D3DLock());
  if (texture_ == nullptr && device_ == nullptr) return RC::AddProgramReference(this);
  // The reference is counted here and passed on to the owner, which keeps a texture alive while
  // one of its levels is held. The owner's AddRef takes the guard again, so the lock must admit
  // the same thread twice.
  ++references_;
  if (texture_ != nullptr)
    texture_->AddRef();
  else
    device_->AddRef();
  return references_;
}

// A level counts with its texture and a back buffer with its device.
std::uint32_t IDirect3DSurface8::Release() {
  D3DGuard guard(D3DLock());
  if (texture_ == nullptr && device_ == nullptr) return RC::ReleaseProgramReference(this);
  // A surplus Release stops here, so it can't take away a reference that the owner's other holders
  // rely on.
  if (references_ == 0) return 0;
  // Counted down before the owner's Release, since that may destroy the texture and this surface
  // with it; no member may be touched afterwards.
  --references_;
  return texture_ != nullptr ? texture_->Release() : device_->Release();
}

HRESULT IDirect3DSurface8::GetDesc(D3DSURFACE_DESC* desc) {
  D3DGuard guard(D3DLock());
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  FillDesc(*memory_, *desc);
  return D3D_OK;
}

HRESULT IDirect3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t) {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  // An injected failure returns before the memory is reached, so its flag, stamp and record stay
  // as they were.
  if (D3DInjectedFailure("LockRect", injected)) return injected;
  return LockSurfaceMemory(*memory_, texture_ != nullptr ? *RC::State(texture_).levels[0] : *memory_, locked, rect);
}

HRESULT IDirect3DSurface8::UnlockRect() {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  if (D3DInjectedFailure("UnlockRect", injected)) return injected;
  return UnlockSurfaceMemory(*memory_);
}

// ---------------------------------------------------------------------------
// Textures

IDirect3DTexture8::IDirect3DTexture8(std::shared_ptr<D3DTextureState> state) : state_(std::move(state)) {
  ++D3DLiveCounts().textures;
  for (const std::shared_ptr<D3DSurfaceMemory>& level : state_->levels)
    levels_.push_back(new IDirect3DSurface8(level, this, nullptr));
  // Levels start unheld: the texture owns them, and GetSurfaceLevel adds the first reference.
  for (IDirect3DSurface8* level : levels_) level->references_ = 0;
}

IDirect3DTexture8::~IDirect3DTexture8() {
  // Deleted directly, because Release would pass the count back to the texture being destroyed.
  for (IDirect3DSurface8* level : levels_) delete level;
  --D3DLiveCounts().textures;
}

// A texture the device held alone is the program's again, and counts with its device again.
std::uint32_t IDirect3DTexture8::AddRef() {
  D3DGuard guard(D3DLock());
  return RC::AddProgramReference(this);
}

std::uint32_t IDirect3DTexture8::Release() {
  D3DGuard guard(D3DLock());
  return RC::ReleaseProgramReference(this);
}

std::uint32_t IDirect3DTexture8::GetLevelCount() {
  D3DGuard guard(D3DLock());
  return static_cast<std::uint32_t>(levels_.size());
}

HRESULT IDirect3DTexture8::GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) {
  D3DGuard guard(D3DLock());
  // levels_ was built one for one from state_->levels, so this check covers the index into either.
  if (level >= levels_.size() || desc == nullptr) return D3DERR_INVALIDCALL;
  FillDesc(*state_->levels[level], *desc);
  return D3D_OK;
}

HRESULT IDirect3DTexture8::GetSurfaceLevel(std::uint32_t level, IDirect3DSurface8** surface) {
  D3DGuard guard(D3DLock());
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  HRESULT injected;
  if (D3DInjectedFailure("GetSurfaceLevel", injected)) return injected;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  // This also adds a reference to the texture, which the caller gives back by releasing the
  // surface.
  levels_[level]->AddRef();
  *surface = levels_[level];
  return D3D_OK;
}

HRESULT IDirect3DTexture8::LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t) {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  if (D3DInjectedFailure("LockRect", injected)) return injected;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return LockSurfaceMemory(*state_->levels[level], *state_->levels[0], locked, rect);
}

HRESULT IDirect3DTexture8::UnlockRect(std::uint32_t level) {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  if (D3DInjectedFailure("UnlockRect", injected)) return injected;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return UnlockSurfaceMemory(*state_->levels[level]);
}

// ---------------------------------------------------------------------------
// Vertex buffers

IDirect3DVertexBuffer8::IDirect3DVertexBuffer8(std::shared_ptr<D3DBufferMemory> memory) : memory_(std::move(memory)) {
  ++D3DLiveCounts().vertex_buffers;
}

IDirect3DVertexBuffer8::~IDirect3DVertexBuffer8() { --D3DLiveCounts().vertex_buffers; }

std::uint32_t IDirect3DVertexBuffer8::AddRef() {
  D3DGuard guard(D3DLock());
  return RC::AddProgramReference(this);
}

std::uint32_t IDirect3DVertexBuffer8::Release() {
  D3DGuard guard(D3DLock());
  return RC::ReleaseProgramReference(this);
}

HRESULT IDirect3DVertexBuffer8::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  D3DGuard guard(D3DLock());
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = memory_->usage;
  desc->Pool = memory_->pool;
  desc->Size = static_cast<std::uint32_t>(memory_->bytes.size());
  desc->FVF = memory_->fvf;
  return D3D_OK;
}

HRESULT IDirect3DVertexBuffer8::Lock(std::uint32_t offset_to_lock, std::uint32_t size_to_lock, std::uint8_t** data,
                                     std::uint32_t flags) {
  D3DGuard guard(D3DLock());
  if (data == nullptr) return D3DERR_INVALIDCALL;
  *data = nullptr;
  HRESULT injected;
  if (D3DInjectedFailure("Lock", injected)) return injected;
  D3DBufferMemory& memory = *memory_;
  // Kept in 64 bits so that offset plus size can't wrap: offset 16 with size 4294967288 would come
  // to 8 in 32 bits and pass the check below.
  const std::uint64_t length = memory.bytes.size();
  // Size 0 means the rest of the buffer: 400 bytes from offset 600 of 1000. An offset past the end
  // gives 0 here and is refused by the next check.
  const std::uint64_t size =
      size_to_lock == 0 ? length - std::min<std::uint64_t>(offset_to_lock, length) : size_to_lock;
  if (memory.locked || offset_to_lock > length || offset_to_lock + size > length) return D3DERR_INVALIDCALL;
  // A discard swaps two blocks instead of copying, and the previous vertices stay in `renamed`.
  // The fill happens just when the sizes differ, so later discards hand back the older block with
  // its old bytes. Without the dynamic usage the flag is ignored and the contents stay.
  if ((flags & D3DLOCK_DISCARD) != 0 && (memory.usage & D3DUSAGE_DYNAMIC) != 0) {
    if (memory.renamed.size() != memory.bytes.size()) memory.renamed.assign(memory.bytes.size(), kDiscardedByte);
    memory.bytes.swap(memory.renamed);
  }
  // Held-back draws needn't be rasterised first, as for a surface: each carries its own copy of
  // its vertex bytes.
  memory.locked = true;
  *data = memory.bytes.data() + offset_to_lock;
  return D3D_OK;
}

HRESULT IDirect3DVertexBuffer8::Unlock() {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  if (D3DInjectedFailure("Unlock", injected)) return injected;
  if (!memory_->locked) return D3DERR_INVALIDCALL;
  memory_->locked = false;
  return D3D_OK;
}

}  // namespace platform
