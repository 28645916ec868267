#include "engine/SysFont.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/FontData.hpp"
#include "engine/ImageFont.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "platform/system_font.hpp"

namespace Kite {

namespace {

constexpr int kRussianCharset = 204;
// Screens report this resolution; text is sized for it.
constexpr int kScreenPixelsPerInch = 96;
// The glyph sheet's width; its height is what the glyphs' ink needs.
constexpr int kSheetWidth = 1024;

// The characters of the glyph sheet: the Latin-1 range from 31, then
// Cyrillic. The first range, printable ASCII, is what nearly all text needs.
constexpr std::uint16_t kSheetRanges[][2] = {{31, 126}, {127, 255}, {0x400, 0x4FF}};

// The smallest rectangle of a cell's pixels holding every covered one: the
// glyph's ink. Pixels outside it are transparent, so drawing the ink alone
// gives the same pixels as drawing the cell. Empty when nothing is covered.
Rect InkOf(const std::vector<std::uint8_t>& coverage, int sheetWidth, const Rect& cell) {
  const auto covered = [](std::uint8_t pixel) { return pixel != 0; };
  int left = cell.x + cell.width, right = cell.x, top = cell.height, bottom = 0;
  for (int y = 0; y < cell.height; ++y) {
    const std::uint8_t* first = coverage.data() + static_cast<std::size_t>(y) * sheetWidth + cell.x;
    const std::uint8_t* last = first + cell.width;
    // Most rows of a cell are empty: one pass finds that, and a row with ink
    // is searched from both ends, not compared pixel by pixel.
    const std::uint8_t* from = std::find_if(first, last, covered);
    if (from == last) continue;
    const std::uint8_t* to = std::find_if(std::make_reverse_iterator(last), std::make_reverse_iterator(from), covered).base();
    left = std::min(left, cell.x + static_cast<int>(from - first));
    right = std::max(right, cell.x + static_cast<int>(to - first));
    top = std::min(top, y);
    bottom = y + 1;
  }
  return right > left ? Rect(left, top, right - left, bottom - top) : Rect(cell.x, 0, 0, 0);
}

// Clears the ink rectangle of a cell, the only pixels a glyph covered.
void ClearInk(std::vector<std::uint8_t>& cell, int cellWidth, const Rect& ink) {
  for (int y = ink.y; y < ink.y + ink.height; ++y) {
    std::uint8_t* row = cell.data() + static_cast<std::size_t>(y) * cellWidth + ink.x;
    std::fill(row, row + ink.width, std::uint8_t{0});
  }
}

// The covered pixels of the ink rectangle, row by row.
std::vector<std::uint8_t> InkCoverage(const std::vector<std::uint8_t>& cell, int cellWidth, const Rect& ink) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(ink.width) * ink.height);
  for (int y = ink.y; y < ink.y + ink.height; ++y) {
    const std::uint8_t* row = cell.data() + static_cast<std::size_t>(y) * cellWidth;
    pixels.insert(pixels.end(), row + ink.x, row + ink.x + ink.width);
  }
  return pixels;
}

struct PackedGlyph {
  int code;
  Rect ink;  // in its cell
  std::vector<std::uint8_t> coverage;
  Point at{};  // on the sheet
};

// Places rectangles in rows across a fixed width, a transparent pixel
// between neighbours so that a filtered, scaled glyph never samples another.
class SheetPacker {
 public:
  // Rows start at `top`, below what an earlier packing placed.
  SheetPacker(int width, int top) : width_(width), y_(top) {}
  Point place(int w, int h) {
    if (w == 0 || h == 0) return {};
    if (x_ + w > width_) {
      y_ += row_height_ + 1;
      x_ = 0;
      row_height_ = 0;
    }
    const Point at{x_, y_};
    x_ += w + 1;
    row_height_ = std::max(row_height_, h);
    return at;
  }
  int width() const { return width_; }
  int height() const { return y_ + row_height_; }

 private:
  int width_;
  int x_ = 0;
  int y_;
  int row_height_ = 0;
};

// The point size at the resolution, rounded to the nearest pixel.
int PixelsForPoints(int pointSize, int pixelsPerInch) {
  return static_cast<int>((static_cast<long long>(pointSize) * pixelsPerInch + 36) / 72);
}

}  // namespace

SysFont::SysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline) {
  InitFont(gAppBase, face, pointSize, kRussianCharset, bold, italic, underline, false);
}

SysFont::SysFont(KiteAppBase* app, const std::string& face, int pointSize, int script, bool bold, bool italic,
                 bool underline) {
  InitFont(app, face, pointSize, script, bold, italic, underline, true);
}

SysFont::SysFont(const SysFont& other)
    : Font(other),
      mPixelHeight(other.mPixelHeight),
      mScript(other.mScript),
      mApp(other.mApp),
      mFace(other.mFace),
      mBold(other.mBold),
      mItalic(other.mItalic),
      mUnderline(other.mUnderline),
      mFont(platform::open_system_font({mFace, mPixelHeight, mBold, mItalic, mUnderline})) {}

SysFont::SysFont(const SysFont& other, int pixelHeight) : SysFont(other) {
  mPixelHeight = std::max(1, pixelHeight);
  mFont = platform::open_system_font({mFace, mPixelHeight, mBold, mItalic, mUnderline});
  if (mFont != nullptr) {
    mHeight = mFont->height();
    mAscent = mFont->ascent();
  }
}

SysFont::~SysFont() {
  mGlyphFont.reset();
  mGlyphImage.reset();
}

Font* SysFont::Duplicate() { return new SysFont(*this); }

Font* SysFont::DuplicateScaled(double scale) {
  return new SysFont(*this, static_cast<int>(std::lround(mPixelHeight * scale)));
}

// The screen stand-in has no resolution of its own: both forms use the
// standard one.
void SysFont::InitFont(KiteAppBase* app, const std::string& face, int pointSize, int script, bool bold, bool italic,
                       bool underline, bool) {
  mApp = app;
  mFace = face;
  mScript = script;
  mBold = bold;
  mItalic = italic;
  mUnderline = underline;
  mPixelHeight = PixelsForPoints(pointSize, kScreenPixelsPerInch);
  mFont = platform::open_system_font({face, mPixelHeight, bold, italic, underline});
  if (mFont != nullptr) {
    mHeight = mFont->height();
    mAscent = mFont->ascent();
  }
}

int SysFont::StringWidth(const std::wstring& text) {
  if (mFont == nullptr) return 0;
  int widest = 0;
  int line = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      // A carriage return and line feed together break the line once.
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      line = 0;
      continue;
    }
    line += mFont->advance(static_cast<char32_t>(static_cast<std::uint16_t>(c)));
    widest = std::max(widest, line);
  }
  return widest;
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                         const Rect& clipRect) {
  AddMissingGlyphs(text);
  mGlyphFont->DrawString(g, x, y, text, color, clipRect);
}

// The sheet gets its first range at the first draw and a later range when a
// string first needs one of its characters: most text never does, and the
// others are hundreds of glyphs to render for every font. A character of no
// range (the code page's punctuation, "€", "Œ") joins the sheet alone when a
// string first holds it: the glyph font would otherwise draw the Latin-1
// glyph of its low byte in its place.
void SysFont::AddMissingGlyphs(const std::wstring& text) {
  static_assert(std::tuple_size_v<decltype(mRangesOnSheet)> == std::size(kSheetRanges));
  if (mGlyphFont == nullptr) CreateGlyphFont();
  std::vector<int> missing;
  for (const wchar_t c : text) {
    const auto code = static_cast<std::uint16_t>(c);
    const std::size_t range = RangeOf(code);
    if (range == std::size(kSheetRanges)) {
      if (code > kSheetRanges[0][1] && mCodesOnSheet.insert(code).second) missing.push_back(code);
    } else if (!mRangesOnSheet[range]) {
      AddSheetRange(range);
    }
  }
  if (!missing.empty()) AddGlyphs(missing);
}

std::size_t SysFont::RangeOf(std::uint16_t code) {
  std::size_t range = 0;
  while (range < std::size(kSheetRanges) && (code < kSheetRanges[range][0] || code > kSheetRanges[range][1])) ++range;
  return range;
}

void SysFont::CreateGlyphFont() {
  mGlyphImage = std::make_unique<MemoryImage>();
  mGlyphImage->Create(kSheetWidth, 0);
  mGlyphFont = std::make_unique<ImageFont>(mGlyphImage.get());
  FontLayer& layer = mGlyphFont->mFontData->mLayerList.front();
  layer.mAscent = mAscent;
  layer.mHeight = mHeight;
  AddSheetRange(0);
}

void SysFont::AddSheetRange(std::size_t range) {
  std::vector<int> codes;
  for (int code = kSheetRanges[range][0]; code <= kSheetRanges[range][1]; ++code) codes.push_back(code);
  AddGlyphs(codes);
  mRangesOnSheet[range] = true;
}

void SysFont::AddGlyphs(const std::vector<int>& codes) {
  // Each glyph is rendered into a cell twice the width of "W" by twice the
  // height, a quarter cell in and half a height down, and only its ink goes
  // on the sheet: cells side by side would take tens of megabytes a font.
  const int cellWidth = std::max(1, 2 * CharWidth(L'W'));
  const int cellHeight = std::max(1, 2 * mHeight);
  const Point pen{cellWidth / 4, mHeight / 2};
  std::vector<std::uint8_t> cell(static_cast<std::size_t>(cellWidth) * cellHeight);
  std::vector<PackedGlyph> glyphs;
  const int oldHeight = mGlyphImage->mHeight;
  SheetPacker packer(std::max(mGlyphImage->mWidth, cellWidth + 1), oldHeight > 0 ? oldHeight + 1 : 0);
  for (const int code : codes) {
    if (!glyphs.empty()) ClearInk(cell, cellWidth, glyphs.back().ink);
    if (mFont != nullptr) mFont->draw(static_cast<char32_t>(code), pen.x, pen.y, cell.data(), cellWidth, cellHeight);
    const Rect ink = InkOf(cell, cellWidth, Rect(0, 0, cellWidth, cellHeight));
    glyphs.push_back({code, ink, InkCoverage(cell, cellWidth, ink), packer.place(ink.width, ink.height)});
  }

  std::uint32_t* bits = GrowSheet(packer.width(), std::max({1, oldHeight, packer.height()}));
  for (const PackedGlyph& glyph : glyphs)
    for (int y = 0; y < glyph.ink.height; ++y)
      for (int x = 0; x < glyph.ink.width; ++x)
        bits[static_cast<std::size_t>(glyph.at.y + y) * packer.width() + glyph.at.x + x] =
            static_cast<std::uint32_t>(glyph.coverage[static_cast<std::size_t>(y) * glyph.ink.width + x]) << 24 |
            0xFFFFFF;
  mGlyphImage->NoteBitsChanged();

  FontLayer& layer = mGlyphFont->mFontData->mLayerList.front();
  for (const PackedGlyph& glyph : glyphs) {
    CharData& data = layer.CharAt(static_cast<std::uint16_t>(glyph.code));
    data.mImageRect = Rect(glyph.at.x, glyph.at.y, glyph.ink.width, glyph.ink.height);
    data.mWidth = CharWidth(static_cast<wchar_t>(glyph.code));
    data.mOffset = Point{glyph.ink.x - pen.x, glyph.ink.y - pen.y};
  }
  mGlyphFont->mActiveLayersValid = false;
  mGlyphFont->EnsureActiveLayers();
}

// The sheet at the new size, its glyphs kept where they are; around them it
// is transparent white, as the glyphs' own edges.
std::uint32_t* SysFont::GrowSheet(int width, int height) {
  std::vector<std::uint32_t> kept;
  if (mGlyphImage->mWidth > 0 && mGlyphImage->mHeight > 0) {
    const std::uint32_t* old = mGlyphImage->GetBits();
    kept.assign(old, old + static_cast<std::size_t>(mGlyphImage->mWidth) * mGlyphImage->mHeight);
  }
  const int oldWidth = mGlyphImage->mWidth;
  mGlyphImage->Create(width, height);
  std::uint32_t* bits = mGlyphImage->GetBits();
  std::fill(bits, bits + static_cast<std::size_t>(width) * height, 0x00FFFFFFu);
  for (std::size_t y = 0; oldWidth > 0 && y < kept.size() / static_cast<std::size_t>(oldWidth); ++y)
    std::copy_n(kept.data() + y * oldWidth, oldWidth, bits + y * static_cast<std::size_t>(width));
  return bits;
}

}  // namespace Kite
