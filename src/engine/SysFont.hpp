#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Font.hpp"

namespace platform {
class SystemFont;
}

namespace Kite {

class ImageFont;
class KiteAppBase;
class MemoryImage;

// A font made from an installed typeface. It measures text with the system
// font itself and draws through an image font of its own, a glyph sheet
// rendered at the first draw (the characters beyond ASCII when text first
// needs them): white glyphs whose alpha is their coverage.
class SysFont : public Font {
 public:
  // The process's application, the Cyrillic script and 96 pixels per inch.
  SysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline);
  // The script is a character set number; the resolution is the screen's.
  SysFont(KiteAppBase* app, const std::string& face, int pointSize, int script, bool bold, bool italic,
          bool underline);
  // The same typeface and size; the glyph sheet is not copied.
  SysFont(const SysFont& other);
  ~SysFont() override;

  // The right edge of the text laid out in lines; an ampersand is a character.
  int StringWidth(const std::wstring& text) override;
  void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                  const Rect& clipRect) override;
  Font* Duplicate() override;
  // The same typeface at the share of this one's character height.
  Font* DuplicateScaled(double scale) override;

  // The character height asked of the system font: the point size at the resolution.
  int mPixelHeight = 0;
  int mScript = 0;
  KiteAppBase* mApp = nullptr;
  std::unique_ptr<ImageFont> mGlyphFont;  // made at the first draw

 private:
  void InitFont(KiteAppBase* app, const std::string& face, int pointSize, int script, bool bold, bool italic,
                bool underline, bool useDeviceResolution);
  // A copy at another character height.
  SysFont(const SysFont& other, int pixelHeight);

  void AddMissingGlyphs(const std::wstring& text);
  // The index of the sheet range holding the code; the number of ranges for none.
  static std::size_t RangeOf(std::uint16_t code);
  void CreateGlyphFont();
  void AddSheetRange(std::size_t range);
  void AddGlyphs(const std::vector<int>& codes);
  std::uint32_t* GrowSheet(int width, int height);

  std::string mFace;
  bool mBold = false;
  bool mItalic = false;
  bool mUnderline = false;
  std::unique_ptr<platform::SystemFont> mFont;
  std::unique_ptr<MemoryImage> mGlyphImage;  // the sheet the glyph font draws from
  std::array<bool, 3> mRangesOnSheet{};       // the character ranges rendered on it so far
  std::set<std::uint16_t> mCodesOnSheet;      // the characters of no range rendered on it so far
};

}  // namespace Kite
