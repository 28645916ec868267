/*
 * Makes the Direct3D object and its devices, allocates surface memory, reads surfaces back as ARGB
 * pixels and lets tests look behind the interface. Direct3DCreate8 makes an IDirect3D8, whose
 * CreateDevice checks and completes the parameters before it builds a device that shares ownership
 * of the maker's state. The interface methods here hold one recursive lock, and injected faults
 * come from the single settings object that direct3d_driver returns. D3DReadPicture does the pixel
 * reading for surface, texture and back buffer pictures, and can also write rows straight into a
 * caller's memory.
 */
#include "platform/direct3d.hpp"

#include <emmintrin.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/direct3d_state.hpp"

namespace platform {

namespace {

using RC = D3DReferenceCount;

// Rounds the row up to 16 bytes and adds 16 more, so the pitch always exceeds the row: 12 bytes of
// pixels give 32, and 16 bytes give 32 too.
std::int32_t PitchOf(std::uint32_t width, D3DFORMAT format) {
  // Rows are padded, so that no reader may take the pitch for the width.
  return static_cast<std::int32_t>(((width * D3DBytesPerPixel(format) + 15) & ~15u) + 16);
}

}  // namespace

// Recursive, so that a call holding the lock can enter another function that takes it again on the
// same thread.
std::recursive_mutex& D3DLock() {
  static std::recursive_mutex lock;
  return lock;
}

Direct3DLiveCounts& D3DLiveCounts() {
  static Direct3DLiveCounts counts;
  return counts;
}

// Counts down to a single failure: a countdown of 3 lets two calls pass, fails the third and then
// rests at 0, where nothing fails.
bool D3DFailsNow(int& countdown) { return countdown > 0 && --countdown == 0; }

bool D3DInjectedFailure(const char* method, HRESULT& result) {
  Direct3DDriverSettings& settings = direct3d_driver();
  if (settings.fail_call.empty() || settings.fail_call != method) return false;
  // Cleared before returning, so the fault strikes once; calls of other methods leave it waiting.
  settings.fail_call.clear();
  result = settings.fail_call_result;
  return true;
}

D3DSurfaceBytes::D3DSurfaceBytes(std::size_t size) : size_(size) {
  if (size == 0) return;
  // calloc zeroes the memory, so a new surface starts with all its bytes 0; size 0 holds no memory
  // at all.
  bytes_.reset(static_cast<std::uint8_t*>(std::calloc(size, 1)));
  if (bytes_ == nullptr) throw std::bad_alloc();
}

D3DSurfaceBytes::D3DSurfaceBytes(const D3DSurfaceBytes& other) : D3DSurfaceBytes(other.size_) {
  if (size_ > 0) std::memcpy(data(), other.data(), size_);
}

D3DSurfaceBytes& D3DSurfaceBytes::operator=(const D3DSurfaceBytes& other) {
  // The copy is made in a temporary and then moved in, so a failed allocation leaves this object
  // as it was. This needs a move assignment, or the line would call itself.
  if (this != &other) *this = D3DSurfaceBytes(other);
  return *this;
}

std::shared_ptr<D3DSurfaceMemory> D3DNewSurfaceMemory(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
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
  memory->bytes = D3DSurfaceBytes(static_cast<std::size_t>(memory->pitch) * height);
  return memory;
}

bool D3DInside(const RECT& rect, const D3DSurfaceMemory& surface) {
  // Right and bottom are exclusive and may equal the surface's size; empty or reversed rectangles
  // are refused.
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         rect.right <= static_cast<int>(surface.width) && rect.bottom <= static_cast<int>(surface.height);
}

namespace {

// A row of words with the opaque bits set, into `out` and, when given, into `copy` in the same pass.
void CopyRow(const std::uint32_t* in, std::uint32_t* out, std::uint32_t* copy, std::uint32_t n, std::uint32_t opaque) {
  const __m128i bits = _mm_set1_epi32(static_cast<int>(opaque));
  std::uint32_t x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i four = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), bits);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four);
    if (copy != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + x), four);
  }
  // The last n % 4 words go one at a time, as a vector store would run past the row's end.
  for (; x < n; ++x) {
    out[x] = in[x] | opaque;
    if (copy != nullptr) copy[x] = out[x];
  }
}

// The same into a window's memory, which this process does not read again: written past the caches,
// so that a frame's rows neither fetch the window's lines first nor push the device's out.
void StreamRow(const std::uint32_t* in, std::uint32_t* out, std::uint32_t n, std::uint32_t opaque) {
  std::uint32_t x = 0;
  // Streaming stores need a 16-byte aligned target, so single words are written up to that
  // boundary: two of them when the address ends in 8. The source may be unaligned.
  for (; x < n && reinterpret_cast<std::uintptr_t>(out + x) % 16 != 0; ++x) out[x] = in[x] | opaque;
  const __m128i bits = _mm_set1_epi32(static_cast<int>(opaque));
  for (; x + 4 <= n; x += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), bits));
  for (; x < n; ++x) out[x] = in[x] | opaque;
}

}  // namespace

void D3DReadPicture(const D3DSurfaceMemory& memory, D3DPicture* picture, std::uint32_t* copy, int copyPitch,
                    const RECT* inside) {
  if (picture != nullptr) {
    picture->width = static_cast<int>(memory.width);
    picture->height = static_cast<int>(memory.height);
    // With the size unchanged, resize keeps the old pixels, so a read limited by `inside`
    // refreshes just that rectangle of an existing picture.
    picture->argb.resize(static_cast<std::size_t>(memory.width) * memory.height);
  }
  if (picture == nullptr && copy == nullptr) return;
  const RECT all{0, 0, static_cast<int>(memory.width), static_cast<int>(memory.height)};
  // The rectangle must lie within the surface, as no bounds are checked from here on.
  const RECT& rect = inside != nullptr ? *inside : all;
  const auto left = static_cast<std::uint32_t>(rect.left);
  const auto width = static_cast<std::uint32_t>(rect.right - rect.left);
  const bool words = memory.format == D3DFMT_A8R8G8B8 || memory.format == D3DFMT_X8R8G8B8;
  // X8R8G8B8 has no meaningful alpha, so it is forced opaque: 0x00123456 reads as 0xFF123456.
  // A8R8G8B8 keeps its own.
  const std::uint32_t opaque = memory.format == D3DFMT_A8R8G8B8 ? 0 : 0xFF000000u;
  for (auto y = static_cast<std::uint32_t>(rect.top); y < static_cast<std::uint32_t>(rect.bottom); ++y) {
    // The copy starts at the rectangle's own corner, with its pitch in bytes, whereas the picture
    // keeps surface coordinates.
    std::uint32_t* copyRow =
        copy != nullptr ? reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(copy) +
                                                           static_cast<std::ptrdiff_t>(y - rect.top) * copyPitch)
                        : nullptr;
    // Without a picture the window's row is the one written.
    std::uint32_t* out = picture != nullptr ? picture->argb.data() + static_cast<std::size_t>(y) * memory.width + left
                                            : std::exchange(copyRow, nullptr);
    if (words) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(memory.Row(y)) + left;
      if (picture == nullptr)
        StreamRow(in, out, width, opaque);
      else
        CopyRow(in, out, copyRow, width, opaque);
      continue;
    }
    // Other formats are converted texel by texel. With both targets given, the finished picture
    // row is then copied; with one, copyRow is already null.
    for (std::uint32_t x = 0; x < width; ++x) out[x] = memory.Texel(left + x, y);
    if (copyRow != nullptr) std::memcpy(copyRow, out, static_cast<std::size_t>(width) * 4);
  }
  _mm_sfence();  // the streamed rows reach memory before the window system is told to read them
}

D3DPicture D3DPictureOf(const D3DSurfaceMemory& memory) {
  D3DPicture picture;
  D3DReadPicture(memory, &picture);
  return picture;
}

// ---------------------------------------------------------------------------
// The Direct3D object

IDirect3D8::IDirect3D8(std::shared_ptr<Direct3DObject> state) : state_(std::move(state)) {}
IDirect3D8::~IDirect3D8() = default;

std::uint32_t IDirect3D8::AddRef() {
  D3DGuard guard(D3DLock());
  return ++references_;
}

std::uint32_t IDirect3D8::Release() {
  D3DGuard guard(D3DLock());
  if (references_ == 0) return 0;
  const std::uint32_t left = --references_;
  // The lock lives outside the object, so the guard can still release it after the delete.
  if (left == 0) delete this;
  return left;
}

std::uint32_t IDirect3D8::GetAdapterCount() {
  D3DGuard guard(D3DLock());
  return 1;
}

HRESULT IDirect3D8::GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) {
  D3DGuard guard(D3DLock());
  HRESULT injected;
  if (D3DInjectedFailure("GetAdapterDisplayMode", injected)) return injected;
  if (adapter != D3DADAPTER_DEFAULT || mode == nullptr) return D3DERR_INVALIDCALL;
  // Checked after the arguments, so an invalid call does not use up the countdown.
  if (D3DFailsNow(direct3d_driver().fail_display_mode)) return D3DERR_NOTAVAILABLE;
  *mode = direct3d_driver().display_mode;
  return D3D_OK;
}

HRESULT IDirect3D8::GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  D3DGuard guard(D3DLock());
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
  D3DGuard guard(D3DLock());
  if (device == nullptr) return D3DERR_INVALIDCALL;
  *device = nullptr;
  HRESULT injected;
  if (D3DInjectedFailure("CreateDevice", injected)) return injected;
  // Exactly one processing mode must be set: 0x44 leaves 0x40 and passes, while 0x60 names two
  // modes and is refused.
  const std::uint32_t processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                                D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
  if (adapter != D3DADAPTER_DEFAULT || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) || parameters == nullptr ||
      focus_window == nullptr ||
      (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
       processing != D3DCREATE_MIXED_VERTEXPROCESSING))
    return D3DERR_INVALIDCALL;
  // Completed in a copy, so a refused call leaves the caller's parameters unchanged; they are
  // written back once the checks have passed.
  D3DPRESENT_PARAMETERS completed = *parameters;
  if (!D3DCompleteParameters(completed, focus_window)) return D3DERR_INVALIDCALL;
  if (D3DFailsNow(direct3d_driver().fail_device_creation)) return D3DERR_NOTAVAILABLE;
  *parameters = completed;
  auto state = std::make_shared<D3DDeviceState>();
  // The device shares the maker's state, which therefore outlives the IDirect3D8 if the program
  // releases that first.
  state->maker = state_;
  state->focus_window = focus_window;
  state->parameters = completed;
  *device = new IDirect3DDevice8(state);
  D3DMakeFrameState(*state);
  return D3D_OK;
}

IDirect3D8* Direct3DCreate8(std::uint32_t sdk_version) {
  D3DGuard guard(D3DLock());
  const Direct3DDriverSettings& settings = direct3d_driver();
  // The throw comes first, so it wins when refuse_create is set too.
  if (settings.throw_on_create) throw std::runtime_error("Direct3DCreate8");
  if (settings.refuse_create || sdk_version != D3D_SDK_VERSION) return nullptr;
  return new IDirect3D8(std::make_shared<Direct3DObject>());
}

// ---------------------------------------------------------------------------
// What tests see

Direct3DDriverSettings& direct3d_driver() {
  // No lock is taken here, so settings should change only while no other thread is making calls.
  static Direct3DDriverSettings settings;
  return settings;
}

void lose_device(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  RC::State(device).cooperation = Cooperation::lost;
}

void let_device_reset(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  // Set whatever the state was before, so a test calls lose_device first to play out a real loss.
  RC::State(device).cooperation = Cooperation::not_reset;
}

const std::vector<D3DJournalEntry>& device_journal(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  // The guard ends on return but the reference lives on: read it while no other thread uses the
  // device.
  return D3DReadJournal(RC::State(device));
}

void clear_device_journal(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  D3DClearJournal(RC::State(device));
}

std::size_t device_journal_vertex_memory(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  return D3DJournalVertexMemory(RC::State(device));
}

D3DPicture surface_picture(IDirect3DSurface8* surface) {
  D3DGuard guard(D3DLock());
  return D3DPictureOf(RC::Memory(surface));
}

D3DPicture texture_picture(IDirect3DTexture8* texture, std::uint32_t level) {
  D3DGuard guard(D3DLock());
  const D3DTextureState& state = RC::State(texture);
  // A level that the texture lacks gives an empty picture.
  return level < state.levels.size() ? D3DPictureOf(*state.levels[level]) : D3DPicture{};
}

D3DPicture back_buffer_picture(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  // Needs at least one back buffer, as front() of an empty list is undefined.
  return D3DPictureOf(RC::Memory(RC::State(device).back_buffers.front()));
}

D3DPicture presented_picture(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  // Returned by value, so the copy is finished under the lock and later presents cannot alter it.
  return RC::State(device).presented;
}

int device_presents(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  return RC::State(device).presents;
}

int device_uploads(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  return RC::State(device).uploads;
}

int device_repeated_scenes(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  return RC::State(device).scenes.repeats;
}

int device_scenes_drawn_in_part(IDirect3DDevice8* device) {
  D3DGuard guard(D3DLock());
  return RC::State(device).scenes.drawn_in_part;
}

Direct3DLiveCounts live_direct3d_counts() {
  D3DGuard guard(D3DLock());
  return D3DLiveCounts();
}

}  // namespace platform
