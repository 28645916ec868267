// The mission's task slots (a sand card with a round well for the task's
// icon, the check that pulses once a task is done, and its chime), the icons
// of the tasks (money, served customers, each customer kind's face, each
// item), and the status bar of the campaign screens: money, decor experience
// and level plates and the perks button.
#include <cairo.h>

#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "CustomerPortrait.hpp"
#include "ItemPictures.hpp"
#include "Motifs.hpp"
#include "QuadAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string mission = "data/Gui/Mission/";
const std::string status_bar = "data/Gui/MoneyControl/";
constexpr int icon_size = 44;
constexpr double icon_centre = icon_size / 2.0;

const char* const customer_kinds[] = {"muscularman", "woman", "glamour", "girl",      "boy",  "fatman",
                                      "oldman",      "indus", "afroteen", "sportsman", "macho"};

// The slot, narrow enough for four beside each other on the level's panel:
// the icon's well at the top, the count below it.
void write_task_slot(const ContentFolder& folder) {
  Canvas slot(86, 90);
  slot.card(2, 2, 82, 84, 14, palette::sand_light, palette::sea_deep, 3);
  slot.fill_circle(43, 30, 24, palette::foam);
  write_picture(folder, mission + "task-slot.png", slot);
}

void write_complete_icon(const ContentFolder& folder) {
  Canvas check(36, 36);
  check.fill_circle(18, 19, 17, palette::shadow);
  check.fill_circle(18, 18, 17, palette::navy);
  check.fill_circle(18, 18, 14.5, palette::palm);
  cairo_translate(check.cr(), 18, 18);
  cairo_scale(check.cr(), 0.8, 0.8);
  draw_icon(check, Icon::check, 0, 0, palette::white);
  write_picture(folder, mission + "complete.png", check);
}

// A round badge with a navy rim; the picture is clipped to its inside.
Canvas& badge(Canvas& icon, const Rgba& fill) {
  icon.fill_circle(icon_centre, icon_centre, icon_centre - 1, palette::navy);
  icon.fill_circle(icon_centre, icon_centre, icon_centre - 3.5, fill);
  cairo_arc(icon.cr(), icon_centre, icon_centre, icon_centre - 3.5, 0, 6.283185307179586);
  cairo_clip(icon.cr());
  return icon;
}

void write_money_icon(const ContentFolder& folder) {
  Canvas icon(icon_size, icon_size);
  badge(icon, palette::sun);
  icon.fill_circle(icon_centre, icon_centre, 13, palette::sun.mix(palette::wood, 0.35));
  icon.fill_circle(icon_centre, icon_centre, 10, palette::sun);
  draw_starfish(icon, icon_centre, icon_centre, 7, 0, palette::coral);
  write_picture(folder, mission + "money.png", icon);
}

// Any customer: a smiling face with the sea behind it.
void write_served_customers_icon(const ContentFolder& folder) {
  Canvas icon(icon_size, icon_size);
  badge(icon, palette::sea_light);
  icon.fill_circle(icon_centre, icon_centre, 14, palette::skin_tan);
  cairo_t* cr = icon.cr();
  icon.set(palette::navy);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, icon_centre, icon_centre + 1, 8, 0.2 * 3.14159265, 0.8 * 3.14159265);
  cairo_stroke(cr);
  icon.fill_circle(icon_centre - 5, icon_centre - 4, 2, palette::navy);
  icon.fill_circle(icon_centre + 5, icon_centre - 4, 2, palette::navy);
  write_picture(folder, mission + "served-customers.png", icon);
}

void write_customer_icons(const ContentFolder& folder) {
  for (const char* kind : customer_kinds) {
    Canvas icon(icon_size, icon_size);
    badge(icon, palette::sky_bottom);
    icon.paint(*draw_customer_portrait(kind, icon_size), 0, 0);
    write_picture(folder, mission + "Customers/" + kind + ".png", icon);
  }
}

void write_item_icons(const ContentFolder& folder) {
  constexpr double inner = icon_size - 10;
  for (const std::string& item : item_kinds()) {
    Canvas icon(icon_size, icon_size);
    badge(icon, palette::foam);
    cairo_translate(icon.cr(), (icon_size - inner) / 2, (icon_size - inner) / 2);
    cairo_scale(icon.cr(), inner / 64, inner / 64);
    draw_item(icon, item);
    write_picture(folder, mission + "Items/" + item + ".png", icon);
  }
}

// Three rising notes of a bright mallet.
void write_complete_cue(const ContentFolder& folder) {
  constexpr int rate = 22050;
  Synth synth(rate, 0.6);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) synth.pluck(i * 0.07, note_frequency(notes[i]), 0.3, 0.4);
  write_sound(folder, "data/Sounds/Game/mission-task-complete.wav", synth, 0.5);
}

// A plate with its sign in a round well on the left; the figure is written
// over the plate's right part by the game.
void write_status_plate(const ContentFolder& folder, const std::string& name,
                        void (*sign)(Canvas&, double cx, double cy)) {
  Canvas plate(150, 44);
  plate.card(2, 2, 146, 38, 19, palette::sand_light, palette::navy, 3);
  plate.fill_circle(22, 21, 16, palette::foam);
  sign(plate, 22, 21);
  write_picture(folder, status_bar + name + "-background.png", plate);
}

void write_status_plates(const ContentFolder& folder) {
  write_status_plate(folder, "money", [](Canvas& plate, double cx, double cy) {
    plate.fill_circle(cx, cy, 12, palette::sun.mix(palette::wood, 0.35));
    plate.fill_circle(cx, cy, 9.5, palette::sun);
  });
  write_status_plate(folder, "experience", [](Canvas& plate, double cx, double cy) {
    draw_starfish(plate, cx, cy, 12, 0, palette::coral);
  });
  // A pennant on its pole: the level.
  write_status_plate(folder, "level", [](Canvas& plate, double cx, double cy) {
    plate.fill_rounded(cx - 7, cy - 11, 3, 23, 1.5, palette::navy);
    cairo_t* cr = plate.cr();
    cairo_move_to(cr, cx - 4, cy - 11);
    cairo_line_to(cr, cx + 11, cy - 5);
    cairo_line_to(cr, cx - 4, cy + 1);
    cairo_close_path(cr);
    plate.set(palette::coral);
    cairo_fill(cr);
  });
}

struct ButtonState {
  const char* name;
  Rgba fill;
  double sink;
};

// A rounded lilac square with a white star: the perks.
void write_perks_button(const ContentFolder& folder) {
  constexpr int size = 48;
  const ButtonState states[] = {
      {"normal", palette::lilac, 0},
      {"active", palette::lilac.mix(palette::white, 0.25), 0},
      {"selected", palette::lilac.mix(palette::navy, 0.25), 2},
      {"disabled", palette::grey, 0},
  };
  for (const ButtonState& state : states) {
    Canvas button(size, size);
    button.fill_rounded(3, 5, size - 6, size - 6, 12, palette::shadow);
    button.fill_rounded(2, 1 + state.sink, size - 4, size - 5, 12, palette::navy);
    button.fill_rounded(5, 4 + state.sink, size - 10, size - 11, 9, state.fill);
    draw_icon(button, Icon::star, size / 2.0, size / 2.0 - 1 + state.sink, palette::white);
    const std::string stem = std::string("perks-") + state.name;
    write_still_animation(folder, status_bar + stem + ".a3d", button, 0, 0);
  }
}

}  // namespace

void generate_mission_views(const ContentFolder& folder) {
  write_task_slot(folder);
  write_complete_icon(folder);
  write_money_icon(folder);
  write_served_customers_icon(folder);
  write_customer_icons(folder);
  write_item_icons(folder);
  write_complete_cue(folder);
  write_status_plates(folder);
  write_perks_button(folder);
}

}  // namespace contentgen
