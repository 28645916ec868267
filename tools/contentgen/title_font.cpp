// The image fonts: the titles' (DejaVu Sans Bold in coral with a navy
// outline) and the strip writer every image font is made by.
#include <cairo.h>

#include <cmath>
#include <sstream>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "ImageFontStrip.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// Printable ASCII; the backslash has no place in a title, and the descriptor
// could not name it.
std::string glyphs() {
  std::string all;
  // Space to tilde is 95 characters, so 94 remain without the backslash. The order matters:
  // measure() stores advances in this order and write_image_font() reads them back by index.
  for (char c = ' '; c <= '~'; ++c)
    if (c != '\\') all += c;
  return all;
}

// A character as a quoted descriptor token: the apostrophe in double quotes.
std::string char_token(char c) {
  if (c == '\'') return "\"'\"";
  return std::string("'") + c + "'";
}

// Whole-pixel measurements shared by every cell of one strip; advances holds one entry per
// character, in the order of glyphs(), without padding.
struct Metrics {
  int pad;  // room for the outline and the edges' smoothing around each glyph
  int ascent;
  int height;  // of a cell
  std::vector<int> advances;
};

// Nothing is drawn here: the small probe canvas only supplies a cairo context to measure with.
Metrics measure(const ImageFontLook& look) {
  Canvas probe(8, 8);
  Metrics metrics{};
  // Half of the outline falls outside the glyph's edge, and one more pixel takes the smoothing: a
  // width of 4 gives 2 + 1 = 3, a width of 0 gives 1.
  metrics.pad = static_cast<int>(std::ceil(look.outline_width / 2)) + 1;
  cairo_t* cr = probe.cr();
  // The extents below belong to the face and size selected here, so these must match what the
  // strip's text is drawn with, or the ascent and cell height no longer fit the glyphs.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, look.size);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  metrics.ascent = static_cast<int>(std::ceil(font.ascent));
  metrics.height = static_cast<int>(std::ceil(font.ascent + font.descent)) + 2 * metrics.pad;
  for (const char c : glyphs())
    metrics.advances.push_back(static_cast<int>(std::lround(probe.text_width(std::string(1, c), look.size, true))));
  return metrics;
}

}  // namespace

void write_image_font(const ContentFolder& folder, const ImageFontLook& look) {
  const Metrics metrics = measure(look);
  const int pad = metrics.pad;
  int strip_width = 0;
  // Must add up the same cell widths as the drawing loop below, or the last glyphs would run off
  // the strip.
  for (const int advance : metrics.advances) strip_width += advance + 2 * pad;
  Canvas strip(strip_width, metrics.height);
  std::ostringstream chars, rects, widths, offsets;
  int x = 0;
  const std::string all = glyphs();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const char c = all[i];
    const int advance = metrics.advances[i];
    // With an advance of 20 and a pad of 3 the cell is 26 wide, and the glyph starts 3 pixels into
    // it.
    const int cell = advance + 2 * pad;
    const std::string glyph(1, c);
    if (look.outline_width > 0)
      strip.outlined_text(glyph, look.size, true, x + pad, pad + metrics.ascent, Align::left, look.fill, look.outline,
                          look.outline_width);
    else
      strip.text(glyph, look.size, true, x + pad, pad + metrics.ascent, Align::left, look.fill);
    const char* gap = i == 0 ? "" : " ";
    chars << gap << char_token(c);
    rects << gap << "(" << x << " 0 " << cell << " " << metrics.height << ")";
    widths << gap << advance;
    // The negative offset takes back the padding inside the cell, so that padding adds no space
    // between letters; the width listed above is likewise the bare advance.
    offsets << gap << "(" << -pad << " " << -pad << ")";
    x += cell;
  }
  const std::string fonts = "data/Gui/Fonts/";
  write_picture(folder, fonts + look.name + ".png", strip);
  std::ostringstream descriptor;
  // The four lists in the descriptor are matched by position, which is why one loop fills them
  // all.
  descriptor << "# " << look.purpose << ": DejaVu Sans Bold " << look.size << " px, " << look.colours << ".\n"
             << "SetDefaultPointSize " << look.size << ";\n"
             << "CreateLayer Main;\n"
             << "LayerSetImage Main '" << look.name << ".png';\n"
             << "LayerSetAscent Main " << metrics.ascent << ";\n"
             << "LayerSetPointSize Main " << look.size << ";\n"
             << "LayerSetImageMap Main (" << chars.str() << ") (" << rects.str() << ");\n"
             << "LayerSetCharWidths Main (" << chars.str() << ") (" << widths.str() << ");\n"
             << "LayerSetCharOffsets Main (" << chars.str() << ") (" << offsets.str() << ");\n";
  folder.write(fonts + look.name + ".txt", descriptor.str());
}

void generate_title_font(const ContentFolder& folder) {
  write_image_font(folder, {.name = "title",
                            .purpose = "Titles",
                            .colours = "coral outlined in navy",
                            .size = 30,
                            .fill = palette::coral,
                            .outline = palette::navy,
                            .outline_width = 4});
}

}  // namespace contentgen
