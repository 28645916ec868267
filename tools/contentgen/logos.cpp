// The publisher's and the developer's logo pictures that open every run.
#include <cairo.h>

#include <cmath>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// Draws two full-screen logo pictures and writes each as a PNG into the logo folder. Both go
// through write_logo, which fixes the layout, while a Logo record supplies the colours, the
// wording and the function that draws the emblem. The emblem functions scale their shapes from the
// radius they are given and confine the inner scenery with a cairo clip, so each pairs save with
// restore.
constexpr int screen_width = 1024, screen_height = 768;
constexpr const char* logo_folder = "data-logo/corvalen07/en/";

// A round emblem of three waves over a deep sea.
void draw_wave_emblem(Canvas& canvas, double cx, double cy, double radius) {
  cairo_t* cr = canvas.cr();
  canvas.fill_circle(cx, cy, radius + 8, palette::sea_light);
  canvas.fill_circle(cx, cy, radius, palette::sea_deep);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_clip(cr);
  for (int i = 0; i < 3; ++i) {
    // With radius 120 the waves lie at cy - 30, cy + 8.4 and cy + 46.8.
    const double y = cy - radius * 0.25 + i * radius * 0.32;
    // On an empty path the first cairo_line_to acts as a move, so no stray line leads into the
    // wave.
    cairo_new_path(cr);
    for (double x = cx - radius; x <= cx + radius; x += 2)
      cairo_line_to(cr, x, y + radius * 0.09 * std::sin((x - cx) / radius * 2 * M_PI + i));
    canvas.set(i == 0 ? palette::foam : palette::sea_light.mix(palette::foam, 0.4 - 0.2 * i));
    cairo_set_line_width(cr, radius * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  canvas.fill_circle(cx + radius * 0.35, cy - radius * 0.5, radius * 0.16, palette::sun);
}

// An island at sunset inside a round frame.
void draw_island_emblem(Canvas& canvas, double cx, double cy, double radius) {
  cairo_t* cr = canvas.cr();
  canvas.fill_circle(cx, cy, radius + 8, palette::coral);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_clip(cr);
  canvas.fill_circle(cx, cy, radius, palette::sand_light);
  canvas.fill_circle(cx + radius * 0.1, cy + radius * 0.1, radius * 0.55, palette::sun);
  cairo_rectangle(cr, cx - radius, cy + radius * 0.25, 2 * radius, radius);
  canvas.set(palette::sea);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - radius, cy + radius * 0.25, 2 * radius, radius * 0.08);
  canvas.set(palette::sea_light);
  cairo_fill(cr);
  // Squashes the circle into a flat ellipse. The centre is divided by 0.35 to cancel the scale:
  // for cy 290 and radius 120, 328.4 / 0.35 is scaled back to 328.4.
  cairo_scale(cr, 1, 0.35);
  canvas.fill_circle(cx - radius * 0.2, (cy + radius * 0.32) / 0.35, radius * 0.45, palette::sand);
  cairo_restore(cr);
  // Drawn after the restore, so neither the clip nor the squash applies to the palm.
  draw_palm(canvas, cx - radius * 0.25, cy + radius * 0.3, radius * 0.95, radius * 0.2);
}

// One logo picture: an emblem over a gradient, a name and a line below it.
struct Logo {
  const char* file;
  Rgba top, bottom;
  // Called with the centre and radius that write_logo chooses.
  void (*emblem)(Canvas&, double cx, double cy, double radius);
  const char* name;
  Rgba name_colour;
  const char* tagline;
  Rgba tagline_colour;
};

void write_logo(const ContentFolder& folder, const Logo& logo) {
  Canvas canvas(screen_width, screen_height);
  canvas.vertical_gradient(0, screen_height, logo.top, logo.bottom);
  logo.emblem(canvas, 512, 290, 120);
  canvas.text(logo.name, 62, true, 512, 510, Align::centre, logo.name_colour);
  canvas.text(logo.tagline, 27, false, 512, 556, Align::centre, logo.tagline_colour);
  write_picture(folder, std::string(logo_folder) + logo.file, canvas);
}

}  // namespace

void generate_logos(const ContentFolder& folder) {
  // The values fill Logo by position, so their order must follow its fields.
  write_logo(folder, {"publisher.png", palette::navy_light, palette::navy, draw_wave_emblem, "CORVALEN07",
                      palette::white, "publishing", palette::sand});
  write_logo(folder, {"developer.png", palette::sand_light, palette::sand, draw_island_emblem, "Tidewell Works",
                      palette::navy, "games made by the sea", palette::coral_dark});
}

}  // namespace contentgen
