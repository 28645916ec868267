// In-memory images: their pixel forms, derived tables and registration.
#include "engine/MemoryImage.hpp"

#include <algorithm>
#include <cstring>

#include "engine/BuildPalette.hpp"
#include "engine/ImageHost.hpp"
#include "engine/ImageLib.hpp"
#include "engine/NativeDisplay.hpp"
#include "engine/SurfaceRows.hpp"

namespace Kite {

namespace {

// Converts an image between its pixel forms and derives the alpha flags and run tables that
// drawing code reads. The getters build a form on first use and keep it. Code that writes pixels
// works on the words from GetBits and then calls NoteBitsChanged, so stale derived data is rebuilt
// on the next request. MakePalettised and DropBits give up the 32-bit words to hold another form,
// and GetBits brings them back, so a pointer it returned must not be kept across those calls.
constexpr std::size_t kPaletteSize = 256;

// Negative sides count as zero, and the product is taken in size_t so that large sizes do not
// overflow int.
std::size_t PixelCount(const Image& image) {
  return static_cast<std::size_t>(std::max(image.mWidth, 0)) * static_cast<std::size_t>(std::max(image.mHeight, 0));
}

template <class T>
std::unique_ptr<T[]> Allocate(std::size_t count) {
  // Plain new leaves the elements uninitialised, so a caller must write every one before it is
  // read.
  return std::unique_ptr<T[]>(new T[count]);
}

// Alpha is scanned in blocks of a fixed length, which the compiler turns into
// vector code.
constexpr std::size_t kAlphaBlock = 64;

// Notes a fully transparent word in `clear` and a partly transparent one in `partial`.
inline void ScanAlphaRun(const std::uint32_t* words, std::size_t count, bool& clear, bool& partial) {
  // Gathered in locals without branches, then merged at the end, so a flag already true on entry
  // stays true.
  std::uint32_t zero = 0, between = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t alpha = words[i] >> 24;
    zero |= static_cast<std::uint32_t>(alpha == 0);
    // One unsigned comparison tests for 1 to 254: alpha 0 wraps to 0xFFFFFFFF and fails, 1 gives 0
    // and passes, 255 gives 254 and fails.
    between |= static_cast<std::uint32_t>(alpha - 1u < 254u);
  }
  clear = clear || zero != 0;
  partial = partial || between != 0;
}

template <class T>
std::unique_ptr<T[]> CopyOf(const std::unique_ptr<T[]>& from, std::size_t count) {
  if (!from) return nullptr;
  std::unique_ptr<T[]> copy = Allocate<T>(count);
  std::copy_n(from.get(), count, copy.get());
  return copy;
}

PixelWords CopyOf(const PixelWords& from, std::size_t count) {
  if (!from) return nullptr;
  PixelWords copy = AllocatePixelWords(count);
  std::copy_n(from.get(), count, copy.get());
  return copy;
}

// The display format when there is no display: 8-bit channels at 16, 8 and 0.
const NativeDisplay& DefaultDisplay() {
  static const NativeDisplay display = [] {
    NativeDisplay made;
    made.mRGBBits = 32;
    made.SetChannelMasks(0xFF0000, 0xFF00, 0xFF);
    return made;
  }();
  return display;
}

const NativeDisplay& DisplayOf(const NativeDisplay* display) { return display != nullptr ? *display : DefaultDisplay(); }

std::uint32_t UnpremultiplyChannel(std::uint32_t t, std::uint32_t a, std::uint32_t mask, std::uint32_t shift,
                                   std::uint32_t bits) {
  // Divides the channel by alpha and widens it to 8 bits. With mask 0xFF0000, shift 16, 8 bits,
  // alpha 127 and channel 64: 0x400000 << 8 is 0x40000000, divided by 128 is 0x800000, and the
  // last shifts leave 128. Dividing by a + 1 keeps alpha 0 from dividing by zero.
  return ((((t & mask) << 8) / (a + 1)) & mask) << 8 >> (shift + bits);
}

std::uint32_t FromDisplayFormat(std::uint32_t t, const NativeDisplay& d) {
  const std::uint32_t a = t >> 24;
  return a << 24 | UnpremultiplyChannel(t, a, d.mRedMask, d.mRedShift, d.mRedBits) << 16 |
         UnpremultiplyChannel(t, a, d.mGreenMask, d.mGreenShift, d.mGreenBits) << 8 |
         UnpremultiplyChannel(t, a, d.mBlueMask, d.mBlueShift, d.mBlueBits);
}

// The three values matter only for being different: EncodeRuns compares them to find where a run
// ends and does not store them.
std::uint8_t AlphaClass(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  return a == 0 ? 0 : a == 255 ? 1 : 2;
}

// Alpha is ignored here: a pixel whose colour bits are all zero adds nothing.
std::uint8_t AdditiveClass(std::uint32_t q) { return (q & 0xFFFFFF) != 0 ? 1 : 0; }

// One byte per pixel: the number of pixels from it to the end of its run of
// equal class within its row, itself included, at most 255.
template <class ClassOf>
std::unique_ptr<std::uint8_t[]> EncodeRuns(int width, int height, ClassOf classOf) {
  std::unique_ptr<std::uint8_t[]> runs = Allocate<std::uint8_t>(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    std::uint8_t nextClass = 0;
    // Goes right to left because each count builds on its right neighbour's: classes 0 0 1 1 1
    // give 2 1 3 2 1.
    for (int x = width - 1; x >= 0; --x) {
      const std::uint8_t pixelClass = classOf(row + x);
      // The test on x keeps the last pixel of a row from continuing into the next row, whatever
      // nextClass starts as.
      const bool continues = x < width - 1 && pixelClass == nextClass;
      // A run of 300 starts with 255; a reader that skips 255 pixels lands on a count of 45 and
      // goes on from there.
      runs[row + x] = continues ? static_cast<std::uint8_t>(std::min(runs[row + x + 1] + 1, 255)) : 1;
      nextClass = pixelClass;
    }
  }
  return runs;
}

}  // namespace

MemoryImage::MemoryImage() : MemoryImage(gImageHost) {}

MemoryImage::MemoryImage(ImageHost* app) : mApp(app) {
  if (mApp != nullptr) mApp->AddMemoryImage(this);
}

// The copy starts without a texture and without the noted change rectangles, so ChangedSince has
// no answer for it until a change is noted with its rectangle.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other),
      mChangeCount(other.mChangeCount),
      mTextureFlags(other.mTextureFlags),
      mForced(other.mForced),
      mHasTrans(other.mHasTrans),
      mHasAlpha(other.mHasAlpha),
      mVolatile(other.mVolatile),
      mDropBitsWanted(other.mDropBitsWanted),
      mPalettiseWanted(other.mPalettiseWanted),
      mBitsDirty(other.mBitsDirty),
      mApp(other.mApp) {
  auto& source = const_cast<MemoryImage&>(other);
  const std::size_t pixels = PixelCount(other);
  // An image held only in display form or as a texture lends its 32-bit form
  // for the copy and gives it up again.
  const bool builtForCopy = !source.mBits && !source.mPalette;
  if (builtForCopy) source.GetBits();
  // The extra word carries the guard along with the pixels.
  mBits = CopyOf(source.mBits, pixels + 1);
  if (builtForCopy) source.mBits.reset();
  mPalette = CopyOf(other.mPalette, kPaletteSize);
  mPaletteIndices = CopyOf(other.mPaletteIndices, pixels);
  // With a palette this table has 256 entries whatever the image's size, so copying one per pixel
  // could read past its end.
  mNativeAlpha = CopyOf(other.mNativeAlpha, other.mPalette ? kPaletteSize : pixels);
  mRLAlpha = CopyOf(other.mRLAlpha, pixels);
  mRLAdditive = CopyOf(other.mRLAdditive, pixels);
  if (mApp != nullptr) mApp->AddMemoryImage(this);
}

MemoryImage::~MemoryImage() {
  if (mApp != nullptr) mApp->RemoveMemoryImage(this);
}

// Changes only how the pixels are held, so the change count, alpha flags and run tables stay as
// they are.
std::uint32_t* MemoryImage::GetBits() {
  if (mBits) return mBits.get();
  const std::size_t pixels = PixelCount(*this);
  mBits = AllocatePixelWords(pixels + 1);
  mBits[pixels] = BitsGuard;
  // The palette is tried before the display copy, because while a palette exists that copy holds
  // one word per entry, not per pixel.
  if (mPalette && mPaletteIndices) {
    for (std::size_t i = 0; i < pixels; ++i) mBits[i] = mPalette[mPaletteIndices[i]];
    mPaletteIndices.reset();
    mPalette.reset();
    mNativeAlpha.reset();  // indexed by palette entry, it no longer fits
  } else if (mNativeAlpha) {
    const NativeDisplay& display = DisplayOf(mApp != nullptr ? mApp->GetNativeDisplay() : nullptr);
    for (std::size_t i = 0; i < pixels; ++i) mBits[i] = FromDisplayFormat(mNativeAlpha[i], display);
  } else if (mTextureData == nullptr || mApp == nullptr || !mApp->ReadBackImageBits(this)) {
    std::fill_n(mBits.get(), pixels, 0u);
  }
  return mBits.get();
}

void MemoryImage::SetBits(const std::uint32_t* bits, int width, int height, bool scan) {
  // Given the image's own buffer, this returns at once, with no new change count and no scan.
  if (bits == mBits.get()) return;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // A buffer of the right size is reused; otherwise the old one is freed before the new one is
  // allocated.
  if (width != mWidth || height != mHeight || !mBits) {
    mBits.reset();
    mWidth = width;
    mHeight = height;
    mBits = AllocatePixelWords(PixelCount(*this) + 1);
  }
  std::copy_n(bits, PixelCount(*this), mBits.get());
  NoteNewBits(scan);
}

// The picture's words hold one more than its pixels: room for the guard.
void MemoryImage::TakePicture(ImageLib::Image& picture, bool scan) {
  // The size is read first, since TakeBits empties the picture.
  const int width = picture.GetWidth(), height = picture.GetHeight();
  PixelWords bits = picture.TakeBits();
  const bool empty = !bits;
  // A picture without pixels still gets one word, because NoteNewBits writes the guard at index 0.
  mBits = empty ? AllocatePixelWords(1) : std::move(bits);
  mWidth = empty ? 0 : std::max(width, 0);
  mHeight = empty ? 0 : std::max(height, 0);
  NoteNewBits(scan);
}

// The 32-bit form, just written whole, is the only form left.
void MemoryImage::NoteNewBits(bool scan) {
  mPaletteIndices.reset();
  mPalette.reset();
  // The guard's place comes from the current size, so callers set mWidth, mHeight and mBits
  // beforehand.
  mBits[PixelCount(*this)] = BitsGuard;
  NoteBitsChanged();
  if (scan) ScanAlpha();
}

// The palette goes too: its indices no longer fit the new size.
void MemoryImage::Create(int width, int height) {
  mBits.reset();
  mPaletteIndices.reset();
  mPalette.reset();
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  // No buffer exists yet, so both flags are raised until a scan settles them.
  mHasTrans = true;
  mHasAlpha = true;
  NoteBitsChanged();
}

// The display copy may be the only form left after DropBits, so code that edits pixels must have
// called GetBits before this drops it.
void MemoryImage::NoteBitsChanged() {
  mBitsDirty = true;
  ++mChangeCount;
  mNativeAlpha.reset();
  mRLAlpha.reset();
  mRLAdditive.reset();
}

void MemoryImage::NoteBitsChangedIn(const Rect& rect) {
  // Both answers are taken before NoteBitsChanged, which marks the flags dirty and raises the
  // count they are compared with.
  const bool scanned = !mBitsDirty;
  const bool follows = mChangedPartsCount == mChangeCount;
  NoteBitsChanged();
  const Rect part = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  // A change noted without a rectangle breaks the chain and the list restarts at one. Otherwise
  // entries move up by one: with two kept, 0 and 1 move to 1 and 2, and once four are kept the
  // oldest falls off.
  mChangedPartsKept = follows ? std::min(mChangedPartsKept + 1, kChangedPartsKept) : 1;
  std::copy_backward(mChangedParts.begin(), mChangedParts.begin() + mChangedPartsKept - 1,
                     mChangedParts.begin() + mChangedPartsKept);
  mChangedParts[0] = part;
  mChangedPartsCount = mChangeCount;
  // If the flags were already stale, scanning this part alone would miss the earlier changes, so
  // they stay dirty for a full scan.
  if (!scanned || mForced || !mBits) return;
  for (int y = part.y; y < part.y + part.height; ++y)
    ScanAlphaRun(mBits.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + part.x,
                 static_cast<std::size_t>(part.width), mHasTrans, mHasAlpha);
  mBitsDirty = false;
}

std::optional<Rect> MemoryImage::ChangedSince(std::int32_t count) const {
  // Subtracted in 64 bits so that distant counts cannot overflow. With the count now 9 and 7 asked
  // for, the two newest rectangles are joined; asking for 9 gives no value rather than an empty
  // rectangle.
  const std::int64_t changes = std::int64_t{mChangeCount} - count;
  if (mChangedPartsCount != mChangeCount || changes < 1 || changes > mChangedPartsKept) return std::nullopt;
  Rect changed;
  for (int i = 0; i < changes; ++i) changed = changed.Union(mChangedParts[static_cast<std::size_t>(i)]);
  return changed.width > 0 && changed.height > 0 ? changed : Rect();
}

void MemoryImage::ScanAlpha() {
  if (!mBitsDirty || mForced) return;
  // Block by block, stopping once both are found: a sprite's clear border
  // and soft edge tell both within its first rows.
  auto scan = [this](const std::uint32_t* words, std::size_t count) {
    mHasTrans = mHasAlpha = false;
    std::size_t i = 0;
    for (; i + kAlphaBlock <= count && !(mHasTrans && mHasAlpha); i += kAlphaBlock)
      ScanAlphaRun(words + i, kAlphaBlock, mHasTrans, mHasAlpha);
    // Takes the words after the last whole block: of 100 words, the final 36. After an early stop
    // with a whole block still ahead it is skipped.
    if (i + kAlphaBlock > count) ScanAlphaRun(words + i, count - i, mHasTrans, mHasAlpha);
  };
  if (mBits) {
    scan(mBits.get(), PixelCount(*this));
  } else if (mPalette) {
    scan(mPalette.get(), kPaletteSize);
  } else {
    // With neither form at hand, the flags describe an image of zero words.
    mHasTrans = true;
    mHasAlpha = false;
  }
  mBitsDirty = false;
}

void MemoryImage::SetAlphaFlags(bool hasTrans, bool hasAlpha) {
  mForced = true;
  mHasTrans = hasTrans;
  mHasAlpha = hasAlpha;
}

void MemoryImage::NoteVolatile(bool isVolatile) { mVolatile = isVolatile; }

// A copy already held is returned whatever display is passed, so a new pixel layout needs
// FreeNativeAlpha first.
std::uint32_t* MemoryImage::GetNativeAlpha(const NativeDisplay* display) {
  if (mNativeAlpha) return mNativeAlpha.get();
  // Scanned while the straight words are at hand: DropBits discards them right after this call,
  // and ScanAlpha cannot read the display copy.
  ScanAlpha();
  const NativeDisplay& format = DisplayOf(display);
  const bool palettised = mPalette && mPaletteIndices;
  const std::uint32_t* words = palettised ? mPalette.get() : GetBits();
  const std::size_t count = palettised ? kPaletteSize : PixelCount(*this);
  mNativeAlpha = Allocate<std::uint32_t>(count);
  ToDisplayFormat(mNativeAlpha.get(), words, count, format);
  return mNativeAlpha.get();
}

std::uint8_t* MemoryImage::GetRLAlpha() {
  ScanAlpha();
  if (mRLAlpha) return mRLAlpha.get();
  if (mPalette && mPaletteIndices) {
    const std::uint32_t* palette = mPalette.get();
    const std::uint8_t* indices = mPaletteIndices.get();
    mRLAlpha = EncodeRuns(mWidth, mHeight, [=](std::size_t i) { return AlphaClass(palette[indices[i]]); });
  } else {
    // The display copy serves as well, since it too has alpha in the top byte, and using it avoids
    // rebuilding the 32-bit form.
    const std::uint32_t* words = mNativeAlpha ? mNativeAlpha.get() : GetBits();
    mRLAlpha = EncodeRuns(mWidth, mHeight, [=](std::size_t i) { return AlphaClass(words[i]); });
  }
  return mRLAlpha.get();
}

std::uint8_t* MemoryImage::GetRLAdditive(const NativeDisplay* display) {
  if (mRLAdditive) return mRLAdditive.get();
  // The table has one word per palette entry or one per pixel, and the branches below index it to
  // match.
  const std::uint32_t* native = GetNativeAlpha(display);
  if (mPalette && mPaletteIndices) {
    const std::uint8_t* indices = mPaletteIndices.get();
    mRLAdditive = EncodeRuns(mWidth, mHeight, [=](std::size_t i) { return AdditiveClass(native[indices[i]]); });
  } else {
    mRLAdditive = EncodeRuns(mWidth, mHeight, [=](std::size_t i) { return AdditiveClass(native[i]); });
  }
  return mRLAdditive.get();
}

void MemoryImage::DropBits() {
  // Remembered even when nothing can be dropped yet, so that ReapplyForms tries again.
  mDropBitsWanted = true;
  if (mApp != nullptr && mApp->Is3DAccelerated()) {
    if (mTextureData == nullptr) return;  // the bits are still needed to make the texture
  } else {
    if (!mBits && !mPaletteIndices) return;
    // Must come before the reset below, or the pixels would be lost.
    GetNativeAlpha(mApp != nullptr ? mApp->GetNativeDisplay() : nullptr);
  }
  mBits.reset();
  // Without a texture the palette and indices stay, because the display copy is looked up through
  // them.
  if (mTextureData != nullptr) {
    mPaletteIndices.reset();
    mPalette.reset();
  }
}

void MemoryImage::FreeSoftwareTables() {
  // The display copy may be the only form, so the words are rebuilt from it before it is freed;
  // afterwards GetBits could find only zeros.
  if (!mBits && !mPaletteIndices) GetBits();
  mNativeAlpha.reset();
  mRLAdditive.reset();
  mRLAlpha.reset();
}

// The alpha runs are kept, as they do not depend on the display's channel layout.
void MemoryImage::FreeNativeAlpha() {
  if (!mBits && !mPaletteIndices) GetBits();
  mNativeAlpha.reset();
  mRLAdditive.reset();
}

void MemoryImage::FreeTexture() {
  if (mApp != nullptr) mApp->Remove3DData(this);
}

void MemoryImage::FreeDerivedData() {
  // Goes before FreeTexture because its GetBits may have to read the pixels back from the texture.
  FreeSoftwareTables();
  FreeTexture();
}

void MemoryImage::ReapplyForms() {
  // Palettising comes first: it rebuilds the 32-bit words and drops the display copy, which would
  // undo DropBits.
  if (mPalettiseWanted) MakePalettised();
  if (mDropBitsWanted) DropBits();
}

bool MemoryImage::MakePalettised() {
  ScanAlpha();
  if (mPalette) return true;
  const std::uint32_t* bits = GetBits();
  std::unique_ptr<std::uint8_t[]> indices = Allocate<std::uint8_t>(PixelCount(*this));
  // Entries past the colours in use repeat entry 0, so the palette's alpha scan
  // sees only colours of the image.
  std::unique_ptr<std::uint32_t[]> palette = Allocate<std::uint32_t>(kPaletteSize);
  std::fill_n(palette.get(), kPaletteSize, PixelCount(*this) > 0 ? bits[0] : 0u);
  if (!BuildPalette(bits, mWidth, mHeight, indices.get(), palette.get())) {
    // On failure the 32-bit form stays in use, and clearing the wish keeps ReapplyForms from
    // trying again.
    mPalettiseWanted = false;
    return false;
  }
  mPaletteIndices = std::move(indices);
  mPalette = std::move(palette);
  mBits.reset();
  // It held one word per pixel and would now be read as one per palette entry. The run tables
  // stay, being per pixel in either form.
  mNativeAlpha.reset();
  mPalettiseWanted = true;
  return true;
}

// A rectangle reaching past the image is cut to it; one wholly outside leaves
// the lock empty.
void MemoryImage::do_lock(Lock& lock, const Rect& rect, int) {
  const Rect inside = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (inside.width <= 0 || inside.height <= 0) return;
  // Called only once something is left to lock, since it may allocate the buffer and gives up a
  // palette.
  std::uint32_t* bits = GetBits();
  lock.mRect = inside;
  lock.mBits = bits + static_cast<std::size_t>(inside.y) * mWidth + inside.x;
  // The pitch is in bytes: a width of 100 gives 400.
  lock.mPitch = mWidth * 4;
}

void MemoryImage::do_unlock(Lock& lock) {
  if (lock.mMode != 0 && lock.mMode != 2 && lock.mMode != 3) return;  // read only
  // Set first because ScanAlpha returns at once while the flags count as current.
  mBitsDirty = true;
  ScanAlpha();
}

Color MemoryImage::do_get_pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color(0u);
  // Reading even one pixel turns a palettised image back into its 32-bit form.
  return Color(GetBits()[static_cast<std::size_t>(y) * mWidth + x]);
}

std::int32_t MemoryImage::RasterFormat() const {
  // An image that a scan merely found opaque still reports 8888; the other format needs flags set
  // through SetAlphaFlags.
  return mForced && !mHasAlpha && !mHasTrans ? kRasterFormat888 : kRasterFormat8888;
}

}  // namespace Kite
