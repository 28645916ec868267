#pragma once

// What lies behind the Direct3D stand-in's objects: their memory, the
// device's state and the counting of references, shared by the Direct3D
// object (direct3d.cpp), the resources (direct3d_resources.cpp), the device
// (direct3d_device.cpp) and its software drawing (direct3d_raster.cpp).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/direct3d.hpp"

namespace platform {

// Bytes per pixel of a surface format; 0 for the formats the stand-in does not hold.
std::uint32_t D3DBytesPerPixel(D3DFORMAT format);
// A pixel of the format as 0xAARRGGBB (channels widened by repeating their
// high bits; no alpha reads as opaque), and back (channels cut to their high bits).
std::uint32_t D3DReadPixel(const std::uint8_t* at, D3DFORMAT format);
void D3DWritePixel(std::uint8_t* at, D3DFORMAT format, std::uint32_t argb);

// A surface's pixels, zero as a new surface's are. They come from calloc,
// which takes a large block as fresh pages the system has already zeroed, so a
// texture its first upload fills is written once, not zeroed and then written.
class D3DSurfaceBytes {
 public:
  D3DSurfaceBytes() = default;
  explicit D3DSurfaceBytes(std::size_t size);
  D3DSurfaceBytes(const D3DSurfaceBytes& other);
  D3DSurfaceBytes& operator=(const D3DSurfaceBytes& other);
  D3DSurfaceBytes(D3DSurfaceBytes&& other) noexcept = default;
  D3DSurfaceBytes& operator=(D3DSurfaceBytes&& other) noexcept = default;

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::uint8_t* begin() { return data(); }
  std::uint8_t* end() { return data() + size_; }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size_; }
  bool operator==(const D3DSurfaceBytes& other) const {
    return size_ == other.size_ && (size_ == 0 || std::memcmp(data(), other.data(), size_) == 0);
  }

 private:
  struct Free {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<std::uint8_t[], Free> bytes_;
  std::size_t size_ = 0;
};

// A stamp that no surface's pixels had before, taken whenever a surface is
// made or may have been written: the same memory with the same stamp holds
// the same pixels.
std::uint64_t D3DNewStamp();

// What must come before anything writes, reads or frees a surface: the draws
// a repeating scene held back are rasterised (direct3d_scenes.cpp).
void D3DSurfacesTouched();
// What must come before a lock of one surface (a level of a texture given as
// its level 0, by which draws name the textures they read): the held-back
// draws that draw into it or read it are rasterised, all of them in order.
void D3DSurfaceTouched(const D3DSurfaceMemory& surface);
void D3DSceneForget(const D3DDeviceState& device);
// Counts a resource freed: a scene whose draws read textures freed since it began reads no more of them.
void D3DResourceFreed();

// What the program's locks of a surface wrote since a stamp the surface had: each lock's rectangle (the
// whole surface for a lock without one) and the stamp it left. A lock that finds another stamp than the
// last one noted (the surface was drawn into, cleared or copied to since) starts the record again; past
// a few locks the oldest is let go.
struct D3DSurfaceWrites {
  static constexpr std::size_t kMostLocks = 8;
  std::uint64_t from = 0;  // the stamp before the oldest lock kept
  std::vector<std::pair<std::uint64_t, RECT>> locks;  // the stamp after each lock and what it could write
};

struct D3DInkRuns;

struct D3DSurfaceMemory {
  D3DDeviceState* device = nullptr;  // the device that made a standalone surface
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  std::uint32_t usage = 0;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  D3DRESOURCETYPE type = D3DRTYPE_SURFACE;  // D3DRTYPE_TEXTURE for a texture's level
  bool lockable = false;
  bool locked = false;
  std::int32_t pitch = 0;
  D3DSurfaceBytes bytes;
  std::uint64_t stamp = D3DNewStamp();
  D3DSurfaceWrites writes;
  // Where a texture's texels are not clear, read once its pixels have stood a few draws (direct3d_ink.cpp).
  mutable std::shared_ptr<D3DInkRuns> ink;

  std::uint8_t* Row(std::uint32_t y) { return bytes.data() + static_cast<std::ptrdiff_t>(y) * pitch; }
  const std::uint8_t* Row(std::uint32_t y) const { return bytes.data() + static_cast<std::ptrdiff_t>(y) * pitch; }
  std::uint32_t Texel(std::uint32_t x, std::uint32_t y) const {
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {  // the common cases, read in place
      std::uint32_t word;
      std::memcpy(&word, Row(y) + static_cast<std::ptrdiff_t>(x) * 4, 4);
      return format == D3DFMT_A8R8G8B8 ? word : word | 0xFF000000u;
    }
    return D3DReadPixel(Row(y) + static_cast<std::ptrdiff_t>(x) * D3DBytesPerPixel(format), format);
  }
};

struct D3DTextureState {
  D3DDeviceState* device = nullptr;
  std::uint32_t usage = 0;
  D3DPOOL pool = D3DPOOL_MANAGED;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  std::vector<std::shared_ptr<D3DSurfaceMemory>> levels;
};

struct D3DBufferMemory {
  D3DDeviceState* device = nullptr;
  std::uint32_t usage = 0;
  std::uint32_t fvf = 0;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  bool locked = false;
  std::vector<std::uint8_t> bytes;
  // A dynamic buffer's other memory: a discarding lock swaps the two, as a
  // driver renames a buffer the card may still be reading, so the program
  // never finds what it wrote before the discard.
  std::vector<std::uint8_t> renamed;
};

// The states that decide how a primitive is drawn.
struct D3DDrawStates {
  std::array<std::uint32_t, kD3DRenderStateCount> render{};
  std::array<std::array<std::uint32_t, kD3DStageStateCount>, kD3DStageCount> stage{};
  std::array<const D3DSurfaceMemory*, 2> textures{};  // level 0 of the textures of stages 0 and 1
  D3DMATRIX world, view, projection;
  std::array<D3DMATRIX, 2> texture_transforms;
  D3DVIEWPORT8 viewport;
};

// The one lock of the stand-in: every call takes it, so that a resource let
// go on another thread (an image freed by the loading thread) cannot tear the
// device's lists under a draw.
std::recursive_mutex& D3DLock();
using D3DGuard = std::lock_guard<std::recursive_mutex>;

// Objects alive, counted by their constructors and destructors.
Direct3DLiveCounts& D3DLiveCounts();
// The n-th call from now fails: counts down and says whether this one does.
bool D3DFailsNow(int& countdown);
// The one-shot injected failure of a method by name.
bool D3DInjectedFailure(const char* method, HRESULT& result);

std::shared_ptr<D3DSurfaceMemory> D3DNewSurfaceMemory(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                                      std::uint32_t usage, D3DPOOL pool, D3DRESOURCETYPE type,
                                                      bool lockable);
// A rectangle that is not empty and lies inside the surface.
bool D3DInside(const RECT& rect, const D3DSurfaceMemory& surface);
// Where the program's locks may have written a surface between its stamps `since` and `now`, each lock's
// rectangle in turn; false when something else may have written it then, or the record no longer reaches
// back to `since`.
bool D3DWrittenBetween(const D3DSurfaceMemory& surface, std::uint64_t since, std::uint64_t now,
                       std::vector<RECT>& written);
D3DPicture D3DPictureOf(const D3DSurfaceMemory& memory);
// The same into a picture whose memory is used again (a frame presented each
// frame), when one is given; and, when `copy` is given, into its rows
// `copyPitch` bytes apart in the same pass. Only the pixels inside `inside`
// when it is given (a rectangle inside the surface): `copy` then holds the
// rectangle's first pixel, and a picture given keeps its other pixels.
void D3DReadPicture(const D3DSurfaceMemory& memory, D3DPicture* picture, std::uint32_t* copy = nullptr,
                    int copyPitch = 0, const RECT* inside = nullptr);

enum class Cooperation { ok, lost, not_reset };

// A draw of a scene as it was rasterised, or is yet to be: what tells
// whether another scene draws the same, and what draws it later.
struct D3DSceneDraw {
  D3DSurfaceMemory* target = nullptr;
  D3DDrawStates states;
  std::array<std::uint64_t, 2> texture_stamps{};  // of the textures of stages 0 and 1
  D3DPRIMITIVETYPE type = 0;
  std::uint32_t fvf = 0;
  std::uint32_t stride = 0;
  std::uint32_t count = 0;
  std::vector<std::uint8_t> bytes;
  RECT bounds{};  // the pixels of the target it may write
};

// The scenes a device draws, as far as a scene that repeats the one before,
// or differs from it in a few draws, onto the picture that one left is
// concerned (direct3d_scenes.cpp): once the picture is known to be one that
// the last scene leaves as it finds it, the same scene again is not
// rasterised, and a scene that differs is rasterised only where it differs.
struct D3DSceneRepeats {
  enum class Phase { changing, repeated, steady };
  std::vector<D3DSceneDraw> last, current;  // slots used again; the counts say how many hold draws
  std::size_t last_count = 0, current_count = 0;
  std::size_t skipped = 0;  // draws of this scene held back
  std::uint64_t freed_before = 0;  // resources freed before this scene began
  bool one_target = true;   // this scene has drawn into one target only, which none of its draws reads
  Phase phase = Phase::changing;
  std::uint64_t picture_hash = 0;         // of the target after the last repeated scene
  const D3DSurfaceMemory* end_target = nullptr;
  std::uint64_t end_stamp = 0;            // the target's stamp when the last scene ended
  std::vector<RECT> changed;              // where this scene differs from the last
  // Where the picture is not known to be one that the last scene leaves as it finds it (in the steady phase).
  std::vector<RECT> unsettled;
  std::vector<std::uint8_t> saved;        // pixels of the unsettled region as they were before a scene
  int checks_put_off = 0;                 // scenes drawn whole before the picture is looked at again
  // Where scenes rasterised in part have written their target since its stamp was `changes_from`, up to
  // its stamp `changes_to`: between those two stamps its picture changed only there.
  std::vector<RECT> changes;
  std::uint64_t changes_from = 0, changes_to = 0;
  int repeats = 0;                        // scenes not rasterised again
  int drawn_in_part = 0;                  // scenes rasterised only where they differ from the last
};

// The states a draw saw, shared by the journal's draws until one of them changes.
struct D3DStateSnapshot {
  std::array<std::uint32_t, kD3DRenderStateCount> render{};
  std::array<std::array<std::uint32_t, kD3DStageStateCount>, 2> stage{};  // of stages 0 and 1
};

// A draw as the journal keeps it until the journal is read: the vertices as
// received, not yet decoded, and the states by a shared snapshot.
struct D3DDrawNote : D3DDrawCall {
  std::shared_ptr<const D3DStateSnapshot> states;  // null for a refused draw
};

// A first-in first-out store whose slots are used again: once it has grown
// to the journal's size, recording neither allocates nor moves what was
// recorded before. Its size stays a power of two, so that a slot is found by a mask.
template <class T>
class D3DRing {
 public:
  std::size_t size() const { return count_; }
  T& operator[](std::size_t i) { return slots_[(head_ + i) & (slots_.size() - 1)]; }
  const T& operator[](std::size_t i) const { return slots_[(head_ + i) & (slots_.size() - 1)]; }
  T& Newest() { return (*this)[count_ - 1]; }
  // The next slot as it was last left: the caller sets what it will read.
  T& Push() {
    if (count_ == slots_.size()) Grow();
    ++count_;
    return Newest();
  }
  void DropOldest(std::size_t n) {
    n = std::min(n, count_);
    if (n == 0) return;
    head_ = (head_ + n) & (slots_.size() - 1);
    count_ -= n;
  }
  void Clear() { head_ = count_ = 0; }
  // Every slot, recorded or left for the next Push.
  const std::vector<T>& Slots() const { return slots_; }

 private:
  void Grow() {
    std::vector<T> grown(std::max<std::size_t>(64, 2 * slots_.size()));
    for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move((*this)[i]);
    slots_ = std::move(grown);
    head_ = 0;
  }
  std::vector<T> slots_;
  std::size_t head_ = 0, count_ = 0;
};

// A journal entry as recorded: a device records hundreds of calls a frame,
// so a note keeps the call's small fields alone, and the matrix, viewport or
// draw of the calls that carry one waits in a ring of its own, in call order.
// The full entry (states and decoded vertices) is made only for a reader of the journal.
using D3DJournalNote = D3DCallFields;

// The notes recorded since the journal was last read.
struct D3DJournalNotes {
  D3DRing<D3DJournalNote> calls;
  D3DRing<D3DMATRIX> matrices;      // of SetTransform
  D3DRing<D3DVIEWPORT8> viewports;  // of SetViewport
  D3DRing<D3DDrawNote> draws;       // of DrawPrimitive and DrawPrimitiveUP
};

struct Direct3DObject {
  Direct3DObject() { ++D3DLiveCounts().objects; }
  ~Direct3DObject() { --D3DLiveCounts().objects; }
  Direct3DObject(const Direct3DObject&) = delete;
  Direct3DObject& operator=(const Direct3DObject&) = delete;
};

struct D3DDeviceState {
  D3DDeviceState() { ++D3DLiveCounts().devices; }
  ~D3DDeviceState() {
    D3DSceneForget(*this);
    --D3DLiveCounts().devices;
  }
  D3DDeviceState(const D3DDeviceState&) = delete;
  D3DDeviceState& operator=(const D3DDeviceState&) = delete;

  IDirect3DDevice8* self = nullptr;
  std::shared_ptr<Direct3DObject> maker;  // the device keeps the object that made it
  WindowHandle focus_window = nullptr;
  D3DPRESENT_PARAMETERS parameters;
  Cooperation cooperation = Cooperation::ok;
  bool scene_open = false;
  std::vector<IDirect3DSurface8*> back_buffers;
  IDirect3DSurface8* render_target = nullptr;                 // held
  std::array<IDirect3DTexture8*, kD3DStageCount> textures{};  // held
  IDirect3DVertexBuffer8* stream = nullptr;                   // held
  std::uint32_t stream_stride = 0;
  std::uint32_t fvf = 0;
  D3DDrawStates states;
  std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> transforms;
  // The program's resources of this device, for the reset's check.
  std::vector<IDirect3DTexture8*> texture_objects;
  std::vector<IDirect3DVertexBuffer8*> buffer_objects;
  std::vector<IDirect3DSurface8*> surface_objects;
  // The journal: the entries already read, then the notes recorded since.
  std::vector<D3DJournalEntry> journal;
  D3DJournalNotes notes;
  std::shared_ptr<const D3DStateSnapshot> snapshot;  // the states of the last recorded draw
  D3DPicture presented;
  int presents = 0;
  int uploads = 0;
  // The window the back buffer last reached, and the back buffer's stamp then.
  WindowHandle shown_window = nullptr;
  std::uint64_t shown_stamp = 0;
  D3DSceneRepeats scenes;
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
    if (object->references_ != 0 || object->holds_ != 0) return;
    D3DSurfacesTouched();  // a held-back draw may read it
    D3DResourceFreed();
    delete object;
  }
  // The program's references to a resource. While it holds one, the
  // resource is on its device's list and counts as a reference to the device.
  template <class Object>
  static std::uint32_t AddProgramReference(Object* object) {
    if (object->references_++ == 0) Adopt(object);
    return object->references_;
  }
  // A resource with its first program reference (as it is made).
  template <class Object>
  static Object* Adopt(Object* object) {
    if (D3DDeviceState* device = Owner(object)) {
      Registry(*device, object).push_back(object);
      DeviceAddRef(device);
    }
    return object;
  }
  template <class Object>
  static std::uint32_t ReleaseProgramReference(Object* object) {
    if (object->references_ == 0) return 0;
    const std::uint32_t left = --object->references_;
    if (left == 0) {
      D3DDeviceState* device = Owner(object);
      if (device != nullptr) std::erase(Registry(*device, object), object);
      DeleteWhenFree(object);
      DeviceRelease(device);
    }
    return left;
  }
  static D3DDeviceState* Owner(const IDirect3DTexture8* t) { return t->state_->device; }
  static D3DDeviceState* Owner(const IDirect3DVertexBuffer8* b) { return b->memory_->device; }
  static D3DDeviceState* Owner(const IDirect3DSurface8* s) { return s->memory_->device; }
  static std::vector<IDirect3DTexture8*>& Registry(D3DDeviceState& d, IDirect3DTexture8*) { return d.texture_objects; }
  static std::vector<IDirect3DVertexBuffer8*>& Registry(D3DDeviceState& d, IDirect3DVertexBuffer8*) {
    return d.buffer_objects;
  }
  static std::vector<IDirect3DSurface8*>& Registry(D3DDeviceState& d, IDirect3DSurface8*) { return d.surface_objects; }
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

// Fills in what the parameters leave to the device; false when it cannot make them.
bool D3DCompleteParameters(D3DPRESENT_PARAMETERS& parameters, WindowHandle focus);
// The back buffers of the parameters, the render target on the first, the
// default states and a viewport over all of it.
void D3DMakeFrameState(D3DDeviceState& device);

// The fields of one vertex of the format, in the format's order.
D3DJournalVertex D3DDecodeVertex(const std::uint8_t* at, std::uint32_t fvf);

// The journal with every note recorded since the last reading made an entry; and emptied.
const std::vector<D3DJournalEntry>& D3DReadJournal(D3DDeviceState& device);
void D3DClearJournal(D3DDeviceState& device);
std::size_t D3DJournalVertexMemory(const D3DDeviceState& device);

// How primitives are drawn: through span routines specialised for the bound
// state where it allows, or all by the general per-pixel path. Both give the
// same bytes.
enum class D3DPath { fastest, general };

// Scenes: a scene's start and end; a draw, which answers whether it is held
// back (it repeats the last scene's draw at its place, onto the picture that
// scene left); and what must come before anything else touches a surface:
// the held-back draws are rasterised, and the scene no longer counts as a
// repeat.
void D3DSceneBegins(D3DDeviceState& device, D3DSurfaceMemory& target);
bool D3DSceneHoldsBack(D3DDeviceState& device, D3DSurfaceMemory& target, const D3DDrawStates& states,
                       D3DPRIMITIVETYPE type, std::uint32_t fvf, const std::uint8_t* vertices, std::uint32_t stride,
                       std::uint32_t count);
void D3DSceneEnds(D3DDeviceState& device, D3DSurfaceMemory& target);
// Where a target whose stamp is `now` may differ from its picture of stamp `since`: the region that scenes
// rasterised in part wrote in between; null when anything else wrote it then (or the stamps are another
// target's). The region is counted again from the target's picture as it is at stamp `now` once it is
// shown (D3DSceneChangesShown).
const std::vector<RECT>* D3DSceneChangesSince(const D3DSceneRepeats& scenes, std::uint64_t since, std::uint64_t now);
void D3DSceneChangesShown(D3DSceneRepeats& scenes, std::uint64_t now);

// Draws primitives of `count` vertices of the format, `stride` bytes apart,
// into the render target with the states; only inside `clip`, when given.
// A pixel is given the same bytes wherever the clip lies.
void D3DRasterise(D3DSurfaceMemory& target, const D3DDrawStates& states, D3DPRIMITIVETYPE type, std::uint32_t fvf,
                  const std::uint8_t* vertices, std::uint32_t stride, std::uint32_t count,
                  D3DPath path = D3DPath::fastest, const RECT* clip = nullptr);

}  // namespace platform
