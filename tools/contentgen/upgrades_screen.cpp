// The upgrades screen between levels: the board across the top with its five
// offer cards, the two tabs, the play and back buttons, the price and
// experience plates, the highlight of a needed building, the looks toolbar,
// the "new" badge, the big buttons' copies of the buildings, the cues of a
// purchase, and the frame of the screens' text tooltips.
#include <cairo.h>

#include <cmath>
#include <string>

#include "BuildingLooks.hpp"
#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Palette.hpp"
#include "SceneryAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string folder_path = "data/Gui/Upgrades/";
const std::string cues = "data/Sounds/Game/Upgrades/";
constexpr double two_pi = 6.283185307179586;

// The board's layout; content/xml places the controls on the same numbers.
constexpr int board_width = 1024;
constexpr int board_height = 200;
constexpr int slot_left = 16;
constexpr int slot_step = 172;
constexpr int slot_top = 46;
constexpr int slot_width = 164;
constexpr int slot_height = 146;
constexpr int tab_width = 172;
constexpr int tab_height = 38;
constexpr int look_icon = 40;

std::string in_folder(const std::string& name) { return folder_path + name; }

// A cream board with a coral hem, five cards for the offers and a dock for
// the play button on the right.
void write_board(const ContentFolder& folder) {
  Canvas board(board_width, board_height + 8);
  board.fill_rounded(0, -20, board_width, board_height + 26, 22, palette::shadow);
  board.fill_rounded(0, -20, board_width, board_height + 20, 22, palette::coral);
  board.fill_rounded(0, -20, board_width, board_height + 14, 20, palette::sand_light);
  board.fill_rounded(0, 40, board_width, 3, 1.5, palette::sand_dark.with_alpha(0.6));
  for (int slot = 0; slot < 5; ++slot) {
    const double x = slot_left + slot * slot_step;
    board.fill_rounded(x, slot_top, slot_width, slot_height, 14, palette::sand.with_alpha(0.55));
    board.fill_rounded(x + 6, slot_top + 98, slot_width - 12, 44, 10, palette::white.with_alpha(0.45));
  }
  board.fill_rounded(880, slot_top, 132, slot_height, 14, palette::sea_light.with_alpha(0.25));
  write_picture(folder, in_folder("board.png"), board);
}

struct TabLook {
  const char* state;
  Rgba fill;
  double lift;  // pixels the tab stands up
};

void draw_tab(Canvas& canvas, const Rgba& fill, const Rgba& rim, double lift) {
  canvas.fill_rounded(2, 4 - lift, tab_width - 4, tab_height - 4 + lift, 12, rim);
  canvas.fill_rounded(5, 7 - lift, tab_width - 10, tab_height - 10 + lift, 10, fill);
}

// Checked tabs stand in the board's own cream; unchecked ones sit back in sand.
void write_tabs(const ContentFolder& folder) {
  const TabLook checked[] = {{"normal", palette::white, 2},
                             {"normal-active", palette::white, 3},
                             {"selected", palette::sand_light, 1},
                             {"disabled", palette::grey.mix(palette::white, 0.6), 0}};
  const TabLook unchecked[] = {{"normal", palette::sand, 0},
                               {"normal-active", palette::sand_light, 1},
                               {"selected", palette::sand_dark, 0},
                               {"disabled", palette::grey.mix(palette::white, 0.4), 0}};
  for (const TabLook& look : checked) {
    Canvas tab(tab_width, tab_height);
    draw_tab(tab, look.fill, palette::coral, look.lift);
    write_picture(folder, in_folder(std::string("tab-checked-") + look.state + ".png"), tab);
  }
  for (const TabLook& look : unchecked) {
    Canvas tab(tab_width, tab_height);
    draw_tab(tab, look.fill, palette::sand_dark, look.lift);
    write_picture(folder, in_folder(std::string("tab-unchecked-") + look.state + ".png"), tab);
  }
  Canvas mask(tab_width, tab_height);
  mask.fill_rounded(2, 0, tab_width - 4, tab_height, 12, palette::white);
  write_picture(folder, in_folder("tab-mask.png"), mask);
}

// A sun-yellow burst with a coral heart: something on the other tab is new.
void write_new_badge(const ContentFolder& folder) {
  constexpr int size = 30;
  Canvas badge(size, size);
  cairo_t* cr = badge.cr();
  const double c = size / 2.0;
  cairo_new_path(cr);
  for (int i = 0; i < 16; ++i) {
    const double angle = i * two_pi / 16;
    const double radius = i % 2 == 0 ? c - 1 : c - 5;
    const double x = c + radius * std::cos(angle), y = c + radius * std::sin(angle);
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  badge.set(palette::sun);
  cairo_fill_preserve(cr);
  badge.set(palette::coral_dark);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  badge.fill_circle(c, c, 5, palette::coral);
  write_picture(folder, in_folder("new-badge.png"), badge);
}

void draw_arrow_back(Canvas& canvas, double cx, double cy, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  canvas.set(colour);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 10, cy);
  cairo_line_to(cr, cx - 10, cy);
  cairo_move_to(cr, cx - 2, cy - 8);
  cairo_line_to(cr, cx - 10, cy);
  cairo_line_to(cr, cx - 2, cy + 8);
  cairo_stroke(cr);
}

struct ButtonLook {
  const char* state;
  Rgba fill;
  Rgba rim;
  double sink;
};

// A rounded button of the given size with its glyph, in a white disc when
// there is room for one, else in white on the button's face.
template <class DrawGlyph>
void write_round_button(const ContentFolder& folder, const std::string& name, int width, int height,
                        const Rgba& fill, const Rgba& rim, DrawGlyph draw_glyph) {
  const bool disc_fits = std::min(width, height) >= 64;
  const ButtonLook looks[] = {{"normal", fill, rim, 0},
                              {"active", fill.mix(palette::white, 0.25), fill, 0},
                              {"selected", rim, rim.mix(palette::navy, 0.3), 3},
                              {"disabled", palette::grey, palette::grey.mix(palette::navy, 0.3), 0}};
  const double radius = std::min(width, height) / 2.0 - 4;
  for (const ButtonLook& look : looks) {
    const std::string stem = name + "-" + look.state;
    Canvas canvas(width, height);
    const double top = 2 + look.sink;
    canvas.fill_rounded(4, 8, width - 8, height - 10, radius, palette::shadow);
    canvas.fill_rounded(4, top, width - 8, height - 10, radius, look.rim);
    canvas.fill_rounded(8, top + 4, width - 16, height - 18, radius - 4, look.fill);
    canvas.fill_rounded(18, top + 8, width - 36, 6, 3, palette::white.with_alpha(0.3));
    const double cy = top + (height - 10) / 2.0;
    if (disc_fits) canvas.fill_circle(width / 2.0, cy, std::min(width, height) * 0.28, palette::white);
    draw_glyph(canvas, width / 2.0, cy, disc_fits ? look.rim : palette::white);
    write_picture(folder, in_folder("Buttons/" + stem + ".png"), canvas);
    Quad quad{.name = stem, .texture = stem + ".png", .width = static_cast<float>(width),
              .height = static_cast<float>(height)};
    if (std::string(look.state) == "active") {
      quad.pivot_x = width / 2.0f;
      quad.pivot_y = height / 2.0f;
      quad.x = quad.pivot_x;
      quad.y = quad.pivot_y;
      quad.scale = cycle(0.8f, {1.0f, 1.05f});
    }
    write_animation(folder, in_folder("Buttons/" + stem + ".a3d"), {quad});
  }
}

void draw_coin(Canvas& canvas, double cx, double cy, double r) {
  canvas.fill_circle(cx, cy, r, palette::coral_dark);
  canvas.fill_circle(cx, cy, r - 2, palette::sun);
  canvas.fill_circle(cx, cy, r - 6, palette::sun.mix(palette::coral, 0.3));
}

void draw_star(Canvas& canvas, double cx, double cy, double r, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double angle = i * two_pi / 10 - two_pi / 4;
    const double radius = i % 2 == 0 ? r : r * 0.45;
    const double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
    i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  canvas.set(colour);
  cairo_fill(cr);
}

// The plates under an offer: its price beside a coin, its experience beside a star.
void write_plates(const ContentFolder& folder) {
  Canvas price(116, 32);
  price.fill_rounded(1, 1, 114, 30, 15, palette::navy_light);
  price.fill_rounded(3, 3, 110, 26, 13, palette::white);
  draw_coin(price, 17, 16, 11);
  write_picture(folder, in_folder("price-plate.png"), price);
  Canvas small_price(84, 32);
  small_price.fill_rounded(1, 1, 82, 30, 15, palette::navy_light);
  small_price.fill_rounded(3, 3, 78, 26, 13, palette::white);
  draw_coin(small_price, 17, 16, 11);
  write_picture(folder, in_folder("decor-price-plate.png"), small_price);
  Canvas experience(78, 32);
  experience.fill_rounded(1, 1, 76, 30, 15, palette::sea_deep);
  experience.fill_rounded(3, 3, 72, 26, 13, palette::white);
  draw_star(experience, 17, 16, 11, palette::sea);
  write_picture(folder, in_folder("experience-plate.png"), experience);
}

// A gold ring around the offer the next day needs.
void write_proposal(const ContentFolder& folder) {
  Canvas ring(166, 104);
  cairo_t* cr = ring.cr();
  ring.rounded_rect(4, 4, 158, 96, 16);
  ring.set(palette::sun);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  ring.rounded_rect(4, 4, 158, 96, 16);
  ring.set(palette::coral);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  draw_star(ring, 150, 16, 12, palette::sun);
  write_picture(folder, in_folder("proposal.png"), ring);
}

// The looks toolbar: its strip, the frame over a pointed look, and a small
// picture of each look of the buildings that have several.
void write_toolbar(const ContentFolder& folder) {
  Canvas strip(140, 48);
  strip.fill_rounded(1, 1, 138, 46, 12, palette::navy_light);
  strip.fill_rounded(3, 3, 134, 42, 10, palette::sand_light);
  write_picture(folder, in_folder("toolbar.png"), strip);
  Canvas frame(look_icon, look_icon);
  frame.rounded_rect(2, 2, look_icon - 4, look_icon - 4, 7);
  frame.set(palette::coral);
  cairo_set_line_width(frame.cr(), 3);
  cairo_stroke(frame.cr());
  write_picture(folder, in_folder("toolbar-active.png"), frame);
  for (const SceneryPiece& piece : building_looks()) {
    const std::string name = piece.path.substr(piece.path.rfind('/') + 1);
    if (name.rfind("towel-mat-", 0) != 0 && name.rfind("deck-chair-", 0) != 0) continue;
    SceneryAnimation look(piece.path, piece.width, piece.height);
    piece.draw(look);
    Canvas icon(look_icon, look_icon);
    icon.fill_rounded(1, 1, look_icon - 2, look_icon - 2, 7, palette::white);
    const double scale = std::min((look_icon - 8.0) / piece.width, (look_icon - 8.0) / piece.height);
    cairo_t* cr = icon.cr();
    cairo_save(cr);
    cairo_translate(cr, (look_icon - piece.width * scale) / 2, (look_icon - piece.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    icon.paint(look.body(), 0, 0);
    cairo_restore(cr);
    write_picture(folder, in_folder("Looks/" + name + ".png"), icon);
  }
}

// The big offer buttons show the building as the beach shows it, from a copy
// of its animation under "Buildings/<id>/<id>"; buildings of several looks
// name their animations in the skin instead.
void write_building_copies(const ContentFolder& folder) {
  std::vector<SceneryPiece> copies;
  for (SceneryPiece piece : building_looks()) {
    const std::string name = piece.path.substr(piece.path.rfind('/') + 1);
    if (name.rfind("towel-mat-", 0) == 0 || name.rfind("deck-chair-", 0) == 0) continue;
    piece.path = "Gui/Upgrades/Buildings/" + name + "/" + name;
    copies.push_back(std::move(piece));
  }
  write_scenery(folder, copies);
}

// The frame of the screens' text tooltips, cut into nine pieces by the skin's
// 12-pixel borders.
void write_tooltip_frame(const ContentFolder& folder) {
  Canvas frame(40, 40);
  frame.fill_rounded(1, 2, 38, 37, 10, palette::shadow);
  frame.fill_rounded(1, 1, 38, 36, 10, palette::navy_light);
  frame.fill_rounded(3, 3, 34, 32, 8, palette::sand_light);
  write_picture(folder, "data/Gui/Tooltip/frame.png", frame);
}

// A bright rising arpeggio for a building, a softer chime for a decor.
void write_cues(const ContentFolder& folder) {
  constexpr int rate = 22050;
  Synth building(rate, 0.7);
  building.pluck(0.0, note_frequency(72), 0.25, 0.5);
  building.pluck(0.08, note_frequency(76), 0.25, 0.5);
  building.pluck(0.16, note_frequency(79), 0.45, 0.55);
  write_sound(folder, cues + "building-bought.wav", building, 0.55);
  Synth decor(rate, 0.6);
  decor.glide(0.0, note_frequency(84), note_frequency(88), 0.2, 0.35);
  decor.pluck(0.12, note_frequency(91), 0.4, 0.4);
  write_sound(folder, cues + "decor-bought.wav", decor, 0.5);
}

}  // namespace

void generate_upgrades_screen(const ContentFolder& folder) {
  write_board(folder);
  write_tabs(folder);
  write_new_badge(folder);
  write_round_button(folder, "start", 124, 120, palette::coral, palette::coral_dark,
                     [](Canvas& c, double x, double y, const Rgba& colour) { draw_icon(c, Icon::play, x, y, colour); });
  write_round_button(folder, "menu", 124, 40, palette::sea, palette::sea_deep, draw_arrow_back);
  write_plates(folder);
  write_proposal(folder);
  write_toolbar(folder);
  write_building_copies(folder);
  write_cues(folder);
  write_tooltip_frame(folder);
}

}  // namespace contentgen
