// The three mouse cursors: pointer, hand and dragging hand. The animation's
// origin is the hot spot.
#include <cairo.h>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// The canvas and the quad share this size, so a picture pixel stays one unit of the animation. The
// drawings below use fixed coordinates and don't follow it.
constexpr int cursor_size = 40;
constexpr const char* cursor_folder = "data/Gui/Cursors/";

// Expects the outline as the current path and uses it up. The stroke goes first: the fill then
// covers its inner half, leaving 1.5 of navy outside and no lines where joined shapes overlap.
void outline_and_fill(Canvas& canvas, const Rgba& fill) {
  cairo_t* cr = canvas.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  canvas.set(palette::navy);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  canvas.set(fill);
  cairo_fill(cr);
}

void draw_pointer(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, 2, 30);
  cairo_line_to(cr, 9, 23);
  cairo_line_to(cr, 14, 34);
  cairo_line_to(cr, 19, 32);
  cairo_line_to(cr, 14, 21);
  cairo_line_to(cr, 24, 21);
  cairo_close_path(cr);
  outline_and_fill(canvas, palette::white);
  canvas.fill_circle(7, 14, 2.5, palette::coral);
}

// The palm and thumb of a glove; raised: the index finger points up.
void draw_glove(Canvas& canvas, bool raised) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  if (raised) canvas.rounded_rect(10, 2, 8, 22, 4);
  else canvas.rounded_rect(10, 12, 8, 12, 4);
  // The fingers overlap by 1 so that they join: their left edges are at 17, 24 and 31, each 8
  // wide.
  for (int i = 1; i <= 3; ++i) canvas.rounded_rect(10 + i * 7, 12 + (raised ? 2 : 0), 8, 12, 4);
  canvas.rounded_rect(3, 17, 12, 8, 4);  // thumb
  canvas.rounded_rect(9, 18, 30, 18, 8);  // palm
  // The shapes overlap, and the winding rule keeps the overlaps filled; even-odd would punch holes
  // in them.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  outline_and_fill(canvas, palette::white);
  canvas.fill_rounded(12, 30, 24, 4, 2, palette::coral);
}

// The hot spot is given in picture pixels and becomes the quad's pivot.
void write_cursor(const ContentFolder& folder, const char* name, void (*draw)(Canvas&), float hot_x, float hot_y) {
  Canvas canvas(cursor_size, cursor_size);
  draw(canvas);
  const std::string texture = std::string(name) + ".png";
  write_picture(folder, cursor_folder + texture, canvas);
  const Quad quad{.name = name, .texture = texture, .width = cursor_size, .height = cursor_size, .pivot_x = hot_x,
                  .pivot_y = hot_y};
  write_animation(folder, std::string(cursor_folder) + name + ".a3d", {quad});
}

}  // namespace

void generate_cursors(const ContentFolder& folder) {
  // The hot spots repeat drawn points: (2, 2) is the arrow's tip, and 14 is the middle of the
  // raised finger, 10 to 18.
  write_cursor(folder, "pointer", draw_pointer, 2, 2);
  write_cursor(folder, "hand", [](Canvas& canvas) { draw_glove(canvas, true); }, 14, 2);
  write_cursor(folder, "dragging", [](Canvas& canvas) { draw_glove(canvas, false); }, 22, 20);
}

}  // namespace contentgen
