// The image font of the titles: DejaVu Sans Bold in coral with a navy
// outline, the printable ASCII characters in one strip, and the descriptor
// that maps the characters to their places.
#include <cairo.h>

#include <cmath>
#include <sstream>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double font_size = 30;
constexpr double outline = 4;
constexpr int pad = 3;  // room for the outline around each glyph

// Printable ASCII; the backslash has no place in a title, and the descriptor
// could not name it.
std::string glyphs() {
  std::string all;
  for (char c = ' '; c <= '~'; ++c)
    if (c != '\\') all += c;
  return all;
}

// A character as a quoted descriptor token: the apostrophe in double quotes.
std::string char_token(char c) {
  if (c == '\'') return "\"'\"";
  return std::string("'") + c + "'";
}

struct Metrics {
  int ascent;
  int height;  // of a cell
  std::vector<int> advances;
};

Metrics measure() {
  Canvas probe(8, 8);
  Metrics metrics{};
  cairo_t* cr = probe.cr();
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, font_size);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  metrics.ascent = static_cast<int>(std::ceil(font.ascent));
  metrics.height = static_cast<int>(std::ceil(font.ascent + font.descent)) + 2 * pad;
  for (const char c : glyphs())
    metrics.advances.push_back(static_cast<int>(std::lround(probe.text_width(std::string(1, c), font_size, true))));
  return metrics;
}

}  // namespace

void generate_title_font(const ContentFolder& folder) {
  const Metrics metrics = measure();
  int strip_width = 0;
  for (const int advance : metrics.advances) strip_width += advance + 2 * pad;
  Canvas strip(strip_width, metrics.height);
  std::ostringstream chars, rects, widths, offsets;
  int x = 0;
  const std::string all = glyphs();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const char c = all[i];
    const int advance = metrics.advances[i];
    const int cell = advance + 2 * pad;
    strip.outlined_text(std::string(1, c), font_size, true, x + pad, pad + metrics.ascent, Align::left,
                        palette::coral, palette::navy, outline);
    const char* gap = i == 0 ? "" : " ";
    chars << gap << char_token(c);
    rects << gap << "(" << x << " 0 " << cell << " " << metrics.height << ")";
    widths << gap << advance;
    offsets << gap << "(" << -pad << " " << -pad << ")";
    x += cell;
  }
  write_picture(folder, "data/Gui/Fonts/title.png", strip);
  std::ostringstream descriptor;
  descriptor << "# Titles: DejaVu Sans Bold " << font_size << " px, coral outlined in navy.\n"
             << "SetDefaultPointSize " << font_size << ";\n"
             << "CreateLayer Main;\n"
             << "LayerSetImage Main 'title.png';\n"
             << "LayerSetAscent Main " << metrics.ascent << ";\n"
             << "LayerSetPointSize Main " << font_size << ";\n"
             << "LayerSetImageMap Main (" << chars.str() << ") (" << rects.str() << ");\n"
             << "LayerSetCharWidths Main (" << chars.str() << ") (" << widths.str() << ");\n"
             << "LayerSetCharOffsets Main (" << chars.str() << ") (" << offsets.str() << ");\n";
  folder.write("data/Gui/Fonts/title.txt", descriptor.str());
}

}  // namespace contentgen
