/*
 * Measures and draws text in bitmap fonts whose glyphs are stacked from the layers of a FontData.
 * Point size, scale and tags decide which layers are active; changing one only marks the list
 * stale, and the next measuring or drawing call rebuilds it. A draw first turns the text into one
 * command per glyph and active layer, sorted into buckets by drawing order, and then passes runs
 * of similar glyphs to the Graphics. The command pool is shared by all image fonts, so a draw
 * holds its lock from start to finish.
 */
#include "engine/ImageFont.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/CriticalLock.hpp"
#include "engine/DDImage.hpp"
#include "engine/FontData.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/string_utilities.hpp"
#include "engine/Truncate.hpp"

namespace Kite {

namespace {

// One glyph to draw. A draw collects them into buckets by drawing order so
// that glyphs of lower order come first across all layers.
struct DrawCommand {
  // Borrowed from the active layer; null when the layer has no image, and such a command is
  // skipped when drawing.
  Image* image = nullptr;
  int x = 0;
  int y = 0;
  Rect source;
  int drawMode = -1;  // -1 keeps the context's mode
  Color color;
  // The following command of the same bucket. It points into the shared pool, so it means nothing
  // once the draw ends.
  DrawCommand* next = nullptr;
};

// Counts commands, not characters: with four active layers the pool is full after 1024 characters.
constexpr int kPoolSize = 4096;
// Orders are shifted by 128 before use, so -128 to 127 each get a bucket of their own.
constexpr int kBucketCount = 256;

// Shared by every image font, under the lock, so that a draw allocates nothing.
struct DrawState {
  // Must be held before any other member is touched.
  CriticalLock lock;
  std::array<DrawCommand, kPoolSize> pool;
  std::array<DrawCommand*, kBucketCount> heads{};
  // The last command of each bucket, so that appending keeps text order within the bucket without
  // walking the list.
  std::array<DrawCommand*, kBucketCount> tails{};
  std::vector<GlyphBlit> run;  // the glyphs of one DrawRun

  // A run never holds more glyphs than the pool has commands, so this one reservation is enough.
  DrawState() { run.reserve(kPoolSize); }
};

bool SameBlit(const DrawCommand& a, const DrawCommand& b) {
  return a.image == b.image && a.drawMode == b.drawMode && a.color == b.color;
}

// The run's glyphs in the mode and colour of its first command.
void DrawRun(Graphics* g, const DrawCommand& first, std::vector<GlyphBlit>& run) {
  // The mode is put back after every run, so that a later run with mode -1 gets the context's mode
  // and not that of the layer before it. The colour is left changed; DrawUnits restores it at the
  // end.
  const int savedMode = g->GetDrawMode();
  if (first.drawMode != -1) g->SetDrawMode(first.drawMode);
  g->SetColor(first.color);
  g->DrawGlyphs(first.image, run.data(), run.size());
  g->SetDrawMode(savedMode);
  // Keeps the capacity. DrawUnits also takes the empty run as the sign that the next command
  // starts a new one.
  run.clear();
}

DrawState& SharedDrawState() {
  static DrawState state;
  return state;
}

// Glyph after glyph onto one surface image: its surface is locked once for
// the whole text instead of once a glyph (the blits' own locks nest in it).
class SurfaceHold {
 public:
  // For any other image, for the 3-D screen, or when the lock fails, held_ stays null and the
  // glyphs are drawn without the outer lock.
  explicit SurfaceHold(Image* image) {
    auto* surface = dynamic_cast<DDImage*>(image);
    if (surface != nullptr && surface->mSurface != nullptr && !surface->Uses3DScreen() && surface->LockSurface())
      held_ = surface;
  }
  ~SurfaceHold() {
    if (held_ != nullptr) held_->UnlockSurface();
  }
  SurfaceHold(const SurfaceHold&) = delete;
  SurfaceHold& operator=(const SurfaceHold&) = delete;

 private:
  DDImage* held_ = nullptr;
};

// Answered for a character that a layer does not define, so that callers can read its fields
// without a null test.
const CharData kNoChar;

const CharData& CharOf(const FontLayer& layer, std::uint16_t code) {
  const CharData* data = layer.FindChar(code);
  return data != nullptr ? *data : kNoChar;
}

// The pair is stored with its first character and looked up by the second; a pair that is not
// listed has no kerning.
int KerningOf(const CharData& data, std::uint16_t next) {
  const auto found = data.mKerning.find(next);
  return found == data.mKerning.end() ? 0 : found->second;
}

int Clamped(std::int64_t value) {
  constexpr std::int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, low, high));
}

// A channel of the colour through the layer's multiplier and addend, in 64
// bits: descriptor colours may be anything; the result is a channel.
int Component(int color, int mult, int add) {
  // For example 200 with multiplier 128 and addend 10 gives 25600 / 255 = 100, then 110.
  // Multiplier 255 with addend 0 leaves a channel as it is.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{color} * mult / 255 + add, 0, 255));
}

// The redrawn glyph strip of a layer is bounded, whatever its glyph sizes and
// the scale: a strip past these is a font error and the layer draws nothing.
constexpr std::int64_t kMaxStripExtent = 1 << 16;
// At the full length of 65536 pixels this leaves room for a strip 256 pixels high.
constexpr std::int64_t kMaxStripPixels = 1 << 24;

// The characters the define "nocolorcharlist" names: its text without the
// outer parentheses, the separating commas and spaces; a comma listed as a
// character stays.
std::wstring NoColorChars(const std::wstring& defineText) {
  std::wstring text = defineText;
  // Only the first opening and the last closing parenthesis go, so others inside the list remain
  // as characters.
  if (const auto open = text.find(L'('); open != std::wstring::npos) text.erase(open, 1);
  if (const auto close = text.rfind(L')'); close != std::wstring::npos) text.erase(close, 1);
  // Where a listed comma goes back in. Commas are removed from left to right, so later removals
  // happen at or after this position and do not shift it.
  std::optional<std::size_t> listedComma;
  for (std::size_t comma; (comma = text.find(L',')) != std::wstring::npos;) {
    // A comma directly followed by another is a listed character and its separator. "a, ,, b"
    // loses all its commas, gets one back at index 2, and ends as "a,b" once the spaces are gone.
    if (comma + 1 < text.size() && text[comma + 1] == L',') listedComma = comma;
    text.erase(comma, 1);
  }
  if (listedComma) text.insert(*listedComma, 1, L',');
  std::erase(text, L' ');
  return text;
}

}  // namespace

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mLayer(other.mLayer), mImage(other.mImage), mOwnsImage(other.mOwnsImage) {
  // An owned strip is duplicated because each destructor deletes its own; a borrowed image stays
  // shared. The cast holds because MakeActiveLayer creates owned images as MemoryImage.
  if (mOwnsImage) mImage = new MemoryImage(*static_cast<MemoryImage*>(other.mImage));
  for (std::size_t block = 0; block < mGlyphRects.size(); ++block)
    if (other.mGlyphRects[block]) mGlyphRects[block] = std::make_unique<RectBlock>(*other.mGlyphRects[block]);
}

ActiveFontLayer::~ActiveFontLayer() {
  if (mOwnsImage) delete mImage;
}

// The high byte picks the block and the low byte the entry: 0x2019 is entry 0x19 of block 0x20. A
// missing block falls back to block 0, and without that the result is a default Rect.
Rect ActiveFontLayer::GlyphRect(std::uint16_t code) const {
  const RectBlock* block = mGlyphRects[code >> 8] ? mGlyphRects[code >> 8].get() : mGlyphRects[0].get();
  return block == nullptr ? Rect() : (*block)[code & 0xFF];
}

// Takes the reference that the destructor releases. The loading constructors delegate here, so
// once this has run the destructor also cleans up if their own bodies throw.
ImageFont::ImageFont(FontData* data) : mFontData(data) { mFontData->AddRef(); }

ImageFont::ImageFont(KiteAppBase* app, const std::string& descriptorPath) : ImageFont(new FontData) {
  mFontData->LoadFromFile(app, descriptorPath);
  // The size has to be set before the layers are built, since it decides which of them are active.
  // If loading leaves the data uninitialised, no layer is built, and the font measures 0 and draws
  // nothing.
  mPointSize = mFontData->mDefaultPointSize;
  BuildActiveLayers();
  mActiveLayersValid = true;
}

ImageFont::ImageFont(MemoryImage* image, const std::string& widthListPath) : ImageFont(new FontData) {
  mFontData->LoadWidthList(image, widthListPath);
  mPointSize = mFontData->mDefaultPointSize;
  BuildActiveLayers();
  mActiveLayersValid = true;
}

ImageFont::ImageFont(MemoryImage* image) : ImageFont(new FontData) {
  // No descriptor is read here, so the flag that BuildActiveLayers and DrawUnits test is set by
  // hand.
  mFontData->mInitialized = true;
  mPointSize = mFontData->mDefaultPointSize;
  mFontData->AddImageLayer(image);
}

// A stale layer list is not worth copying: the copy starts empty and, with the flag false, builds
// its own. The copied layers may point into the font data because both fonts hold a reference to
// it.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      mFontData(other.mFontData),
      mPointSize(other.mPointSize),
      mTags(other.mTags),
      mActiveLayersValid(other.mActiveLayersValid),
      mActiveLayers(other.mActiveLayersValid ? other.mActiveLayers : std::list<ActiveFontLayer>()),
      mScale(other.mScale),
      mNoColorChars(other.mNoColorChars) {
  mFontData->AddRef();
}

ImageFont::~ImageFont() {
  // The active layers point at layers and images of the font data, so they must go before the
  // reference is released.
  mActiveLayers.clear();
  mFontData->Release();
}

Font* ImageFont::Duplicate() { return new ImageFont(*this); }

// Several setters in a row cost one rebuild. BuildActiveLayers does not set the flag itself, so
// whoever calls it directly has to.
void ImageFont::EnsureActiveLayers() {
  if (mActiveLayersValid) return;
  BuildActiveLayers();
  mActiveLayersValid = true;
}

void ImageFont::SetPointSize(int pointSize) {
  mPointSize = pointSize;
  mActiveLayersValid = false;
}

void ImageFont::SetScale(double scale) {
  mScale = scale;
  mActiveLayersValid = false;
}

int ImageFont::GetDefaultPointSize() const { return mFontData->mDefaultPointSize; }

bool ImageFont::AddTag(const std::string& tag) {
  if (HasTag(tag)) return false;
  mTags.push_back(UpperCaseWide(WidenBytes(tag)));
  mActiveLayersValid = false;
  return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
  const auto found = std::find(mTags.begin(), mTags.end(), UpperCaseWide(WidenBytes(tag)));
  if (found == mTags.end()) return false;
  mTags.erase(found);
  mActiveLayersValid = false;
  return true;
}

bool ImageFont::HasTag(const std::string& tag) const {
  return std::find(mTags.begin(), mTags.end(), WidenBytes(tag)) != mTags.end();
}

std::wstring ImageFont::GetDefineText(const std::string& name) {
  const DataElement* value = mFontData->LookupDefine(WidenBytes(name));
  return value == nullptr ? std::wstring() : DescParserW::ValueToText(*value);
}

// Only codes below 256 have an entry in the map; higher ones pass unchanged.
std::uint16_t ImageFont::MapChar(std::uint16_t code) const { return code < 256 ? mFontData->mCharMap[code] : code; }

void ImageFont::BuildActiveLayers() {
  if (!mFontData->mInitialized) return;
  mNoColorChars = NoColorChars(GetDefineText("nocolorcharlist"));
  mActiveLayers.clear();
  // MakeActiveLayer folds each layer into these figures, so they start afresh with every rebuild.
  mAscent = 0;
  mAscentPadding = 0;
  mHeight = 0;
  mLineSpacingOffset = 0;
  bool first = true;
  // An exact comparison: AddTag stores upper case, so a layer's tag has to be in upper case to
  // match.
  const auto hasTag = [this](const std::wstring& tag) { return std::find(mTags.begin(), mTags.end(), tag) != mTags.end(); };
  for (const FontLayer& layer : mFontData->mLayerList) {
    // Both ends of the size range are included, and a maximum of -1 means no upper limit.
    const bool sized = mPointSize >= layer.mMinPointSize && (layer.mMaxPointSize >= mPointSize || layer.mMaxPointSize == -1);
    const bool tagged = std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), hasTag) &&
                        std::none_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), hasTag);
    if (!sized || !tagged) continue;
    // The active list keeps the order of the font's layers. The first one sets the padding and
    // line spacing outright, because the starting 0 could otherwise win the minimum or maximum.
    MakeActiveLayer(layer, first);
    first = false;
  }
}

// Makes one layer ready at the current size and scale, either by redrawing its glyphs into a strip
// of its own or by borrowing the layer's image, then merges its measures into the font's. The
// address of the layer is kept, so it must not move while the entry lives.
void ImageFont::MakeActiveLayer(const FontLayer& layer, bool first) {
  ActiveFontLayer& active = mActiveLayers.emplace_back(&layer);
  double divisor = 1.0;
  double factor = mScale;
  // A layer with point size 0 has no size of its own and follows the scale alone.
  const bool redraw = mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize);
  if (redraw && layer.mPointSize != 0) {
    divisor = layer.mPointSize;
    // A layer of size 20 drawn at size 15 and scale 2 gets 30 / 20, so a glyph 10 wide becomes 15
    // wide. Without a redraw factor and divisor are both 1.
    factor = mPointSize * mScale;
  }

  if (redraw) {
    // The glyphs at the wanted size, side by side in one row.
    auto* image = new MemoryImage;
    active.mImage = image;
    active.mOwnsImage = true;
    std::int64_t runningX = 0;
    int tallest = 0;
    // Blocks after the limit is passed are not laid out, since the strip is refused below anyway.
    for (std::size_t block = 0; block < layer.mCharData.size() && runningX <= kMaxStripExtent; ++block) {
      if (!layer.mCharData[block]) continue;
      auto& rects = active.mGlyphRects[block] = std::make_unique<ActiveFontLayer::RectBlock>();
      for (std::size_t entry = 0; entry < 256; ++entry) {
        const Rect& source = (*layer.mCharData[block])[entry].mImageRect;
        const int width = TruncateToInt(factor * source.width / divisor);
        const int height = TruncateToInt(source.height * factor / divisor);
        (*rects)[entry] = Rect(static_cast<int>(std::min(runningX, kMaxStripExtent)), 0, width, height);
        tallest = std::max(tallest, height);
        runningX += width;
      }
    }
    if (runningX > kMaxStripExtent || tallest > kMaxStripExtent || runningX * tallest > kMaxStripPixels) {
      mFontData->ReportError(L"Glyph strip too large");
      // Without rectangles GlyphRect answers a default Rect for every code, and the strip is
      // created with no size. The layer's measures still count below.
      for (auto& rects : active.mGlyphRects) rects.reset();
      runningX = 0;
      tallest = 0;
    }
    image->Create(static_cast<int>(runningX), tallest);
    if (MemoryImage* glyphs = layer.mImage) {
      // Each glyph is stretched from its place on the layer's image to its place on the strip. A
      // layer without an image leaves the strip blank.
      Graphics g(image);
      for (std::size_t block = 0; block < layer.mCharData.size(); ++block)
        if (layer.mCharData[block] && active.mGlyphRects[block])
          for (std::size_t entry = 0; entry < 256; ++entry)
            g.DrawImage(glyphs, (*active.mGlyphRects[block])[entry], (*layer.mCharData[block])[entry].mImageRect);
    }
    image->MakePalettised();
  } else {
    // The image and rectangles serve as they are. The image stays with the font data, so
    // mOwnsImage is not set.
    active.mImage = static_cast<MemoryImage*>(layer.mImage);
    for (std::size_t block = 0; block < layer.mCharData.size(); ++block) {
      if (!layer.mCharData[block]) continue;
      auto& rects = active.mGlyphRects[block] = std::make_unique<ActiveFontLayer::RectBlock>();
      for (std::size_t entry = 0; entry < 256; ++entry) (*rects)[entry] = (*layer.mCharData[block])[entry].mImageRect;
    }
  }

  const auto scaled = [&](int value) { return TruncateToInt(value * factor / divisor); };
  mAscent = std::max(mAscent, scaled(layer.mAscent));
  // A layer that gives no height counts with its default height.
  mHeight = std::max(mHeight, scaled(layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight));
  // The smallest padding wins, while ascent, height and line spacing take the largest: paddings of
  // 3 and 1 give 1.
  mAscentPadding = first ? scaled(layer.mAscentPadding) : std::min(mAscentPadding, scaled(layer.mAscentPadding));
  mLineSpacingOffset =
      first ? scaled(layer.mLineSpacingOffset) : std::max(mLineSpacingOffset, scaled(layer.mLineSpacingOffset));
}

// The advance of c after previous, taken from the widest active layer. Kerning and spacing are
// charged to the later character of a pair, so a previous of 0 adds neither and a text has one
// spacing fewer than characters.
int ImageFont::CharWidthKern(wchar_t c, wchar_t previous) {
  EnsureActiveLayers();
  const double size = mPointSize * mScale;
  const std::uint16_t code = MapChar(static_cast<std::uint16_t>(c));
  const std::uint16_t before = previous == 0 ? 0 : MapChar(static_cast<std::uint16_t>(previous));
  // Empty until a layer has been measured, so that a negative advance is not mistaken for less
  // than an initial 0.
  std::optional<int> widest;
  for (const ActiveFontLayer& active : mActiveLayers) {
    const FontLayer& layer = *active.mLayer;
    const double ratio = layer.mPointSize != 0 ? size / layer.mPointSize : mScale;
    const int width = layer.mPointSize != 0 ? TruncateToInt(CharOf(layer, code).mWidth * size / layer.mPointSize)
                                            : TruncateToInt(CharOf(layer, code).mWidth * mScale);
    int extra = 0;
    // Kerning and spacing are summed before truncation: -1 and 2 at ratio 1.5 give 1.
    if (previous != 0)
      extra = TruncateToInt((KerningOf(CharOf(layer, before), code) + static_cast<double>(layer.mSpacing)) * ratio);
    const int advance = SaturatingAdd(width, extra);
    widest = std::max(widest.value_or(advance), advance);
  }
  return widest.value_or(0);
}

int ImageFont::CharWidth(wchar_t c) { return CharWidthKern(c, 0); }

int ImageFont::StringWidth(const std::wstring& text) {
  int width = 0;
  wchar_t previous = 0;
  for (wchar_t c : text) {
    // For "AV" this adds the plain width of A and then the width of V with the A-V kerning. The
    // sum stops at the int limits instead of wrapping.
    width = SaturatingAdd(width, CharWidthKern(c, previous));
    previous = c;
  }
  return width;
}

// Through unsigned char, byte 0xE9 stays 233; a signed char would turn into 0xFFE9 and miss the
// character map.
int ImageFont::CharWidth(char c) { return CharWidth(static_cast<wchar_t>(static_cast<unsigned char>(c))); }

int ImageFont::CharWidthKern(char c, char previous) {
  return CharWidthKern(static_cast<wchar_t>(static_cast<unsigned char>(c)),
                       static_cast<wchar_t>(static_cast<unsigned char>(previous)));
}

int ImageFont::StringWidth(const std::string& text) { return StringWidth(WidenBytes(text)); }

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const Rect& clipRect) {
  DrawStringExtended(g, x, y, text, color, clipRect, nullptr, nullptr);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                           const Rect& clipRect) {
  DrawStringExtended(g, x, y, text, color, clipRect, nullptr, nullptr);
}

void ImageFont::DrawStringExtended(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                   const Rect&, std::vector<Rect>* drawnAreas, int* width) {
  DrawUnits(g, x, y, text, color, drawnAreas, width, true);
}

void ImageFont::DrawStringExtended(Graphics* g, int x, int y, const std::string& text, const Color& color,
                                   const Rect&, std::vector<Rect>* drawnAreas, int* width) {
  DrawUnits(g, x, y, WidenBytes(text), color, drawnAreas, width, false);
}

// Collects one command per glyph and layer, then draws them bucket by
// bucket. Characters listed in "nocolorcharlist" keep their own colours (drawn
// white through the colour) and take only the alpha; narrow text draws them black.
void ImageFont::DrawUnits(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                          std::vector<Rect>* drawnAreas, int* width, bool wide) {
  DrawState& state = SharedDrawState();
  CriticalLock::Lock lock(state.lock);
  // Only the lists need clearing: a pool entry is overwritten whole, its next pointer included,
  // before it is linked.
  state.heads.fill(nullptr);
  state.tails.fill(nullptr);
  if (drawnAreas != nullptr) drawnAreas->clear();
  if (!mFontData->mInitialized) {
    if (width != nullptr) *width = 0;
    return;
  }
  EnsureActiveLayers();
  const std::wstring& noColor = mNoColorChars;
  const bool colorize = g->GetColorizeImages();
  // Glyph colours only take effect while images are colourised. The early return above comes
  // before this change, so it has nothing to restore.
  g->SetColorizeImages(true);

  int penX = x;
  int used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint16_t code = MapChar(static_cast<std::uint16_t>(text[i]));
    // The last character gets 0, which means no kerning and no spacing after it. CharWidthKern
    // charges the same pair to the second character instead.
    const std::uint16_t next = i + 1 < text.size() ? MapChar(static_cast<std::uint16_t>(text[i + 1])) : 0;
    // The list is compared with the code after mapping.
    const bool ownColors = noColor.find(static_cast<wchar_t>(code)) != std::wstring::npos;
    // Starts at the pen, so a character never moves it to the left, even with a negative advance.
    int furthestX = penX;
    for (const ActiveFontLayer& active : mActiveLayers) {
      // The pool is full: the rest of the text is neither drawn nor advanced over.
      if (used == kPoolSize) break;
      const FontLayer& layer = *active.mLayer;
      const CharData& data = CharOf(layer, code);
      const double m = layer.mPointSize != 0 ? mScale * mPointSize / layer.mPointSize : mScale;
      const int kerning = next != 0 ? KerningOf(data, next) : 0;
      int destX, destY, advance, extra;
      // Sums of font values in 64 bits and positions held inside the int
      // range: no value a font holds can overflow them.
      const std::int64_t offsetX = std::int64_t{layer.mOffset.x} + data.mOffset.x;
      const std::int64_t offsetY = std::int64_t{layer.mOffset.y} + data.mOffset.y;
      const std::int64_t spacing = std::int64_t{kerning} + layer.mSpacing;
      if (m != 1.0) {
        destX = SaturatingAdd(penX, TruncateToInt(m * static_cast<double>(offsetX)));
        // y is the baseline: with m 1.5, ascent 11 and offset 2, a y of 100 gives 100 - 13 = 87.
        // Unscaled, the same glyph lands at 91.
        destY = Clamped(y - std::int64_t{TruncateToInt(m * static_cast<double>(layer.mAscent - offsetY))});
        advance = TruncateToInt(m * data.mWidth);
        extra = next != 0 ? TruncateToInt(static_cast<double>(spacing) * m) : 0;
      } else {
        destX = Clamped(penX + offsetX);
        destY = Clamped(y + offsetY - layer.mAscent);
        advance = data.mWidth;
        extra = next != 0 ? Clamped(spacing) : 0;
      }

      const Color& mult = layer.mColorMult;
      const Color& add = layer.mColorAdd;
      Color glyphColor(Component(color.red, mult.red, add.red), Component(color.green, mult.green, add.green),
                       Component(color.blue, mult.blue, add.blue), Component(color.alpha, mult.alpha, add.alpha));
      if (ownColors) {
        const int own = wide ? 255 : 0;
        glyphColor = Color(own, own, own, glyphColor.alpha);
      }

      DrawCommand& command = state.pool[used++];
      command = DrawCommand{active.mImage, destX, destY, active.GlyphRect(code), layer.mDrawMode, glyphColor, nullptr};
      // Base order and glyph order both 0 land in bucket 128. Sums outside -128 to 127 share the
      // first or last bucket and keep their text order there.
      const int bucket = static_cast<int>(
          std::clamp<std::int64_t>(std::int64_t{layer.mBaseOrder} + data.mOrder + 128, 0, kBucketCount - 1));
      if (state.tails[bucket] != nullptr)
        state.tails[bucket]->next = &command;
      else
        state.heads[bucket] = &command;
      state.tails[bucket] = &command;
      // One rectangle per glyph and layer, in text order and not in drawing order, and not
      // clipped.
      if (drawnAreas != nullptr) drawnAreas->emplace_back(destX, destY, command.source.width, command.source.height);
      // All layers of a character start at the same pen position, and the one reaching furthest
      // sets the next: advances of 9 and 10 move it by 10.
      furthestX = std::max(furthestX, SaturatingAdd(penX, SaturatingAdd(advance, extra)));
    }
    penX = furthestX;
  }
  if (width != nullptr) *width = Clamped(std::int64_t{penX} - x);

  const Color savedColor = g->GetColor();
  // Held until the function returns and released before the shared lock, as it is declared later.
  const SurfaceHold hold(g->mDestImage);
  // Glyphs in a row of one image, mode and colour go to the context together.
  const DrawCommand* runStart = nullptr;
  // Lower buckets come first over the whole text, so a shadow layer of lower order lies under
  // every glyph of a higher one.
  for (DrawCommand* command : state.heads)
    for (; command != nullptr; command = command->next) {
      if (command->image == nullptr) continue;
      // The run is drawn before a differing command joins it; that empties it, and the next line
      // makes this command the new start.
      if (runStart != nullptr && !SameBlit(*command, *runStart)) DrawRun(g, *runStart, state.run);
      if (state.run.empty()) runStart = command;
      state.run.push_back(GlyphBlit{command->x, command->y, command->source});
    }
  // Draws what the loop still holds. runStart is null only when no command had an image.
  if (runStart != nullptr) DrawRun(g, *runStart, state.run);
  g->SetColor(savedColor);
  g->SetColorizeImages(colorize);
}

}  // namespace Kite
