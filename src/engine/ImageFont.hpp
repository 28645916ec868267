#pragma once

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Font.hpp"
#include "engine/Rect.hpp"

namespace Kite {

class FontData;
class FontLayer;
class Image;
class KiteAppBase;
class MemoryImage;

// One layer of a font data as an image font uses it: the glyph image (the
// layer's own, or one redrawn at the font's size and owned here) and where
// each glyph lies in it, by the same blocks as the layer's character data.
class ActiveFontLayer {
 public:
  using RectBlock = std::array<Rect, 256>;

  explicit ActiveFontLayer(const FontLayer* layer) : mLayer(layer) {}
  ActiveFontLayer(const ActiveFontLayer& other);
  ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
  virtual ~ActiveFontLayer();

  // The glyph of the code, from block 0 when its own block is missing; the
  // empty rectangle when neither exists.
  Rect GlyphRect(std::uint16_t code) const;

  const FontLayer* mLayer;
  Image* mImage = nullptr;
  bool mOwnsImage = false;
  std::array<std::unique_ptr<RectBlock>, 256> mGlyphRects;
};

// The engine's bitmap font: measures and draws text from the layers of a
// shared font data that suit its point size, scale and tags. Narrow text is
// taken byte by byte as the codes 0 to 255.
class ImageFont : public Font {
 public:
  // From a descriptor file; whether it loaded shows in the font data.
  ImageFont(KiteAppBase* app, const std::string& descriptorPath);
  // From an image of glyphs side by side and a file of their widths.
  ImageFont(MemoryImage* image, const std::string& widthListPath);
  // One unnamed layer over the image (not owned); the caller fills its characters.
  explicit ImageFont(MemoryImage* image);
  ImageFont(const ImageFont& other);
  ~ImageFont() override;

  int StringWidth(const std::wstring& text) override;
  int CharWidth(wchar_t c) override;
  int CharWidthKern(wchar_t c, wchar_t previous) override;
  void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                  const Rect& clipRect) override;
  Font* Duplicate() override;

  virtual void BuildActiveLayers();
  // Draws the text (the clip rectangle is the context's own); the rectangle
  // of every glyph drawn goes to drawnAreas and the advance to width.
  virtual void DrawStringExtended(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                                  const Rect& clipRect, std::vector<Rect>* drawnAreas, int* width);
  virtual void DrawStringExtended(Graphics* g, int x, int y, const std::string& text, const Color& color,
                                  const Rect& clipRect, std::vector<Rect>* drawnAreas, int* width);
  int CharWidth(char c);
  int CharWidthKern(char c, char previous);
  int StringWidth(const std::string& text);
  void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clipRect);

  void SetPointSize(int pointSize);
  int GetPointSize() const { return mPointSize; }
  void SetScale(double scale);
  int GetDefaultPointSize() const;
  bool AddTag(const std::string& tag);
  bool RemoveTag(const std::string& tag);
  // Only a tag given in upper case can be found.
  bool HasTag(const std::string& tag) const;
  // The text of a name the descriptor defined; empty when undefined.
  std::wstring GetDefineText(const std::string& name);
  void EnsureActiveLayers();

  FontData* mFontData;
  int mPointSize = 0;
  std::vector<std::wstring> mTags;  // upper case
  bool mActiveLayersValid = false;
  std::list<ActiveFontLayer> mActiveLayers;  // elements never move: each may own its image
  double mScale = 1.0;
  // The characters the define "nocolorcharlist" names, read with the layers.
  std::wstring mNoColorChars;

 private:
  explicit ImageFont(FontData* data);
  void MakeActiveLayer(const FontLayer& layer, bool first);
  std::uint16_t MapChar(std::uint16_t code) const;
  void DrawUnits(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                 std::vector<Rect>* drawnAreas, int* width, bool wide);
};

}  // namespace Kite
