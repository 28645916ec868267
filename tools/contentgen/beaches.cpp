// The beaches themselves, the first sprite of each beach and drawn under
// everything: the sea at the top, where the static obstacle pictures block
// it, the shallows the rides cross, the sand, the rocks and the harbour wall
// where those pictures put them, and the trodden walkway that the customers
// follow. The surf rolls along the shore by scrolling a repeating strip.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "SceneryAnimation.hpp"
#include "Shapes.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int level_width = 1024;
constexpr int level_height = 768;
// The background is one sprite as large as the level, placed at the middle
// of the level's last whole row of cells (760), so that its obstacle picture
// of whole cells, blocking nothing, lies on the grid wherever the map shifts
// it by less than a cell.
constexpr int position_above_bottom = 8;
constexpr int obstacle_width = 1010;
constexpr int obstacle_height = 750;

struct Shore {
  double line;        // where the shallows meet the sand
  double walkway;     // the customers' path (as the positions map draws it)
  double walk_amplitude;
  double walk_wavelength;
};

double wavy(double base, double amplitude, double wavelength, double x) {
  return base + amplitude * std::sin(2 * std::numbers::pi * x / wavelength);
}

void draw_sea_and_sand(Canvas& c, const Shore& shore) {
  c.fill_all(palette::sand);
  c.vertical_gradient(0, shore.line, palette::sea_deep, palette::sea_light);
  for (int i = 0; i < 3; ++i)
    draw_foam_line(c, 30 + i * 34, 256, 2, palette::sea_light.with_alpha(0.25));
  // Wet sand below the surf, then dry sand with a few darker ripples.
  c.wave_band(shore.line, 6, 512, 0.1, palette::sand_dark.mix(palette::sand, 0.5));
  c.wave_band(shore.line + 18, 6, 512, 0.1, palette::sand);
  for (int i = 0; i < 6; ++i)
    draw_foam_line(c, shore.line + 90 + i * 80, 340 + i * 30, 1.5, palette::sand_dark.with_alpha(0.25));
  // The walkway: a band of trodden, lighter sand along the customers' path.
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  for (int x = 0; x <= level_width; x += 4)
    cairo_line_to(cr, x, wavy(shore.walkway, shore.walk_amplitude, shore.walk_wavelength, x));
  c.set(palette::sand_dark.with_alpha(0.45));
  cairo_set_line_width(cr, 40);
  cairo_stroke_preserve(cr);
  c.set(palette::sand_light);
  cairo_set_line_width(cr, 32);
  cairo_stroke(cr);
}

void rocks(Canvas& c, double left, double top, double width, double height) {
  const int across = std::max(1, static_cast<int>(width / 26));
  const int down = std::max(1, static_cast<int>(height / 26));
  for (int j = 0; j < down; ++j)
    for (int i = 0; i < across; ++i) {
      const double r = 14 + ((i * 7 + j * 3) % 5) * 2;
      edged_circle(c, left + width * (i + 0.5) / across, top + height * (j + 0.5) / down, r,
                   ((i + j) % 2 == 0) ? palette::grey : palette::grey.mix(palette::navy_light, 0.25));
    }
}

// A strip of surf along the shore that rolls sideways for ever.
void add_surf(SceneryAnimation& a, double shore_line, double brightness) {
  constexpr int strip_height = 28;
  const SceneryAnimation::Part surf =
      a.add_part("surf", level_width, strip_height, 0, 0, 0, static_cast<float>(shore_line - strip_height / 2.0));
  draw_foam_line(surf.picture, strip_height / 2.0, 256, 5, palette::foam.with_alpha(brightness));
  draw_foam_line(surf.picture, strip_height / 2.0 + 7, 512, 2, palette::foam.with_alpha(0.6 * brightness));
  surf.quad.scroll_u = {{0, 0}, {16, 1}};
}

// The night over the whole picture: a navy wash, and the moon's path on the
// sea.
void darken(Canvas& c, double sea_line) {
  c.fill_all(palette::navy.with_alpha(0.55));
  for (int i = 0; i < 7; ++i) {
    const double y = 18 + i * (sea_line - 30) / 7, half = 14 + i * 6;
    c.fill_rounded(300 - half, y, 2 * half, 3, 1.5, palette::sun.with_alpha(0.35));
  }
}

// The campfire of the night search level, where its obstacle picture blocks
// the sand: logs, a glow and flames that flicker.
void add_campfire(SceneryAnimation& a, double cx, double ground) {
  Canvas& c = a.body();
  c.fill_circle(cx, ground - 10, 60, palette::sun.with_alpha(0.12));
  c.fill_circle(cx, ground - 10, 34, palette::sun.with_alpha(0.18));
  edged_line(c, cx - 18, ground - 2, cx + 16, ground - 12, 6, palette::wood);
  edged_line(c, cx - 16, ground - 12, cx + 18, ground - 2, 6, palette::wood_dark);
  const Rgba flames[] = {palette::coral, palette::sun};
  for (int i = 0; i < 2; ++i) {
    const SceneryAnimation::Part flame = a.add_part("flame-" + std::to_string(i), 24, 34, 12, 33,
                                                    static_cast<float>(cx + (i == 0 ? -3 : 3)),
                                                    static_cast<float>(ground - 8));
    const double w = i == 0 ? 11 : 7;
    edged_polygon(flame.picture, {{12 - w, 33}, {12, 2 + i * 10.0}, {12 + w, 33}}, flames[i]);
    flame.quad.scale = cycle(0.5f + 0.2f * static_cast<float>(i), {1.0f, 0.8f, 0.95f});
  }
}

void driftwood_cove(SceneryAnimation& a, bool night) {
  Canvas& c = a.body();
  const Shore shore{150, 694, 6, 512};
  draw_sea_and_sand(c, shore);
  rocks(c, 0, 100, 62, 150);
  rocks(c, 978, 100, 46, 200);
  // The driftwood log the walkers step around.
  edged_rect(c, 380, 410, 80, 20, 9, palette::wood);
  edged_line(c, 400, 414, 404, 408, 3, palette::wood_dark);
  // By night the cove is the search level's scene: nothing on its sand may
  // look like one of the finds.
  if (night) {
    darken(c, shore.line);
    add_campfire(a, 710, 638);
  } else {
    draw_starfish(c, 250, 470, 9, 0.3, palette::coral);
    draw_starfish(c, 820, 640, 8, 1.1, palette::coral_light);
  }
  add_surf(a, shore.line, night ? 0.45 : 1.0);
}

void lantern_bay(SceneryAnimation& a) {
  Canvas& c = a.body();
  const Shore shore{125, 712, 5, 384};
  draw_sea_and_sand(c, shore);
  // The harbour wall: dressed stone blocks along the left side.
  for (int row = 0; row * 22 < 380; ++row)
    for (int col = 0; col < 2; ++col)
      edged_rect(c, col * 20 - (row % 2) * 10, row * 22, 20, 22, 2, palette::grey.mix(palette::sand_dark, 0.2));
  rocks(c, 968, 60, 56, 200);
  add_surf(a, shore.line, 1.0);
}

void write_background(const ContentFolder& folder, const std::string& name,
                      const std::function<void(SceneryAnimation&)>& draw) {
  SceneryAnimation animation("sprites/" + name, level_width, level_height, position_above_bottom);
  draw(animation);
  animation.write(folder);
}

void write_free_obstacle(const ContentFolder& folder, const std::string& beach) {
  Canvas free_ground(obstacle_width, obstacle_height);
  free_ground.fill_all(rgb(0, 0, 0));
  write_picture(folder, "data/sprites/" + beach + "/background-obstacle.png", free_ground);
}

}  // namespace

void generate_beaches(const ContentFolder& folder) {
  write_background(folder, "driftwood-cove/background", [](auto& a) { driftwood_cove(a, false); });
  // The search level's night replaces the cove's background by this one.
  write_background(folder, "driftwood-cove/background-night", [](auto& a) { driftwood_cove(a, true); });
  write_background(folder, "lantern-bay/background", lantern_bay);
  for (const std::string beach : {"driftwood-cove", "lantern-bay"}) write_free_obstacle(folder, beach);
}

}  // namespace contentgen
