// The campaign map: the sea chart under everything, the drifting clouds and
// the boat over it, the title sign, one card per beach with the path its
// level markers stand on, the markers in their looks, the arrow over the
// level to play next, the progress flags and lanterns under the cards, the
// play and menu buttons and the replay button of a finished beach.
#include <cairo.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string campaign = "data/Gui/Campaign/";
constexpr int card_width = 440, card_height = 370;
constexpr double card_shore = 196;  // where the sand begins on a card
constexpr int marker_size = 44;
constexpr double marker_centre = marker_size / 2.0;
// A marker is a disc with a rim; its face lies within the rim.
constexpr int marker_radius = 20, marker_face_radius = 16;

struct Point {
  double x;
  double y;
};

// A beach as the map shows it: where its card lies, the centres of its
// level markers on the card, its look and the progress row under it.
struct BeachCard {
  const char* id;
  const char* name;
  double left;
  double top;
  std::vector<Point> levels;  // marker centres, relative to the card
  Rgba accent;
  int progress_steps;
};

const std::vector<BeachCard>& beach_cards() {
  static const std::vector<BeachCard> cards{
      {"driftwood-cove", "Driftwood Cove", 40, 112, {{64, 252}, {146, 282}, {222, 246}, {300, 280}, {378, 244}},
       palette::coral, 5},
      {"lantern-bay", "Lantern Bay", 544, 112, {{70, 278}, {164, 246}, {262, 280}, {360, 248}}, palette::sun, 4},
  };
  return cards;
}

// The progress row under a card: the rope's ends and where each step hangs.
constexpr double progress_rope_y = 520;
Point progress_spot(const BeachCard& beach, int step) {
  const double spacing = (card_width - 80.0) / beach.progress_steps;
  return {beach.left + 40 + spacing * (step + 0.5), progress_rope_y};
}

void dashed_path(Canvas& canvas, const std::vector<Point>& points, const Rgba& colour, double width) {
  cairo_t* cr = canvas.cr();
  const double dashes[] = {10, 8};
  cairo_save(cr);
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  canvas.set(colour);
  cairo_move_to(cr, points.front().x, points.front().y);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point& a = points[i - 1];
    const Point& b = points[i];
    cairo_curve_to(cr, (a.x + b.x) / 2, a.y, (a.x + b.x) / 2, b.y, b.x, b.y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// --- the sea chart and what moves over it --------------------------------

void draw_island_shadow(Canvas& chart, const BeachCard& beach) {
  chart.fill_rounded(beach.left + 10, beach.top + 14, card_width - 20, card_height - 24, 60,
                     palette::sand_light.with_alpha(0.28));
  chart.text("?", 120, true, beach.left + card_width / 2.0, beach.top + 230, Align::centre,
             palette::white.with_alpha(0.35));
}

void draw_progress_rope(Canvas& chart, const BeachCard& beach) {
  cairo_t* cr = chart.cr();
  cairo_set_line_width(cr, 4);
  chart.set(palette::wood_dark);
  cairo_move_to(cr, beach.left + 24, progress_rope_y - 10);
  cairo_curve_to(cr, beach.left + 150, progress_rope_y + 14, beach.left + card_width - 150, progress_rope_y + 14,
                 beach.left + card_width - 24, progress_rope_y - 10);
  cairo_stroke(cr);
  chart.fill_circle(beach.left + 24, progress_rope_y - 10, 7, palette::wood);
  chart.fill_circle(beach.left + card_width - 24, progress_rope_y - 10, 7, palette::wood);
  // Where a step will hang: a faint ring.
  for (int step = 0; step < beach.progress_steps; ++step) {
    const Point at = progress_spot(beach, step);
    chart.fill_circle(at.x, at.y + 22, 13, palette::white.with_alpha(0.18));
  }
}

void write_chart(const ContentFolder& folder) {
  Canvas chart(1024, 768);
  chart.vertical_gradient(0, 768, palette::sea_light, palette::sea_deep);
  for (int i = 0; i < 7; ++i)
    chart.wave_band(90 + i * 100, 4, 150 + 25 * i, 0.17 * i, palette::white.with_alpha(0.06));
  for (const BeachCard& beach : beach_cards()) {
    draw_island_shadow(chart, beach);
    draw_progress_rope(chart, beach);
  }
  // A strip along the bottom for the buttons and the status bar.
  chart.fill_rounded(-20, 668, 1064, 120, 24, palette::navy.with_alpha(0.35));
  write_picture(folder, campaign + "map.png", chart);
}

void write_background_animation(const ContentFolder& folder) {
  Canvas cloud(200, 100);
  draw_cloud(cloud, 100, 56, 180);
  write_picture(folder, campaign + "cloud.png", cloud);
  Canvas boat(64, 56);
  fill_polygon(boat, {{6, 40}, {58, 40}, {48, 52}, {16, 52}}, palette::wood);
  fill_polygon(boat, {{32, 4}, {32, 36}, {54, 36}}, palette::white);
  fill_polygon(boat, {{30, 10}, {30, 36}, {12, 36}}, palette::coral_light);
  write_picture(folder, campaign + "boat.png", boat);

  // Cloud shadows drift over the chart; a boat sails the lane between the
  // rows of flags and the status bar.
  Quad cloud_a{.name = "cloud-a", .texture = "cloud.png", .width = 200, .height = 100};
  cloud_a.position = {{0, -220, 20}, {70, 1040, 20}};
  cloud_a.visibility = {{0, 0.55f}, {70, 0.55f}};
  Quad cloud_b{.name = "cloud-b", .texture = "cloud.png", .width = 160, .height = 80};
  cloud_b.position = {{0, 500, 600}, {45, 1040, 600}, {45.001f, -180, 600}, {60, 500, 600}};
  cloud_b.visibility = {{0, 0.4f}, {60, 0.4f}};
  Quad sail{.name = "boat", .texture = "boat.png", .width = 64, .height = 56};
  sail.position = {{0, -70, 590}, {50, 1040, 604}};
  write_animation(folder, campaign + "background.a3d", {sail, cloud_a, cloud_b});
}

// A driftwood sign with the map's name, bobbing about its centre.
void write_title(const ContentFolder& folder) {
  constexpr int width = 360, height = 76;
  Canvas sign(width, height);
  sign.card(4, 4, width - 8, height - 10, 18, palette::wood, palette::wood_dark, 4);
  sign.outlined_text("Beach Map", 40, true, width / 2.0, 54, Align::centre, palette::sand_light, palette::navy, 5);
  write_picture(folder, campaign + "title.png", sign);
  Quad quad{.name = "title", .texture = "title.png", .width = width, .height = height, .pivot_x = width / 2.0f,
            .pivot_y = height / 2.0f};
  quad.position = cycle_points(5, {{0, 0}, {0, 4}});
  quad.angle = cycle(7, {0.0f, 0.012f, 0.0f, -0.012f});
  write_animation(folder, campaign + "title.a3d", {quad});
}

// --- the beaches' cards --------------------------------------------------

void write_beach_card(const ContentFolder& folder, const BeachCard& beach) {
  Canvas card(card_width, card_height);
  Canvas scene(card_width - 16, card_height - 64);
  draw_beach_scene(scene, beach.id, card_shore);
  card.card(4, 4, card_width - 8, card_height - 8, 22, palette::white, palette::navy, 4);
  card.paint(scene, 8, 8);
  // The path from level to level; the markers stand on it.
  std::vector<Point> path;
  for (const Point& level : beach.levels) path.push_back({level.x, level.y});
  dashed_path(card, path, palette::wood_dark.with_alpha(0.7), 5);
  // The name on a banner along the bottom.
  card.fill_rounded(8, card_height - 58, card_width - 16, 50, 14, beach.accent);
  card.outlined_text(beach.name, 28, true, card_width / 2.0, card_height - 22, Align::centre, palette::white,
                     palette::navy, 4);
  const std::string stem = std::string("beach-") + beach.id;
  write_still_animation(folder, campaign + stem + ".a3d", card, 0, 0);
}

// --- level markers ---------------------------------------------------------

void draw_padlock(Canvas& canvas, double cx, double cy, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  cairo_set_line_width(cr, 3.5);
  canvas.set(colour);
  cairo_arc(cr, cx, cy - 3, 6.5, M_PI, 2 * M_PI);
  cairo_stroke(cr);
  canvas.fill_rounded(cx - 10, cy - 3, 20, 15, 3, colour);
}

void marker_disc(Canvas& canvas, const Rgba& fill, const Rgba& rim) {
  canvas.fill_circle(marker_centre, marker_centre + 2, marker_radius, palette::shadow);
  canvas.fill_circle(marker_centre, marker_centre, marker_radius, rim);
  canvas.fill_circle(marker_centre, marker_centre, marker_face_radius, fill);
}

// Every marker's box is the button's: its quad starts at the corner, so the
// button takes the cursor on the drawn disc.
Quad marker_quad(const std::string& name) {
  return Quad{.name = name, .texture = name + ".png", .width = marker_size, .height = marker_size};
}

void write_marker(const ContentFolder& folder, const std::string& name, Canvas& picture, Quad quad,
                  const std::vector<Quad>& more = {}) {
  write_picture(folder, campaign + "Markers/" + name + ".png", picture);
  std::vector<Quad> quads{std::move(quad)};
  quads.insert(quads.end(), more.begin(), more.end());
  write_animation(folder, campaign + "Markers/" + name + ".a3d", quads);
}

void write_markers(const ContentFolder& folder) {
  Canvas complete(marker_size, marker_size);
  marker_disc(complete, palette::sand_light, palette::navy);
  draw_icon(complete, Icon::check, marker_centre, marker_centre, palette::palm_dark);
  write_marker(folder, "complete", complete, marker_quad("complete"));

  // Gold: a glint sweeps over the star once, out of sight at time 0 and from
  // its end on. The map starts each marker's shine anew itself, and a marker
  // shines on while the gold markers after it start theirs: a glint that came
  // round by itself would show again, cut off at the left of the star. The
  // glint lies on the disc's face, which it never leaves (the rim stays as
  // it is): a round face over the disc's through which a band scrolls, on a
  // picture far wider than the face (its width a power of two, as a texture
  // that repeats) so that one band is in sight at a time.
  Canvas gold(marker_size, marker_size);
  marker_disc(gold, palette::sun, palette::wood_dark);
  draw_icon(gold, Icon::star, marker_centre, marker_centre, palette::white);
  constexpr int disc = 2 * marker_face_radius, band = 8, strip = 128, band_left = (strip - band) / 2;
  Canvas glint(strip, disc);
  for (int y = 0; y < disc; ++y) {  // faint towards the face's top and bottom, where the rim cuts it
    const double off = std::abs(y + 0.5 - disc / 2.0) / (disc / 2.0);
    glint.fill_rounded(band_left, y, band, 1, 0, palette::white.with_alpha(0.7 * (1 - off * off * off)));
  }
  write_picture(folder, campaign + "Markers/glint.png", glint);
  Quad shine{.name = "glint", .texture = "glint.png", .width = disc, .height = disc};
  shine.x = shine.y = static_cast<float>(marker_centre - disc / 2.0);
  shine.round_corners = 32;
  shine.repeat_u = static_cast<float>(disc) / strip;  // a texel a pixel
  // At an offset of (x − band_left) / strip the band's left edge lies x pixels into the disc (an offset
  // moves the texture on): it sweeps from beyond the disc's left edge to beyond its right one.
  const auto offset_at = [](float x) { return (x - band_left) / strip; };
  shine.scroll_u = {{0, offset_at(-band)}, {0.6f, offset_at(disc)}, {2.0f, offset_at(disc)}};
  shine.visibility = {{0, 0}, {0.05f, 1}, {0.55f, 1}, {0.6f, 0}, {2.0f, 0}};
  shine.hold_end = true;
  write_marker(folder, "complete-gold", gold, marker_quad("complete-gold"), {shine});

  // The level to play: coral with the play sign, breathing within its box
  // (never larger than at rest), so that the button, which takes the
  // pointer on the marker as it rests, takes it wherever the marker shows.
  Canvas available(marker_size, marker_size);
  marker_disc(available, palette::coral, palette::white);
  draw_icon(available, Icon::play, marker_centre + 2, marker_centre, palette::white);
  Quad breathing = marker_quad("available");
  breathing.pivot_x = breathing.pivot_y = breathing.x = breathing.y = static_cast<float>(marker_centre);
  breathing.scale = cycle(1.0f, {1.0f, 0.92f});
  write_marker(folder, "available", available, breathing);

  Canvas not_available(marker_size, marker_size);
  marker_disc(not_available, palette::grey.mix(palette::white, 0.4), palette::grey);
  draw_padlock(not_available, marker_centre, marker_centre, palette::white);
  write_marker(folder, "not-available", not_available, marker_quad("not-available"));

  Canvas locked(marker_size, marker_size);
  marker_disc(locked, palette::grey, palette::navy_light);
  draw_padlock(locked, marker_centre, marker_centre, palette::white);
  write_marker(folder, "locked", locked, marker_quad("locked"));
}

// An arrow bobbing over the level to play next.
void write_current_marker(const ContentFolder& folder) {
  Canvas arrow(40, 44);
  cairo_t* cr = arrow.cr();
  const auto arrow_path = [cr] {
    cairo_move_to(cr, 12, 4);
    cairo_line_to(cr, 28, 4);
    cairo_line_to(cr, 28, 20);
    cairo_line_to(cr, 36, 20);
    cairo_line_to(cr, 20, 40);
    cairo_line_to(cr, 4, 20);
    cairo_line_to(cr, 12, 20);
    cairo_close_path(cr);
  };
  arrow_path();
  arrow.set(palette::navy);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  arrow_path();
  arrow.set(palette::sun);
  cairo_fill(cr);
  write_picture(folder, campaign + "Markers/current.png", arrow);
  Quad quad{.name = "current", .texture = "current.png", .width = 40, .height = 44};
  quad.position = cycle_points(0.8f, {{0, 0}, {0, 8}});
  write_animation(folder, campaign + "Markers/current.a3d", {quad});
}

// --- progress ------------------------------------------------------------

void draw_pennant(Canvas& canvas, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 4, 2);
  cairo_line_to(cr, 32, 2);
  cairo_line_to(cr, 18, 40);
  cairo_close_path(cr);
  canvas.set(palette::navy);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  canvas.set(colour);
  cairo_fill(cr);
  draw_starfish(canvas, 18, 14, 6, -M_PI / 2, palette::white);
}

void draw_lantern(Canvas& canvas, const Rgba& glow) {
  canvas.fill_circle(18, 26, 17, glow.with_alpha(0.35));
  canvas.fill_rounded(12, 2, 12, 6, 2, palette::navy);
  canvas.fill_rounded(7, 8, 22, 30, 9, palette::navy);
  canvas.fill_rounded(10, 11, 16, 24, 7, glow);
  canvas.fill_rounded(12, 38, 12, 4, 2, palette::navy);
}

// Step n: the settled look sways on the rope; the appearing look drops in
// and grows from nothing in 0.8 s.
void write_progress_step(const ContentFolder& folder, const BeachCard& beach, int step, const Rgba& colour) {
  Canvas decoration(36, 44);
  if (std::string(beach.id) == "lantern-bay")
    draw_lantern(decoration, colour);
  else
    draw_pennant(decoration, colour);
  const std::string stem = std::string("Progress/") + beach.id + "-" + std::to_string(step);
  write_picture(folder, campaign + stem + ".png", decoration);
  const std::string texture = std::string(beach.id) + "-" + std::to_string(step) + ".png";
  Quad settled{.name = "step", .texture = texture, .width = 36, .height = 44, .pivot_x = 18, .pivot_y = 0};
  settled.angle = cycle(2.4f + 0.3f * static_cast<float>(step), {0.0f, 0.08f, 0.0f, -0.08f});
  write_animation(folder, campaign + stem + ".a3d", {settled});
  Quad appearing = settled;
  appearing.angle = {};
  appearing.scale = {{0, 0.1f}, {0.6f, 1.25f}, {0.8f, 1.0f}};
  appearing.position = {{0, 0, -60}, {0.6f, 0, 0}, {0.8f, 0, 0}};
  appearing.visibility = {{0, 0}, {0.4f, 1}, {0.8f, 1}};
  write_animation(folder, campaign + stem + "-appear.a3d", {appearing});
}

void write_progress(const ContentFolder& folder) {
  const Rgba flags[] = {palette::coral, palette::sun, palette::sea, palette::palm, palette::lilac};
  for (const BeachCard& beach : beach_cards())
    for (int step = 0; step < beach.progress_steps; ++step) {
      const Rgba colour = std::string(beach.id) == "lantern-bay" ? palette::sun : flags[step % 5];
      write_progress_step(folder, beach, step, colour);
    }
}

// --- buttons ---------------------------------------------------------------

struct ButtonLook {
  const char* state;
  double lighten;
  double sink;
};

constexpr ButtonLook button_looks[] = {{"normal", 0, 0}, {"active", 0.2, 0}, {"selected", -0.2, 3}, {"disabled", 0, 0}};

Rgba look_colour(const Rgba& base, const ButtonLook& look) {
  if (std::string(look.state) == "disabled") return palette::grey;
  return look.lighten >= 0 ? base.mix(palette::white, look.lighten) : base.mix(palette::navy, -look.lighten);
}

void write_text_button(const ContentFolder& folder, const std::string& name, const std::string& label, Icon icon,
                       const Rgba& base, int width, int height) {
  for (const ButtonLook& look : button_looks) {
    Canvas button(width, height);
    const Rgba fill = look_colour(base, look);
    const double top = 4 + look.sink;
    button.fill_rounded(4, 10, width - 8, height - 12, height / 2.0 - 6, palette::shadow);
    button.fill_rounded(4, top, width - 8, height - 14, height / 2.0 - 7, palette::navy);
    button.fill_rounded(9, top + 5, width - 18, height - 24, height / 2.0 - 12, fill);
    const double middle = top + (height - 14) / 2.0;
    button.fill_circle(height / 2.0 + 2, middle, height / 2.0 - 14, palette::white);
    draw_icon(button, icon, height / 2.0 + 3, middle, fill);
    button.outlined_text(label, height * 0.42, true, (width + height) / 2.0, middle + height * 0.15, Align::centre,
                         palette::white, palette::navy, 4);
    write_still_animation(folder, campaign + "Buttons/" + name + "-" + look.state + ".a3d", button, 0, 0);
  }
}

// A round button with a turning arrow: play the finished beach again.
void write_replay_button(const ContentFolder& folder) {
  constexpr int size = 52;
  for (const ButtonLook& look : button_looks) {
    Canvas button(size, size);
    const Rgba fill = look_colour(palette::sea, look);
    button.fill_circle(size / 2.0, size / 2.0 + 2, 23, palette::shadow);
    button.fill_circle(size / 2.0, size / 2.0 + look.sink / 2, 23, palette::navy);
    button.fill_circle(size / 2.0, size / 2.0 + look.sink / 2, 19, fill);
    cairo_t* cr = button.cr();
    const double cx = size / 2.0, cy = size / 2.0 + look.sink / 2;
    cairo_new_path(cr);
    cairo_set_line_width(cr, 4);
    button.set(palette::white);
    cairo_arc(cr, cx, cy, 10, -M_PI * 0.35, M_PI * 1.45);
    cairo_stroke(cr);
    fill_polygon(button, {{cx + 5, cy - 16}, {cx + 14, cy - 6}, {cx + 1, cy - 4}}, palette::white);
    write_picture(folder, campaign + "replay-" + look.state + ".png", button);
  }
}

}  // namespace

void generate_campaign_map(const ContentFolder& folder) {
  write_chart(folder);
  write_background_animation(folder);
  write_title(folder);
  for (const BeachCard& beach : beach_cards()) write_beach_card(folder, beach);
  write_markers(folder);
  write_current_marker(folder);
  write_progress(folder);
  write_text_button(folder, "play", "Play", Icon::play, palette::palm, 220, 72);
  write_text_button(folder, "menu", "Menu", Icon::exit, palette::sea, 180, 64);
  write_replay_button(folder);
}

}  // namespace contentgen
