/*
 * Emulates DirectDraw's surfaces, clippers and display objects in ordinary memory. One
 * DisplayDevice holds the display mode, the video memory count and weak lists of what is alive,
 * guarded by one recursive lock. The interface objects are thin handles: they share a
 * SurfaceMemory, ClipperState or DirectDrawState, so two interface versions can stand over the
 * same state. A program draws by Lock and Unlock, Blt or Flip, and each ends in Shown, which
 * presents a primary at once on the main thread. On another thread it leaves a flag that
 * show_pending_screens later acts on.
 */
#include "platform/direct_draw.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop.hpp"
#include "platform/direct_draw_screen.hpp"

namespace platform {

const GUID IID_IDirectDraw = {0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
const GUID IID_IDirectDrawSurface = {0x6C14DB81, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDrawSurface7 = {0x06675A80, 0x3B9B, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

namespace {

constexpr std::uint32_t kPaletteIndexed8 = 0x20;
// The limit also keeps byte counts within 32 bits: the widest 32-bit row takes 65552 bytes with
// its padding, and 16384 such rows make 1074003968.
constexpr std::uint32_t kMaxSurfaceSide = 16384;
constexpr std::uint32_t kBlankLines = 45;  // lines of the vertical blank below the picture
constexpr int kFallbackDesktopWidth = 1024;
constexpr int kFallbackDesktopHeight = 768;

// These count the shared states, not the interfaces over them: two interfaces to one surface count
// once, while a flipping primary counts twice, for itself and its back buffer. They are atomic
// because they are read without the lock.
std::atomic<int> liveSurfaces{0};
std::atomic<int> liveObjects{0};

}  // namespace

// A window's client area in the coordinates the program addresses the screen
// with, as the last look on the main thread found it (other threads may not
// ask the windowing).
struct ClipperState {
  WindowHandle window = nullptr;
  RECT area;
};

// The pixels and state behind a surface, shared by its interfaces and, for a back buffer, by the
// front buffer that holds it. It is freed when the last of these lets go.
struct SurfaceMemory {
  SurfaceMemory() { ++liveSurfaces; }
  ~SurfaceMemory();
  SurfaceMemory(const SurfaceMemory&) = delete;
  SurfaceMemory& operator=(const SurfaceMemory&) = delete;

  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t pitch = 0;
  DDPIXELFORMAT format;
  std::uint32_t caps = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t videoBytes = 0;  // what the surface takes of the video memory
  // Set for a surface whose contents are gone, after a mode change for one. Lock, Blt and Flip
  // refuse it until Restore clears the flag.
  bool lost = false;
  bool locked = false;
  bool hasKey = false;
  DDCOLORKEY key;
  std::shared_ptr<ClipperState> clipper;
  std::shared_ptr<SurfaceMemory> backBuffer;  // of a flipping primary
  bool showingBack = false;                   // flipped an odd number of times
  // Weak, as is the display object's link to its primary, so neither keeps the other alive. A
  // surface that outlives its display object can still be written, but Shown then has nowhere to
  // present it.
  std::weak_ptr<DirectDrawState> owner;
};

// What a display object knows, shared by the IDirectDraw and IDirectDraw7 made from one another.
// The cooperative level, the window and the primary are therefore the same whichever version sets
// them.
struct DirectDrawState {
  DirectDrawState() { ++liveObjects; }
  ~DirectDrawState();
  DirectDrawState(const DirectDrawState&) = delete;
  DirectDrawState& operator=(const DirectDrawState&) = delete;

  WindowHandle window = nullptr;
  bool exclusive = false;
  std::weak_ptr<SurfaceMemory> primary;
  bool showPending = false;  // the primary changed off the main thread
};

// The one display of the machine.
struct DisplayDevice {
  // Recursive, because calls made under it come back to it: a Release inside a guarded call, for
  // instance, takes it again to delete the object.
  std::recursive_mutex lock;
  DisplayDriverSettings settings;
  DisplayDriverCounters counters;
  DirectDrawModule module{DirectDrawCreate, DirectDrawCreateEx};
  // Weak references: the lists let LoseAll and show_pending_screens reach what is alive without
  // keeping it so. Expired entries are swept out when the next surface or object is made.
  std::vector<std::weak_ptr<SurfaceMemory>> surfaces;
  std::vector<std::weak_ptr<DirectDrawState>> objects;
  // Expires by itself when the owning display object dies, so that another object can then take
  // exclusive mode without an explicit handover.
  std::weak_ptr<DirectDrawState> exclusiveOwner;
  std::weak_ptr<DirectDrawState> modeOwner;
  bool modeSet = false;
  std::uint32_t modeWidth = 0;
  std::uint32_t modeHeight = 0;
  std::uint32_t modeBits = 0;
  std::uint32_t videoUsed = 0;
  // Set from the screen's height each time a primary is made; until then the beam runs over the
  // fallback height.
  std::uint32_t pictureLines = kFallbackDesktopHeight;  // the beam's visible lines
  // The beam's position is worked out from the time passed since this moment, so no thread has to
  // keep it moving.
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
};

namespace {

// Made at the first call, so code that runs while other globals are still being initialised finds
// it complete.
DisplayDevice& device() {
  static DisplayDevice state;
  return state;
}

using Guard = std::lock_guard<std::recursive_mutex>;

DDPIXELFORMAT FormatOf(std::uint32_t bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                       std::uint32_t alpha) {
  DDPIXELFORMAT format;
  format.dwSize = DDPIXELFORMAT_SIZE;
  // An 8-bit format carries the palette flag in place of DDPF_RGB. The alpha flag is set only when
  // there is an alpha mask.
  format.dwFlags = bits == 8 ? kPaletteIndexed8 : DDPF_RGB | (alpha != 0 ? DDPF_ALPHAPIXELS : 0);
  format.dwRGBBitCount = bits;
  format.dwRBitMask = red;
  format.dwGBitMask = green;
  format.dwBBitMask = blue;
  format.dwRGBAlphaBitMask = alpha;
  return format;
}

// The layout of a display of so many bits per pixel.
DDPIXELFORMAT DisplayFormatOf(std::uint32_t bits) {
  switch (bits) {
    case 8: return FormatOf(8, 0, 0, 0, 0);
    case 16:
      return device().settings.sixteen_bit_555 ? FormatOf(16, 0x7C00, 0x03E0, 0x001F, 0)
                                               : FormatOf(16, 0xF800, 0x07E0, 0x001F, 0);
    case 24: return FormatOf(24, 0xFF0000, 0xFF00, 0xFF, 0);
    default: return FormatOf(32, 0xFF0000, 0xFF00, 0xFF, 0);
  }
}

// The format of the mode a program has set, or else of the desktop. A primary takes it, and so
// does a surface created without a pixel format; Restore compares a lost primary with it.
DDPIXELFORMAT ScreenFormat() {
  const DisplayDevice& d = device();
  return DisplayFormatOf(d.modeSet ? d.modeBits : static_cast<std::uint32_t>(d.settings.desktop_bits));
}

// The alpha mask is left out on purpose of the comparison: a surface with alpha can be blitted to
// a screen without it, since both lay out their colours alike and the bytes are copied unchanged.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
  return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
         a.dwBBitMask == b.dwBBitMask;
}

// The surface formats a program may ask for by itself.
bool UsableFormat(const DDPIXELFORMAT& format) {
  const std::uint32_t bits = format.dwRGBBitCount;
  if (format.dwSize != DDPIXELFORMAT_SIZE) return false;
  // An 8-bit format is taken whatever its masks say, because its pixels are palette indices.
  if (bits == 8) return true;
  if ((format.dwFlags & DDPF_RGB) == 0 || (bits != 16 && bits != 24 && bits != 32)) return false;
  const std::uint32_t all = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask | format.dwRGBAlphaBitMask;
  // Every colour needs a mask, and no mask may reach past the pixel: at 16 bits all must lie below
  // 0x10000. The 32-bit case is tested first because shifting a 32-bit one by 32 is undefined.
  return format.dwRBitMask != 0 && format.dwGBitMask != 0 && format.dwBBitMask != 0 &&
         (bits == 32 || all < (1u << bits));
}

std::uint32_t BytesPerPixel(const DDPIXELFORMAT& format) { return format.dwRGBBitCount / 8; }

// Rows are padded, so that no reader may take the pitch for the width.
std::int32_t PitchOf(std::uint32_t width, const DDPIXELFORMAT& format) {
  // Rounds the row up to 16 bytes and adds 16 more, so the pitch is always larger than the row. A
  // row of 100 pixels at 16 bits takes 200 bytes, is rounded to 208 and gets a pitch of 224.
  return static_cast<std::int32_t>(((width * BytesPerPixel(format) + 15) & ~15u) + 16);
}

bool OnMainThread() { return on_screen_thread(); }

RECT Whole(const SurfaceMemory& surface) {
  return RECT{0, 0, static_cast<int>(surface.width), static_cast<int>(surface.height)};
}

bool Empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool Inside(const RECT& rect, const SurfaceMemory& surface) {
  return !Empty(rect) && rect.left >= 0 && rect.top >= 0 && rect.right <= static_cast<int>(surface.width) &&
         rect.bottom <= static_cast<int>(surface.height);
}

// Rectangles that do not meet give one whose right or bottom lies before its left or top. Empty
// recognises it, and intersecting it again leaves it empty.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The clipper's window on the screen, as far as the picture it shows reaches; refreshed whenever the
// main thread asks.
RECT ClipArea(ClipperState& clipper) {
  // A window whose client area cannot be found gets an empty area, so blits through the clipper
  // write nothing and nothing is shown. Off the main thread the area last stored is used as it is.
  if (OnMainThread() && !seen_client_area(clipper.window, clipper.area)) clipper.area = RECT{};
  return clipper.area;
}

// A primary in a window covers the desktop. A window that stretches a larger picture over a smaller
// client area (one fitted into a smaller desktop) reaches beyond it as the program addresses the screen:
// the primary grows to hold that picture whole, keeping its pixels. Only a blit into it grows it, which a
// lock refuses, so no address handed out goes stale. In full screen the primary is the display mode.
void ReachClipArea(SurfaceMemory& primary) {
  const std::shared_ptr<DirectDrawState> owner = primary.owner.lock();
  if ((primary.caps & DDSCAPS_PRIMARYSURFACE) == 0 || primary.clipper == nullptr || owner == nullptr ||
      owner->exclusive)
    return;
  const RECT area = ClipArea(*primary.clipper);
  // The primary only ever grows. A 1024 by 768 primary whose clipper's area ends at 1300, 850
  // becomes 1300 by 850; an area that ends inside it changes nothing, and one beyond the side
  // limit leaves it as it was.
  const auto width = static_cast<std::uint32_t>(std::max(static_cast<int>(primary.width), area.right));
  const auto height = static_cast<std::uint32_t>(std::max(static_cast<int>(primary.height), area.bottom));
  if ((width == primary.width && height == primary.height) || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    return;
  const std::int32_t pitch = PitchOf(width, primary.format);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pitch) * height, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(primary.width) * BytesPerPixel(primary.format);
  // The rows are copied one by one because the wider picture has another pitch: at 32 bits, 4112
  // bytes become 5216 in the example above. The added pixels stay zero.
  for (std::uint32_t y = 0; y < primary.height; ++y)
    std::memcpy(bytes.data() + static_cast<std::ptrdiff_t>(y) * pitch,
                primary.bytes.data() + static_cast<std::ptrdiff_t>(y) * primary.pitch, rowBytes);
  primary.bytes.swap(bytes);
  primary.width = width;
  primary.height = height;
  primary.pitch = pitch;
}

std::uint8_t* PixelAddress(SurfaceMemory& surface, int x, int y) {
  return surface.bytes.data() + static_cast<std::ptrdiff_t>(y) * surface.pitch +
         static_cast<std::ptrdiff_t>(x) * BytesPerPixel(surface.format);
}

// Gathers a pixel of one to four bytes into the low bytes of a word. Copying exactly that many
// bytes keeps a 24-bit pixel at the end of the memory from being read past, and needs no
// alignment.
std::uint32_t ReadPixel(const std::uint8_t* at, std::uint32_t bytes) {
  std::uint32_t value = 0;
  std::memcpy(&value, at, bytes);
  return value;
}

// Copies the source rectangle onto the destination rectangle, only where the
// destination lies in `clip`; the sizes may differ (nearest pixel).
void CopyPixels(SurfaceMemory& dest, const RECT& to, const SurfaceMemory& src, const RECT& from, const RECT& clip,
                const DDCOLORKEY* key) {
  // The clip only limits which pixels are written. Source positions are still measured from the
  // whole destination rectangle, so a window half off the screen shows its own part of the
  // picture, neither shifted nor rescaled.
  const RECT visible = Intersect(to, clip);
  if (Empty(visible)) return;
  const std::uint32_t bytes = BytesPerPixel(dest.format);
  const std::int64_t toWidth = to.right - to.left, toHeight = to.bottom - to.top;
  const std::int64_t fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
  const bool oneToOne = toWidth == fromWidth && toHeight == fromHeight;
  // A surface blitted onto itself reads from a copy of its pixels.
  std::vector<std::uint8_t> copy;
  // Without the copy, overlapping rectangles would read pixels this same blit had already
  // overwritten.
  if (&dest == &src) copy = src.bytes;
  const std::uint8_t* pixels = &dest == &src ? copy.data() : src.bytes.data();
  const std::size_t rowBytes = static_cast<std::size_t>(visible.right - visible.left) * bytes;
  for (int y = visible.top; y < visible.bottom; ++y) {
    // Rounds down to the nearest source row, in 64 bits so the product cannot overflow. With 2
    // source rows stretched over 4, destination rows 0 to 3 read source rows 0, 0, 1 and 1.
    const int sy = from.top + static_cast<int>((y - to.top) * fromHeight / toHeight);
    const std::uint8_t* in = pixels + static_cast<std::ptrdiff_t>(sy) * src.pitch;
    std::uint8_t* out = PixelAddress(dest, visible.left, y);
    // Equal sizes without a colour key allow a whole row to be copied at once. A key needs the
    // pixel loop even at equal sizes, because each pixel may be skipped.
    if (oneToOne && key == nullptr) {
      std::memcpy(out, in + static_cast<std::ptrdiff_t>(from.left + visible.left - to.left) * bytes, rowBytes);
      continue;
    }
    for (int x = visible.left; x < visible.right; ++x, out += bytes) {
      const std::int64_t sx = from.left + (x - to.left) * fromWidth / toWidth;
      const std::uint8_t* pixel = in + sx * bytes;
      if (key != nullptr) {
        const std::uint32_t value = ReadPixel(pixel, bytes);
        // The key is a range with both ends included, compared with the whole pixel value and not
        // channel by channel. A matching pixel leaves the destination as it was.
        if (value >= key->dwColorSpaceLowValue && value <= key->dwColorSpaceHighValue) continue;
      }
      std::memcpy(out, pixel, bytes);
    }
  }
}

// One colour channel widened to 8 bits, its high bits repeated below, as a
// monitor shows it. Worked out once per picture: a present widens every pixel.
class ChannelWidener {
 public:
  explicit ChannelWidener(std::uint32_t mask) : mask_(mask) {
    // A channel without a mask keeps a shift of 0 and a width of 8, so it reads as 0 for every
    // pixel.
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    bits_ = std::popcount(mask >> shift_);
    if (bits_ >= 8) return;
    for (std::uint32_t value = 0; value < (1u << bits_); ++value) {
      std::uint32_t wide = 0;
      // Repeats the value until at least 8 bits are filled, then drops the surplus from below. The
      // 5-bit value 22 is repeated twice into 726, 10 bits wide; the 2 surplus bits go and 181 is
      // left. The highest value, 31, gives 255.
      for (int filled = 0; filled < 8; filled += bits_) wide = (wide << bits_) | value;
      const int surplus = ((8 + bits_ - 1) / bits_) * bits_ - 8;
      narrow_[value] = static_cast<std::uint8_t>(wide >> surplus);
    }
  }

  std::uint32_t operator()(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel & mask_) >> shift_;
    // A channel wider than 8 bits is cut to its high 8 bits by the shift; narrower ones come from
    // the table made in the constructor.
    return bits_ >= 8 ? value >> (bits_ - 8) : narrow_[value];
  }

 private:
  std::uint32_t mask_;
  int shift_ = 0;
  int bits_ = 8;
  std::array<std::uint8_t, 128> narrow_{};  // channels of up to 7 bits
};

struct PixelWidener {
  explicit PixelWidener(const DDPIXELFORMAT& format)
      : red(format.dwRBitMask),
        green(format.dwGBitMask),
        blue(format.dwBBitMask),
        isX8R8G8B8(format.dwRGBBitCount == 32 && format.dwRBitMask == 0x00FF0000 &&
                   format.dwGBitMask == 0x0000FF00 && format.dwBBitMask == 0x000000FF) {}
  ChannelWidener red, green, blue;
  bool isX8R8G8B8;  // already the screen's layout: only the alpha is set
};

// A row of the primary as opaque 0xAARRGGBB words.
template <class Pixel>
void WidenRow(const std::uint8_t* in, std::uint32_t* out, int count, const PixelWidener& widen) {
  if (sizeof(Pixel) == 4 && widen.isX8R8G8B8) {
    // One pass over the row, four words at a time: a frame's upload is
    // bound by memory, and a copy followed by a second pass reads it twice.
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 4 <= count; x += 4, in += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                       _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), opaque));
    // The last one to three pixels of a row whose length is not a multiple of four, done singly so
    // nothing past the row is read or written.
    for (; x < count; ++x, in += 4) {
      std::uint32_t pixel;
      std::memcpy(&pixel, in, 4);
      out[x] = pixel | 0xFF000000;
    }
    return;
  }
  for (int x = 0; x < count; ++x, in += sizeof(Pixel)) {
    Pixel pixel;
    std::memcpy(&pixel, in, sizeof(Pixel));
    out[x] = 0xFF000000 | widen.red(pixel) << 16 | widen.green(pixel) << 8 | widen.blue(pixel);
  }
}

// Shows what the primary holds in its window: the client area of a window,
// or the whole display mode in full screen. What lies off the primary is black.
void ShowPrimary(DirectDrawState& state) {
  std::shared_ptr<SurfaceMemory> primary = state.primary.lock();
  // Cleared before the early returns, so a primary that is lost or has no window does not stay
  // pending and get tried again at every pass.
  state.showPending = false;
  if (primary == nullptr || primary->lost) return;
  const std::uint32_t bits = primary->format.dwRGBBitCount;
  if (bits != 16 && bits != 32) return;  // the engine never shows the other formats
  RECT area = Whole(*primary);
  WindowHandle window = state.window;
  if (!state.exclusive) {
    if (primary->clipper == nullptr) return;  // no window to show it in
    area = ClipArea(*primary->clipper);
    window = primary->clipper->window;
  }
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  // The columns from first up to last lie on the primary; the rest of the row is black. With an
  // area 100 wide starting at -10 and a primary 60 wide, first is 10 and last is 70, so 60 pixels
  // are copied between black margins of 10 and 30.
  const int first = std::clamp(-area.left, 0, width);
  const int last = std::clamp(static_cast<int>(primary->width) - area.left, first, width);
  const PixelWidener widen(primary->format);
  const bool shown = show_in_window(window, width, height, [&](std::uint32_t* argb, int pitch) {
    for (int y = 0; y < height; ++y) {
      // The pitch is given in bytes, while the row pointer steps in 32-bit words.
      std::uint32_t* out = argb + static_cast<std::ptrdiff_t>(y) * (pitch / 4);
      const int sy = area.top + y;
      // A row above or below the primary, or an area wholly beside it, becomes black here, before
      // any pixel address is formed from it.
      if (sy < 0 || sy >= static_cast<int>(primary->height) || first == last) {
        std::fill_n(out, width, 0xFF000000u);
        continue;
      }
      std::fill_n(out, first, 0xFF000000u);
      std::fill_n(out + last, width - last, 0xFF000000u);
      const std::uint8_t* in = PixelAddress(*primary, area.left + first, sy);
      if (bits == 32)
        WidenRow<std::uint32_t>(in, out + first, last - first, widen);
      else
        WidenRow<std::uint16_t>(in, out + first, last - first, widen);
    }
  });
  if (shown) ++device().counters.uploads;
}

// A write reached the surface: when it is a primary, the screen shows it now,
// or at the next message pass when this is not the main thread.
void Shown(SurfaceMemory& surface) {
  if ((surface.caps & DDSCAPS_PRIMARYSURFACE) == 0) return;
  std::shared_ptr<DirectDrawState> owner = surface.owner.lock();
  // The display object is gone while the surface lives on, so there is no window left to show it
  // in.
  if (owner == nullptr) return;
  if (OnMainThread())
    ShowPrimary(*owner);
  else
    owner->showPending = true;
}

// Marks every living surface, back buffers and locked ones included. The pixels stay in place, so
// an address already handed out by Lock remains valid; Restore zeroes them later.
void LoseAll() {
  for (const auto& weak : device().surfaces)
    if (std::shared_ptr<SurfaceMemory> surface = weak.lock()) surface->lost = true;
}

// Makes a zeroed surface and enters it in the device's list, which is how LoseAll finds it. Video
// memory is not charged here: CreateSurfaceMemory does that for the surfaces that ask for it.
std::shared_ptr<SurfaceMemory> NewSurface(const std::shared_ptr<DirectDrawState>& owner, std::uint32_t width,
                                          std::uint32_t height, const DDPIXELFORMAT& format, std::uint32_t caps) {
  auto surface = std::make_shared<SurfaceMemory>();
  surface->width = width;
  surface->height = height;
  surface->format = format;
  surface->caps = caps;
  surface->pitch = PitchOf(width, format);
  surface->bytes.assign(static_cast<std::size_t>(surface->pitch) * height, 0);
  surface->owner = owner;
  DisplayDevice& d = device();
  std::erase_if(d.surfaces, [](const std::weak_ptr<SurfaceMemory>& weak) { return weak.expired(); });
  d.surfaces.push_back(surface);
  return surface;
}

// The desktop's size as the system reports it.
void DesktopSize(std::uint32_t& width, std::uint32_t& height) {
  int w = kFallbackDesktopWidth;
  int h = kFallbackDesktopHeight;
  if (!OnMainThread() || !screen_size(w, h)) {
    // Set again, so that nothing a failed query may have left in the two values is used.
    w = kFallbackDesktopWidth;
    h = kFallbackDesktopHeight;
  }
  width = static_cast<std::uint32_t>(w);
  height = static_cast<std::uint32_t>(h);
}

// Surface creation shared by both interface versions, under the lock.
HRESULT CreateSurfaceMemory(const std::shared_ptr<DirectDrawState>& state, std::uint32_t flags, std::uint32_t width,
                            std::uint32_t height, std::uint32_t backBuffers, const DDPIXELFORMAT& askedFormat,
                            std::uint32_t caps, std::shared_ptr<SurfaceMemory>& made) {
  DisplayDevice& d = device();
  if ((flags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;
  // A countdown to one failure: 1 fails this call, 3 fails the third from now. At 0 it stays off.
  if (d.settings.fail_surface_creation > 0 && --d.settings.fail_surface_creation == 0) return DDERR_OUTOFMEMORY;
  if ((caps & DDSCAPS_PRIMARYSURFACE) != 0) {
    // A primary takes its size and format from the screen, so asking for either is refused. Each
    // display object may have one primary at a time; the weak reference frees the place when the
    // last holder releases it.
    if ((flags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) != 0) return DDERR_INVALIDPARAMS;
    if (!state->primary.expired()) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const bool flipping = (caps & DDSCAPS_FLIP) != 0;
    // Flipping needs exclusive mode, the complex flag and a back buffer count above zero. Outside
    // exclusive mode the error names that, whichever of the others is missing too.
    if (flipping && (!state->exclusive || (caps & DDSCAPS_COMPLEX) == 0 || (flags & DDSD_BACKBUFFERCOUNT) == 0 ||
                     backBuffers == 0))
      return state->exclusive ? DDERR_INVALIDCAPS : DDERR_NOEXCLUSIVEMODE;
    std::uint32_t screenWidth = d.modeWidth;
    std::uint32_t screenHeight = d.modeHeight;
    if (!d.modeSet) DesktopSize(screenWidth, screenHeight);
    d.pictureLines = screenHeight;
    made = NewSurface(state, screenWidth, screenHeight, ScreenFormat(), caps);
    // One back buffer is made however many are asked for. The front buffer holds it, and
    // GetAttachedSurface is how the program gets an interface to it.
    if (flipping) made->backBuffer = NewSurface(state, screenWidth, screenHeight, ScreenFormat(), DDSCAPS_BACKBUFFER);
    state->primary = made;
    return DD_OK;
  }
  if ((flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || width == 0 || height == 0 ||
      width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    return DDERR_INVALIDPARAMS;
  const DDPIXELFORMAT format = (flags & DDSD_PIXELFORMAT) != 0 ? askedFormat : ScreenFormat();
  if (!UsableFormat(format)) return DDERR_INVALIDPIXELFORMAT;
  std::uint32_t videoBytes = 0;
  if ((caps & DDSCAPS_VIDEOMEMORY) != 0) {
    videoBytes = static_cast<std::uint32_t>(PitchOf(width, format)) * height;
    // The amount in use is capped at the total, so that lowering the setting below what is already
    // taken leaves nothing free instead of wrapping to a huge unsigned number.
    if (videoBytes > d.settings.video_memory - std::min(d.videoUsed, d.settings.video_memory))
      return DDERR_OUTOFVIDEOMEMORY;
  }
  made = NewSurface(state, width, height, format, caps);
  made->videoBytes = videoBytes;
  d.videoUsed += videoBytes;
  return DD_OK;
}

// Overwrites the flags, so Lock must add its own flag for the surface address after this call. The
// dwSize the caller filled in is left alone.
void FillDesc(const SurfaceMemory& surface, DDSURFACEDESC& desc) {
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc.dwWidth = surface.width;
  desc.dwHeight = surface.height;
  desc.lPitch = surface.pitch;
  desc.ddpfPixelFormat = surface.format;
  desc.ddsCaps.dwCaps = surface.caps;
  desc.dwBackBufferCount = surface.backBuffer != nullptr ? 1 : 0;
  desc.ddckCKSrcBlt = surface.hasKey ? surface.key : DDCOLORKEY{};
}

// The front buffer and its back buffer trade places.
HRESULT FlipChain(SurfaceMemory& front) {
  ++device().counters.flips;
  if (front.backBuffer == nullptr) return DDERR_NOTFLIPPABLE;
  if (front.lost || front.backBuffer->lost) return DDERR_SURFACELOST;
  if (front.locked || front.backBuffer->locked) return DDERR_SURFACEBUSY;
  // Only the two byte stores are exchanged, without copying pixels. Each interface keeps its
  // SurfaceMemory, so the program goes on drawing through the same back buffer interface. A locked
  // surface is refused above because its address would otherwise end up in the other buffer.
  std::swap(front.bytes, front.backBuffer->bytes);
  front.showingBack = !front.showingBack;
  Shown(front);
  return DD_OK;
}

std::uint32_t BeamLine(const DisplayDevice& d) {
  const std::uint32_t hertz = std::max<std::uint32_t>(d.settings.monitor_hz, 1);
  const std::int64_t periodUs = 1000000 / hertz;
  const std::int64_t nowUs =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - d.epoch).count();
  const std::int64_t lines = d.pictureLines + kBlankLines;
  return static_cast<std::uint32_t>((nowUs % periodUs) * lines / periodUs);
}

}  // namespace

// Deletes an interface with its last reference.
struct ReferenceCount {
  template <class Interface>
  static std::uint32_t Release(Interface* self, std::atomic<std::uint32_t>& references) {
    const std::uint32_t left = --references;
    if (left == 0) {
      // Taken only for the last reference: the deletion may free the shared state, whose
      // destructor changes the device's counts and mode.
      Guard guard(device().lock);
      delete self;
    }
    return left;
  }
};

SurfaceMemory::~SurfaceMemory() {
  // Gives back what the surface was charged, which is 0 for a primary and its back buffer. The cap
  // keeps the unsigned count from going below zero.
  device().videoUsed -= std::min(device().videoUsed, videoBytes);
  --liveSurfaces;
}

// The last reference to a display object that changed the display mode gives
// the screen back to the desktop.
DirectDrawState::~DirectDrawState() {
  DisplayDevice& d = device();
  // By the time this runs, weak references to this object have already expired, so an expired
  // owner with a mode still set means the mode has lost its owner. Surfaces are lost as they are
  // in RestoreDisplayMode.
  if (d.modeOwner.expired() && d.modeSet) {
    d.modeSet = false;
    LoseAll();
  }
  --liveObjects;
}

// ---- Clipper ---------------------------------------------------------------

IDirectDrawClipper::IDirectDrawClipper(std::shared_ptr<ClipperState> state) : state_(std::move(state)) {}
IDirectDrawClipper::~IDirectDrawClipper() = default;

std::uint32_t IDirectDrawClipper::AddRef() { return ++references_; }
std::uint32_t IDirectDrawClipper::Release() { return ReferenceCount::Release(this, references_); }

HRESULT IDirectDrawClipper::SetHWnd(std::uint32_t, WindowHandle window) {
  Guard guard(device().lock);
  state_->window = window;
  // Asks for the area straight away, so when this is called on the main thread a blit from another
  // thread already has one to clip against.
  ClipArea(*state_);
  return DD_OK;
}

// ---- Surfaces ----------------------------------------------------------------

IDirectDrawSurface::IDirectDrawSurface(std::shared_ptr<SurfaceMemory> memory) : memory_(std::move(memory)) {}
IDirectDrawSurface::~IDirectDrawSurface() = default;

std::uint32_t IDirectDrawSurface::AddRef() { return ++references_; }
std::uint32_t IDirectDrawSurface::Release() { return ReferenceCount::Release(this, references_); }

HRESULT IDirectDrawSurface::Lock(const RECT* rect, DDSURFACEDESC* desc, std::uint32_t, void*) {
  Guard guard(device().lock);
  SurfaceMemory& surface = *memory_;
  if (desc == nullptr || desc->dwSize != DDSURFACEDESC_SIZE) return DDERR_INVALIDPARAMS;
  if (surface.lost) return DDERR_SURFACELOST;
  if (surface.locked) return DDERR_SURFACEBUSY;
  // A partial lock still locks the whole surface against other locks, blits and flips. The address
  // returned is the rectangle's first pixel, while the pitch stays that of the whole surface.
  const RECT area = rect != nullptr ? *rect : Whole(surface);
  if (!Inside(area, surface)) return DDERR_INVALIDRECT;
  FillDesc(surface, *desc);
  desc->dwFlags |= DDSD_LPSURFACE;
  desc->lpSurface = PixelAddress(surface, area.left, area.top);
  surface.locked = true;
  return DD_OK;
}

HRESULT IDirectDrawSurface::Unlock(void*) {
  Guard guard(device().lock);
  if (!memory_->locked) return DDERR_NOTLOCKED;
  memory_->locked = false;
  // Every unlock of a primary presents it, even when the program only read from it. A surface lost
  // while locked can still be unlocked; ShowPrimary then shows nothing.
  Shown(*memory_);
  return DD_OK;
}

HRESULT IDirectDrawSurface::Blt(const RECT* dest_rect, IDirectDrawSurface* src, const RECT* src_rect,
                                std::uint32_t flags, const DDBLTFX* fx) {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  ++d.counters.blts;
  if (src == nullptr || (fx != nullptr && fx->dwSize != DDBLTFX_SIZE)) return DDERR_INVALIDPARAMS;
  SurfaceMemory& dest = *memory_;
  SurfaceMemory& source = *src->memory_;
  if (dest.lost || source.lost) return DDERR_SURFACELOST;
  if (dest.locked || source.locked) return DDERR_SURFACEBUSY;
  if (!SameFormat(dest.format, source.format)) return DDERR_INVALIDPIXELFORMAT;
  const RECT from = src_rect != nullptr ? *src_rect : Whole(source);
  const RECT to = dest_rect != nullptr ? *dest_rect : Whole(dest);
  if (!Inside(from, source) || Empty(to)) return DDERR_INVALIDRECT;
  if ((flags & DDBLT_KEYSRC) != 0 && !source.hasKey) return DDERR_NOCOLORKEY;
  // Must come before the clip is taken and the pixels are addressed, since growing the primary
  // changes both its size and its memory. A source rectangle in the same surface stays right,
  // because the old pixels keep their places.
  ReachClipArea(dest);
  RECT clip = Whole(dest);
  // With a clipper the destination may reach outside the surface and is cut to the window's area.
  // Without one it must lie wholly inside, or the blit is refused.
  if (dest.clipper != nullptr)
    clip = Intersect(clip, ClipArea(*dest.clipper));
  else if (!Inside(to, dest))
    return DDERR_INVALIDRECT;
  CopyPixels(dest, to, source, from, clip, (flags & DDBLT_KEYSRC) != 0 ? &source.key : nullptr);
  Shown(dest);
  return DD_OK;
}

HRESULT IDirectDrawSurface::Flip(IDirectDrawSurface*, std::uint32_t) {
  Guard guard(device().lock);
  return FlipChain(*memory_);
}

HRESULT IDirectDrawSurface::GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** surface) {
  Guard guard(device().lock);
  if (caps == nullptr || surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  // Each successful call makes a new interface object over the same back buffer memory, to be
  // released by the caller. A surface that does not flip has nothing attached.
  if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || memory_->backBuffer == nullptr) return DDERR_NOTFOUND;
  *surface = new IDirectDrawSurface(memory_->backBuffer);
  return DD_OK;
}

HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
  Guard guard(device().lock);
  if (desc == nullptr || desc->dwSize != DDSURFACEDESC_SIZE) return DDERR_INVALIDPARAMS;
  FillDesc(*memory_, *desc);
  return DD_OK;
}

HRESULT IDirectDrawSurface::SetColorKey(std::uint32_t flags, const DDCOLORKEY* key) {
  Guard guard(device().lock);
  if ((flags & DDCKEY_SRCBLT) == 0) return DDERR_INVALIDPARAMS;
  // A null key removes the one set before; a blit that asks for DDBLT_KEYSRC from this surface is
  // then refused.
  memory_->hasKey = key != nullptr;
  memory_->key = key != nullptr ? *key : DDCOLORKEY{};
  return DD_OK;
}

HRESULT IDirectDrawSurface::SetClipper(IDirectDrawClipper* clipper) {
  Guard guard(device().lock);
  // The surface shares the clipper's state, not the interface, so the program may release its
  // clipper and the clipping stays. A window set on the clipper later reaches the surface too.
  memory_->clipper = clipper != nullptr ? clipper->state_ : nullptr;
  return DD_OK;
}

HRESULT IDirectDrawSurface::IsLost() {
  Guard guard(device().lock);
  return memory_->lost ? DDERR_SURFACELOST : DD_OK;
}

HRESULT IDirectDrawSurface::Restore() {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  if (!memory_->lost) return DD_OK;
  // A primary made in another display mode cannot come back.
  if ((memory_->caps & DDSCAPS_PRIMARYSURFACE) != 0 && !SameFormat(memory_->format, ScreenFormat()))
    return DDERR_WRONGMODE;
  // A flipping primary brings its back buffer back with it. Both come back zeroed, so the program
  // has to draw them again. For other surfaces the second pointer is null and is skipped.
  for (SurfaceMemory* surface : {memory_.get(), memory_->backBuffer.get()}) {
    if (surface == nullptr) continue;
    surface->lost = false;
    std::fill(surface->bytes.begin(), surface->bytes.end(), 0);
  }
  return DD_OK;
}

IDirectDrawSurface7::IDirectDrawSurface7(std::shared_ptr<SurfaceMemory> memory) : memory_(std::move(memory)) {}
IDirectDrawSurface7::~IDirectDrawSurface7() = default;

std::uint32_t IDirectDrawSurface7::AddRef() { return ++references_; }
std::uint32_t IDirectDrawSurface7::Release() { return ReferenceCount::Release(this, references_); }

HRESULT IDirectDrawSurface7::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(iid == IID_IDirectDrawSurface)) return E_NOINTERFACE;
  Guard guard(device().lock);
  *out = new IDirectDrawSurface(memory_);
  return DD_OK;
}

// ---- Display objects -----------------------------------------------------------

IDirectDraw::IDirectDraw(std::shared_ptr<DirectDrawState> state) : state_(std::move(state)) {}

IDirectDraw::~IDirectDraw() = default;

std::uint32_t IDirectDraw::AddRef() { return ++references_; }
std::uint32_t IDirectDraw::Release() { return ReferenceCount::Release(this, references_); }

HRESULT IDirectDraw::CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer) {
  Guard guard(device().lock);
  if (desc == nullptr || surface == nullptr || outer != nullptr || desc->dwSize != DDSURFACEDESC_SIZE)
    return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  std::shared_ptr<SurfaceMemory> made;
  const HRESULT result = CreateSurfaceMemory(state_, desc->dwFlags, desc->dwWidth, desc->dwHeight,
                                             desc->dwBackBufferCount, desc->ddpfPixelFormat, desc->ddsCaps.dwCaps, made);
  if (result == DD_OK) *surface = new IDirectDrawSurface(std::move(made));
  return result;
}

HRESULT IDirectDraw::CreateClipper(std::uint32_t, IDirectDrawClipper** clipper, void* outer) {
  if (clipper == nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  *clipper = new IDirectDrawClipper(std::make_shared<ClipperState>());
  return DD_OK;
}

HRESULT IDirectDraw::SetCooperativeLevel(WindowHandle window, std::uint32_t flags) {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  // Exclusive and full screen must be asked for together or not at all, and exclusive does not go
  // with normal.
  if (exclusive != ((flags & DDSCL_FULLSCREEN) != 0) || (exclusive && (flags & DDSCL_NORMAL) != 0))
    return DDERR_INVALIDPARAMS;
  if (exclusive) {
    std::shared_ptr<DirectDrawState> owner = d.exclusiveOwner.lock();
    // The object that already owns exclusive mode may ask again, for instance to change its
    // window; any other is refused while that owner lives.
    if (d.settings.refuse_exclusive || (owner != nullptr && owner != state_)) return DDERR_EXCLUSIVEMODEALREADYSET;
    if (window == nullptr) return DDERR_INVALIDPARAMS;
    d.exclusiveOwner = state_;
  } else if (d.exclusiveOwner.lock() == state_) {
    // Gives up only this object's own hold: one that never had exclusive mode cannot end
    // another's. A display mode already set stays until RestoreDisplayMode or the death of the
    // object that set it.
    d.exclusiveOwner.reset();
  }
  state_->window = window;
  state_->exclusive = exclusive;
  return DD_OK;
}

HRESULT IDirectDraw::SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bits) {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  if (!state_->exclusive) return DDERR_NOEXCLUSIVEMODE;
  if (width == 0 || height == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return DDERR_INVALIDMODE;
  if (d.settings.refuse_display_mode) return DDERR_UNSUPPORTEDMODE;
  d.modeSet = true;
  d.modeOwner = state_;
  d.modeWidth = width;
  d.modeHeight = height;
  d.modeBits = bits;
  // All surfaces are lost, even when the new mode equals the old one, so the program must restore
  // them or create them again before it draws.
  LoseAll();
  return DD_OK;
}

HRESULT IDirectDraw::RestoreDisplayMode() {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  if (!d.modeSet) return DD_OK;
  d.modeSet = false;
  LoseAll();
  return DD_OK;
}

HRESULT IDirectDraw::FlipToGDISurface() {
  Guard guard(device().lock);
  std::shared_ptr<SurfaceMemory> primary = state_->primary.lock();
  // After an odd number of flips one more puts each buffer's first memory back in place; after an
  // even number there is nothing to undo.
  if (primary == nullptr || primary->backBuffer == nullptr || !primary->showingBack) return DD_OK;
  return FlipChain(*primary);
}

HRESULT IDirectDraw::GetMonitorFrequency(std::uint32_t* hertz) {
  Guard guard(device().lock);
  if (hertz == nullptr) return DDERR_INVALIDPARAMS;
  // A rate of 0 stands for a monitor that does not tell its frequency. The beam still runs then,
  // at one picture a second, since BeamLine and WaitForVerticalBlank count at least 1 hertz.
  if (device().settings.monitor_hz == 0) return DDERR_UNSUPPORTED;
  *hertz = device().settings.monitor_hz;
  return DD_OK;
}

HRESULT IDirectDraw::WaitForVerticalBlank(std::uint32_t flags, void*) {
  DisplayDevice& d = device();
  if (flags != DDWAITVB_BLOCKBEGIN) return DDERR_INVALIDPARAMS;
  std::chrono::microseconds wait{0};
  {
    // The lock covers only the reckoning and is let go before the sleep, so other threads can go
    // on drawing during the wait.
    Guard guard(d.lock);
    ++d.counters.vertical_blank_waits;
    const std::uint32_t line = BeamLine(d);
    if (line < d.pictureLines) {
      const std::int64_t periodUs = 1000000 / std::max<std::uint32_t>(d.settings.monitor_hz, 1);
      wait = std::chrono::microseconds((d.pictureLines - line) * periodUs / (d.pictureLines + kBlankLines));
    }
  }
  std::this_thread::sleep_for(wait);
  return DD_OK;
}

HRESULT IDirectDraw::GetScanLine(std::uint32_t* line) {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  ++d.counters.scan_line_reads;
  if (line == nullptr) return DDERR_INVALIDPARAMS;
  if (d.settings.scan_line_fails) return DDERR_UNSUPPORTED;
  std::vector<std::uint32_t>& script = d.settings.scan_lines;
  const std::uint32_t beam = script.empty() ? BeamLine(d) : script.front();
  // A scripted list is used up one line a call, and its last entry repeats for good. With 10 and
  // 900 over 768 picture lines, the first call gives 10 and all later ones report the vertical
  // blank.
  if (script.size() > 1) script.erase(script.begin());
  if (beam >= d.pictureLines) return DDERR_VERTICALBLANKINPROGRESS;
  *line = beam;
  return DD_OK;
}

HRESULT IDirectDraw::GetAvailableVidMem(const DDSCAPS2* caps, std::uint32_t* total, std::uint32_t* free) {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  if (caps == nullptr) return DDERR_INVALIDPARAMS;
  // Either result may be left out by passing null. The free amount is reckoned as in
  // CreateSurfaceMemory, so it is what a surface in video memory can still take.
  if (total != nullptr) *total = d.settings.video_memory;
  if (free != nullptr) *free = d.settings.video_memory - std::min(d.videoUsed, d.settings.video_memory);
  return DD_OK;
}

IDirectDraw7::IDirectDraw7(std::shared_ptr<DirectDrawState> state) : state_(std::move(state)) {}
IDirectDraw7::~IDirectDraw7() = default;

std::uint32_t IDirectDraw7::AddRef() { return ++references_; }
std::uint32_t IDirectDraw7::Release() { return ReferenceCount::Release(this, references_); }

HRESULT IDirectDraw7::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(iid == IID_IDirectDraw)) return E_NOINTERFACE;
  Guard guard(device().lock);
  *out = new IDirectDraw(state_);
  return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(const DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer) {
  Guard guard(device().lock);
  if (desc == nullptr || surface == nullptr || outer != nullptr || desc->dwSize != DDSURFACEDESC2_SIZE)
    return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  std::shared_ptr<SurfaceMemory> made;
  const HRESULT result = CreateSurfaceMemory(state_, desc->dwFlags, desc->dwWidth, desc->dwHeight,
                                             desc->dwBackBufferCount, desc->ddpfPixelFormat, desc->ddsCaps.dwCaps, made);
  if (result == DD_OK) *surface = new IDirectDrawSurface7(std::move(made));
  return result;
}

namespace {

// Makes the state behind a new display object and lists it, so that show_pending_screens can find
// pictures waiting in it. The list alone does not keep it alive: the interface returned to the
// program does.
std::shared_ptr<DirectDrawState> NewDisplayObject() {
  auto state = std::make_shared<DirectDrawState>();
  DisplayDevice& d = device();
  std::erase_if(d.objects, [](const std::weak_ptr<DirectDrawState>& weak) { return weak.expired(); });
  d.objects.push_back(state);
  return state;
}

}  // namespace

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, void* outer) {
  // Only the default display can be asked for, so a driver identifier is refused, as is an outer
  // object.
  if (out == nullptr || driver != nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  Guard guard(device().lock);
  *out = new IDirectDraw(NewDisplayObject());
  return DD_OK;
}

HRESULT DirectDrawCreateEx(GUID* driver, void** out, const GUID& iid, void* outer) {
  if (out == nullptr || driver != nullptr || outer != nullptr || !(iid == IID_IDirectDraw7))
    return DDERR_INVALIDPARAMS;
  Guard guard(device().lock);
  *out = new IDirectDraw7(NewDisplayObject());
  return DD_OK;
}

DirectDrawModule direct_draw_module() {
  Guard guard(device().lock);
  return device().module;
}

DirectDrawModule set_direct_draw_module(const DirectDrawModule& module) {
  Guard guard(device().lock);
  // Returns the entry points that were in force, so that a caller who replaces them can put them
  // back afterwards.
  return std::exchange(device().module, module);
}

DisplayDriverSettings& display_driver() { return device().settings; }

DisplayDriverCounters& display_driver_counters() { return device().counters; }

void lose_direct_draw_surfaces() {
  Guard guard(device().lock);
  LoseAll();
}

void lose_surface(IDirectDrawSurface* surface) {
  Guard guard(device().lock);
  if (surface != nullptr) surface->memory_->lost = true;
}

int live_direct_draw_surfaces() { return liveSurfaces; }

int live_direct_draw_objects() { return liveObjects; }

// Presents what other threads wrote to a primary. It belongs on the main thread, where ClipArea
// can look at the window afresh. Several writes since the last pass make one upload, because they
// share one flag, and ShowPrimary clears it.
void show_pending_screens() {
  DisplayDevice& d = device();
  Guard guard(d.lock);
  for (const auto& weak : d.objects)
    if (std::shared_ptr<DirectDrawState> state = weak.lock(); state != nullptr && state->showPending)
      ShowPrimary(*state);
}

}  // namespace platform
