// A story phrase file, read as the text render control reads it; what reads
// whole must write back to bytes that read to the same bytes again, and each
// phrase's text is placed in the rectangle of its position and size and laid
// out and drawn there as the control's text spots draw it.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace {

bool read(const std::string& bytes, corva::kite::TextRenderControl::Phrases& phrases,
          corva::kite::TextRenderControl::Loops& loops) {
  std::stringbuf buffer(bytes, std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  return corva::kite::read_phrase_file(stream, phrases, loops);
}

// Fixed metrics: only the layout's arithmetic is exercised.
class BoxFont : public Kite::Font {
 public:
  BoxFont() {
    mHeight = 12;
    mAscent = 10;
    mLineSpacingOffset = 2;
  }
  int StringWidth(const std::wstring& text) override { return 6 * static_cast<int>(text.size()); }
  int CharWidth(wchar_t) override { return 6; }
  int CharWidthKern(wchar_t, wchar_t) override { return 6; }
  Kite::Font* Duplicate() override { return new BoxFont(*this); }
  void DrawString(Kite::Graphics*, int, int, const std::wstring&, const Kite::Color&, const Kite::Rect&) override {}
};

void draw(const corva::kite::TextRenderControl::ComicsPhrase& phrase) {
  static BoxFont font;
  static Kite::MemoryImage picture;
  if (picture.GetWidth() == 0) picture.Create(4, 4);
  corva::kite::TextSpot spot;
  spot.set_font(&font);
  spot.set_position(phrase.position);
  spot.set_dimensions(phrase.dimensions);
  spot.set_align(phrase.align);
  spot.set_rect_alignment_hor(phrase.rect_alignment_hor);
  spot.set_rect_alignment_ver(phrase.rect_alignment_ver);
  spot.set_text(L"Two words\\nand a second line");
  Kite::Graphics g(&picture);
  spot.draw(&g);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corva::kite::TextRenderControl::Phrases phrases;
  corva::kite::TextRenderControl::Loops loops;
  if (!read(std::string(reinterpret_cast<const char*>(data), size), phrases, loops)) return 0;
  const std::string written = corva::kite::phrase_file_bytes(phrases, loops);
  if (!read(written, phrases, loops) || corva::kite::phrase_file_bytes(phrases, loops) != written) std::abort();
  volatile std::int64_t sink = 0;
  for (const auto& phrase : phrases) {
    const corva::math::Rectangle2<int> box(phrase->position, phrase->dimensions);
    sink = sink + box.dimensions().width + box.dimensions().height;
    draw(*phrase);
  }
  return 0;
}
