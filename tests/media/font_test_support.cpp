/*
 * Gives font tests images computed from a function, an application that hands out such images by
 * name, and a system font with fixed metrics. FixedSystemFonts swaps the platform's font opener
 * for one that records each request and returns a FixedFont, then puts the former opener back when
 * it is destroyed. Text layout can thus be checked without depending on the fonts of the machine.
 */
#include "media/font_test_support.hpp"

#include <algorithm>

#include "support/GoldenPicture.hpp"

namespace font_test {

Kite::MemoryImage* MakeImage(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
  auto* image = new Kite::MemoryImage;
  image->Create(width, height);
  std::uint32_t* bits = image->GetBits();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bits[y * width + x] = pixel(x, y);
  // The pixels were written straight through the pointer, so the image must be told that they
  // changed.
  image->NoteBitsChanged();
  return image;
}

Kite::MemoryImage* GlyphStrip(int count, int width, int height, const std::vector<std::uint32_t>& colors) {
  return MakeImage(count * width, height, [=](int x, int y) {
    const int inside = x % width;
    const bool frame = inside == 0 || inside == width - 1 || y == 0 || y == height - 1;
    // Colours repeat when there are fewer than glyphs, so the list must not be empty: with width 5
    // and 3 colours, x = 15 is in glyph 3 and takes colour 0.
    return frame ? colors[static_cast<std::size_t>(x / width) % colors.size()] : 0u;
  });
}

Kite::MemoryImage* FontTestApp::GetImage(const std::string& fileName, bool) {
  // Counted before the lookup, so failed loads show up too.
  ++loads[fileName];
  const auto found = images.find(fileName);
  return found == images.end() ? nullptr : found->second();
}

namespace {

class FixedFont : public platform::SystemFont {
 public:
  int ascent() const override { return 8; }
  int height() const override { return 11; }
  int advance(char32_t code) override { return code == U'W' ? 9 : code == U'&' ? 5 : code >= 0x2000 ? 0 : 6; }
  void draw(char32_t code, int x, int top, std::uint8_t* coverage, int width, int height) override {
    // Both loops are clipped to the coverage area. The top row gets half coverage, so blending can
    // be seen, and the last column of the advance stays empty: "W" fills 8 of its 9 pixels, and an
    // advance of 0 draws nothing.
    for (int y = std::max(0, top); y < std::min(height, top + ascent()); ++y)
      for (int px = std::max(0, x); px < std::min(width, x + advance(code) - 1); ++px)
        coverage[static_cast<std::size_t>(y) * width + px] = y == top ? 128 : 255;
  }
};

std::unique_ptr<platform::SystemFont> OpenFixedFont(const platform::SystemFontRequest& request) {
  FixedSystemFonts::requests().push_back(request);
  return std::make_unique<FixedFont>();
}

}  // namespace

FixedSystemFonts::FixedSystemFonts() : previous(platform::set_system_font_opener(OpenFixedFont)) { requests().clear(); }

FixedSystemFonts::~FixedSystemFonts() { platform::set_system_font_opener(previous); }

std::vector<platform::SystemFontRequest>& FixedSystemFonts::requests() {
  // A static list, because OpenFixedFont is a free function with no FixedSystemFonts object to
  // write to.
  static std::vector<platform::SystemFontRequest> made;
  return made;
}

std::string CompareWithGolden(const std::string& name, Kite::MemoryImage& image) {
  return test_support::CompareWithGolden(
      "media", name, test_support::PictureFromArgb(image.GetBits(), image.GetWidth(), image.GetHeight()));
}

}  // namespace font_test
