#include "engine/SysFont.hpp"

#include <algorithm>
#include <cstdint>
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
// The sheet has room for this many cells; the two ranges below fill 481.
constexpr int kSheetCells = 514;

// The characters of the glyph sheet: the Latin-1 range from 31, then Cyrillic.
constexpr std::uint16_t kSheetRanges[][2] = {{31, 255}, {0x400, 0x4FF}};

// The smallest rectangle of a cell's pixels holding every covered one: the
// glyph's ink. Pixels outside it are transparent, so drawing the ink alone
// gives the same pixels as drawing the cell. Empty when nothing is covered.
Rect InkOf(const std::vector<std::uint8_t>& coverage, int sheetWidth, const Rect& cell) {
  int left = cell.x + cell.width, right = cell.x, top = cell.height, bottom = 0;
  for (int y = 0; y < cell.height; ++y) {
    const std::uint8_t* row = coverage.data() + static_cast<std::size_t>(y) * sheetWidth;
    for (int x = cell.x; x < cell.x + cell.width; ++x)
      if (row[x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = y + 1;
      }
  }
  return right > left ? Rect(left, top, right - left, bottom - top) : Rect(cell.x, 0, 0, 0);
}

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

SysFont::~SysFont() {
  mGlyphFont.reset();
  mGlyphImage.reset();
}

Font* SysFont::Duplicate() { return new SysFont(*this); }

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
  if (mGlyphFont == nullptr) CreateGlyphFont();
  mGlyphFont->DrawString(g, x, y, text, color, clipRect);
}

void SysFont::CreateGlyphFont() {
  const int cellWidth = 2 * CharWidth(L'W');
  const int padX = cellWidth / 4;
  const int padY = mHeight / 2;
  const int sheetWidth = kSheetCells * cellWidth;
  const int sheetHeight = 2 * mHeight;

  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(std::max(0, sheetWidth)) * std::max(0, sheetHeight));
  int cell = 0;
  if (mFont != nullptr)
    for (const auto& range : kSheetRanges)
      for (int code = range[0]; code <= range[1]; ++code, ++cell)
        mFont->draw(static_cast<char32_t>(code), cell * cellWidth + padX, padY, coverage.data(), sheetWidth,
                    sheetHeight);

  mGlyphImage = std::make_unique<MemoryImage>();
  mGlyphImage->Create(sheetWidth, sheetHeight);
  std::uint32_t* bits = mGlyphImage->GetBits();
  for (std::size_t i = 0; i < coverage.size(); ++i) bits[i] = static_cast<std::uint32_t>(coverage[i]) << 24 | 0xFFFFFF;
  mGlyphImage->NoteBitsChanged();

  mGlyphFont = std::make_unique<ImageFont>(mGlyphImage.get());
  FontLayer& layer = mGlyphFont->mFontData->mLayerList.front();
  layer.mAscent = mAscent;
  layer.mHeight = mHeight;
  cell = 0;
  for (const auto& range : kSheetRanges)
    for (int code = range[0]; code <= range[1]; ++code, ++cell) {
      CharData& data = layer.CharAt(static_cast<std::uint16_t>(code));
      const Rect ink = InkOf(coverage, sheetWidth, Rect(cell * cellWidth, 0, cellWidth, sheetHeight));
      data.mImageRect = ink;
      data.mWidth = CharWidth(static_cast<wchar_t>(code));
      data.mOffset = Point{ink.x - cell * cellWidth - padX, ink.y - padY};
    }
  mGlyphFont->EnsureActiveLayers();
}

}  // namespace Kite
