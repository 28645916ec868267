// The cards over a level: the pause notice, the break menu, the level task
// card with a picture per sample level, the level complete card with its
// earnings pictures, medal and salute, the level failed card and its cue.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "QuadAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "dialog_frames.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;

// The pause notice: a plate in the middle of the whole screen, so that a
// click anywhere goes on; the line of text is the game's.
void write_pause_notice(const ContentFolder& folder) {
  Canvas canvas(1024, 768);
  canvas.card(262, 314, 500, 140, 30, palette::sea_deep, palette::sand_light, 6);
  canvas.fill_circle(336, 384, 38, palette::sand_light);
  canvas.fill_rounded(320, 364, 10, 40, 4, palette::sea_deep);
  canvas.fill_rounded(342, 364, 10, 40, 4, palette::sea_deep);
  write_picture(folder, "data/Gui/Cards/game-pause.png", canvas);
}

// The break menu's card: its four buttons (continue, options, restart,
// exit) stand on it from top to bottom.
void write_break_menu(const ContentFolder& folder) {
  write_dialog_frame(folder, "data/Gui/Cards/game-break.png", 440, 420);
}

// The level task card: a white mat where the level's picture lies, the
// description beside it, the mission below; the ok button under them.
void write_task_card(const ContentFolder& folder) {
  Canvas canvas(720, 560);
  draw_dialog_frame(canvas);
  canvas.fill_rounded(32, 82, 316, 216, 10, palette::white);
  canvas.fill_rounded(368, 82, 316, 216, 14, palette::sand.with_alpha(0.45));
  canvas.fill_rounded(32, 318, 652, 130, 14, palette::sea_light.with_alpha(0.18));
  write_picture(folder, "data/Gui/Cards/level-task.png", canvas);
}

struct TaskPicture {
  const char* beach;
  const char* level;
  bool night;
  int day;  // the level's number on its beach
};

// A mission's motif on the level's picture: coins, umbrellas, a treat.
enum class Motif { coins, umbrellas, moon, ice_cream, oldman, lanterns, cocktail };

void draw_coins(Canvas& canvas, double x, double y) {
  for (int i = 0; i < 4; ++i) {
    canvas.fill_circle(x, y - i * 9, 20, palette::coral_dark);
    canvas.fill_circle(x, y - i * 9 - 3, 20, palette::sun);
  }
  canvas.fill_circle(x, y - 30, 11, palette::sun.mix(palette::white, 0.4));
}

void draw_umbrella(Canvas& canvas, double x, double y, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  canvas.fill_rounded(x - 2, y - 40, 4, 44, 2, palette::wood_dark);
  cairo_move_to(cr, x - 34, y - 36);
  cairo_curve_to(cr, x - 30, y - 72, x + 30, y - 72, x + 34, y - 36);
  cairo_close_path(cr);
  canvas.set(colour);
  cairo_fill(cr);
}

void draw_ice_cream(Canvas& canvas, double x, double y) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, x - 18, y - 40);
  cairo_line_to(cr, x + 18, y - 40);
  cairo_line_to(cr, x, y);
  cairo_close_path(cr);
  canvas.set(palette::sand_dark);
  cairo_fill(cr);
  canvas.fill_circle(x - 8, y - 48, 14, palette::pink);
  canvas.fill_circle(x + 8, y - 50, 14, palette::foam);
  canvas.fill_circle(x, y - 64, 12, palette::coral_light);
}

void draw_cocktail(Canvas& canvas, double x, double y) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, x - 24, y - 56);
  cairo_line_to(cr, x + 24, y - 56);
  cairo_line_to(cr, x, y - 26);
  cairo_close_path(cr);
  canvas.set(palette::coral_light);
  cairo_fill(cr);
  canvas.fill_rounded(x - 2, y - 28, 4, 24, 2, palette::white);
  canvas.fill_rounded(x - 14, y - 6, 28, 5, 2, palette::white);
  canvas.fill_circle(x + 20, y - 58, 7, palette::sun);
}

// A paper lantern hanging by its cap at (x, y).
void draw_lantern(Canvas& canvas, double x, double y) {
  canvas.fill_circle(x, y + 18, 20, palette::sun.with_alpha(0.3));
  canvas.fill_rounded(x - 6, y, 12, 5, 2, palette::navy);
  canvas.fill_rounded(x - 12, y + 4, 24, 28, 10, palette::coral);
  canvas.fill_rounded(x - 4, y + 8, 8, 20, 4, palette::sun);
  canvas.fill_rounded(x - 6, y + 31, 12, 4, 2, palette::navy);
}

// A string of lanterns across the top of the picture.
void draw_lantern_string(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 70, 8);
  cairo_curve_to(cr, 140, 34, 220, 34, 296, 10);
  canvas.set(palette::navy);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (const double x : {110.0, 160.0, 210.0, 258.0}) {
    const double t = (x - 70) / 226;
    draw_lantern(canvas, x, 8 + 4 * t * (1 - t) * 20);
  }
}

void draw_walker(Canvas& canvas, double x, double y, const Rgba& shirt, const Rgba& hair) {
  canvas.fill_rounded(x - 12, y - 44, 24, 36, 10, shirt);
  canvas.fill_circle(x, y - 56, 12, palette::skin_tan);
  canvas.fill_rounded(x - 12, y - 70, 24, 10, 5, hair);
  canvas.fill_rounded(x - 10, y - 10, 8, 14, 3, palette::navy_light);
  canvas.fill_rounded(x + 2, y - 10, 8, 14, 3, palette::navy_light);
}

void draw_motif(Canvas& canvas, Motif motif) {
  switch (motif) {
    case Motif::coins: return draw_coins(canvas, 220, 170);
    case Motif::umbrellas:
      draw_umbrella(canvas, 150, 172, palette::coral);
      draw_umbrella(canvas, 210, 168, palette::sun);
      return draw_umbrella(canvas, 262, 176, palette::sea);
    case Motif::moon:
      // A full moon where the sun was, and a few stars.
      canvas.fill_circle(234, 40, 34, palette::foam);
      canvas.fill_circle(222, 32, 6, palette::grey.with_alpha(0.5));
      canvas.fill_circle(244, 50, 8, palette::grey.with_alpha(0.4));
      for (const auto& [x, y] : {std::pair{110.0, 20.0}, {150.0, 44.0}, {180.0, 14.0}, {286.0, 70.0}})
        canvas.fill_circle(x, y, 2.5, palette::white);
      return;
    case Motif::ice_cream: return draw_ice_cream(canvas, 226, 176);
    case Motif::oldman:
      draw_walker(canvas, 200, 180, palette::lilac, palette::hair_grey);
      return draw_walker(canvas, 246, 184, palette::sea, palette::hair_grey);
    case Motif::lanterns: return draw_lantern_string(canvas);
    case Motif::cocktail: return draw_cocktail(canvas, 228, 176);
  }
}

// The level's number in a sun-yellow badge: language-free.
void draw_day_badge(Canvas& canvas, int day) {
  canvas.fill_circle(40, 40, 26, palette::coral);
  canvas.fill_circle(40, 40, 21, palette::sun);
  canvas.text(std::to_string(day), 26, true, 40, 50, Align::centre, palette::navy);
}

void write_task_pictures(const ContentFolder& folder) {
  struct Level {
    TaskPicture picture;
    std::vector<Motif> motifs;
  };
  const Level levels[] = {
      {{"driftwood-cove", "level-01", false, 1}, {Motif::coins}},
      {{"driftwood-cove", "level-02", false, 2}, {Motif::umbrellas}},
      {{"driftwood-cove", "level-03", true, 3}, {Motif::moon}},
      {{"driftwood-cove", "level-04", false, 4}, {Motif::ice_cream}},
      {{"driftwood-cove", "level-05", false, 5}, {Motif::oldman}},
      {{"lantern-bay", "level-01", false, 1}, {Motif::lanterns, Motif::ice_cream}},
      {{"lantern-bay", "level-02", false, 2}, {Motif::lanterns, Motif::oldman}},
      {{"lantern-bay", "level-03", false, 3}, {Motif::lanterns, Motif::cocktail}},
      {{"lantern-bay", "level-04", false, 4}, {Motif::lanterns, Motif::coins}},
  };
  for (const Level& level : levels) {
    Canvas canvas(300, 200);
    draw_beach(canvas, 84, 130);
    if (level.picture.night) canvas.fill_all(palette::navy.with_alpha(0.55));
    draw_palm(canvas, 60, 196, 130, 18);
    for (Motif motif : level.motifs) draw_motif(canvas, motif);
    draw_day_badge(canvas, level.picture.day);
    write_picture(folder,
                  std::string("data/Gui/Images/LevelTasks/") + level.picture.beach + "-" + level.picture.level + ".png",
                  canvas);
  }
}

// The complete card: a light band behind the earnings (with the line of the
// level's finish pay under the money), the middle for the
// expert's lines and the medal or what gold needs, and the place of the
// mission; under them ok and replay stand on pills of their own.
void write_complete_card(const ContentFolder& folder) {
  Canvas canvas(720, 600);
  draw_dialog_frame(canvas);
  canvas.fill_rounded(50, 90, 560, 128, 16, palette::sand.with_alpha(0.45));
  canvas.fill_rounded(32, 376, 652, 104, 14, palette::sea_light.with_alpha(0.18));
  write_picture(folder, "data/Gui/Cards/level-complete.png", canvas);
}

void draw_star_shape(Canvas& canvas, double cx, double cy, double outer, double inner, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = -pi / 2 + i * pi / 5;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  canvas.set(colour);
  cairo_fill(cr);
}

void draw_coin(Canvas& canvas, double cx, double cy, double r, const Rgba& face) {
  canvas.fill_circle(cx, cy + 2, r, palette::coral_dark);
  canvas.fill_circle(cx, cy, r, face);
  canvas.fill_circle(cx, cy, r * 0.62, face.mix(palette::white, 0.35));
  draw_star_shape(canvas, cx, cy, r * 0.45, r * 0.2, face.mix(palette::coral_dark, 0.5));
}

// A medal still to win, shown beside what gold needs: a dashed ring round a
// faint star, below the place where the medal's ribbon hangs once won.
void write_medal_to_win(const ContentFolder& folder) {
  constexpr double centre = 50, radius = 44;
  Canvas canvas(100, 100);
  cairo_t* cr = canvas.cr();
  canvas.fill_circle(centre, centre, radius, palette::sand.with_alpha(0.35));
  const double dash[] = {9, 7};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 4);
  cairo_new_path(cr);
  cairo_arc(cr, centre, centre, radius, 0, 2 * pi);
  canvas.set(palette::sand_dark);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  draw_star_shape(canvas, centre, centre + 2, 24, 10, palette::sand_dark.with_alpha(0.55));
  write_picture(folder, "data/Gui/LevelComplete/medal-to-win.png", canvas);
}

// The pictures of the earnings rows, 40 x 40.
void write_earning_pictures(const ContentFolder& folder) {
  const std::string base = "data/Gui/LevelComplete/";
  Canvas money(40, 40);
  draw_coin(money, 20, 19, 16, palette::sun);
  write_picture(folder, base + "money.png", money);
  Canvas experience(40, 40);
  draw_star_shape(experience, 20, 21, 18, 8, palette::sea);
  write_picture(folder, base + "experience.png", experience);
  Canvas bonus_money(40, 40);
  draw_coin(bonus_money, 15, 24, 12, palette::sun);
  draw_coin(bonus_money, 25, 15, 12, palette::sun.mix(palette::coral, 0.2));
  write_picture(folder, base + "bonus-money.png", bonus_money);
  Canvas bonus_experience(40, 40);
  draw_star_shape(bonus_experience, 20, 21, 19, 9, palette::coral);
  draw_star_shape(bonus_experience, 20, 21, 10, 5, palette::sun);
  write_picture(folder, base + "bonus-experience.png", bonus_experience);
}

// The expert's medal on its ribbon drops onto the card, then rests; its
// last key comes late, so that the drop is not played again.
void write_medal(const ContentFolder& folder) {
  Canvas medal(120, 170);
  cairo_t* cr = medal.cr();
  cairo_move_to(cr, 30, 0);
  cairo_line_to(cr, 56, 0);
  cairo_line_to(cr, 66, 80);
  cairo_line_to(cr, 44, 80);
  cairo_close_path(cr);
  medal.set(palette::sea);
  cairo_fill(cr);
  cairo_move_to(cr, 64, 0);
  cairo_line_to(cr, 90, 0);
  cairo_line_to(cr, 76, 80);
  cairo_line_to(cr, 54, 80);
  cairo_close_path(cr);
  medal.set(palette::coral);
  cairo_fill(cr);
  medal.fill_circle(60, 116, 48, palette::coral_dark);
  medal.fill_circle(60, 113, 46, palette::sun);
  medal.fill_circle(60, 113, 34, palette::sun.mix(palette::white, 0.3));
  draw_star_shape(medal, 60, 115, 26, 11, palette::coral);
  write_picture(folder, "data/Gui/LevelComplete/medal.png", medal);
  Quad quad{.name = "medal", .texture = "medal.png", .width = 120, .height = 170, .pivot_x = 60, .pivot_y = 0};
  quad.x = 630;
  quad.y = 210;
  quad.scale = {{0, 2.4f}, {0.3f, 0.85f}, {0.45f, 1.05f}, {0.6f, 1.0f}, {600, 1.0f}};
  quad.angle = {{0, -0.5f}, {0.3f, 0.12f}, {0.6f, -0.05f}, {0.9f, 0.0f}, {600, 0.0f}};
  quad.visibility = {{0, 0}, {0.15f, 1}, {600, 1}};
  write_animation(folder, "data/Gui/LevelComplete/medal.a3d", {quad});
}

// Bursts of stars over the card's caption, one after another, again every
// three seconds.
void write_salute(const ContentFolder& folder) {
  Canvas burst(160, 160);
  const Rgba colours[] = {palette::sun, palette::coral_light, palette::sea_light, palette::white};
  for (int i = 0; i < 12; ++i) {
    const double a = i * pi / 6;
    for (int step = 1; step <= 3; ++step) {
      const double r = 24.0 * step;
      burst.fill_circle(80 + r * std::cos(a), 80 + r * std::sin(a), 7 - step * 1.5, colours[(i + step) % 4]);
    }
  }
  write_picture(folder, "data/Gui/LevelComplete/burst.png", burst);
  struct Burst {
    float x, y, start;
  };
  const Burst bursts[] = {{90, 70, 0.0f}, {630, 60, 0.5f}, {170, 40, 1.0f}, {550, 90, 1.4f}, {360, 30, 1.9f}};
  constexpr float period = 3.0f;
  std::vector<Quad> quads;
  for (const Burst& b : bursts) {
    Quad quad{.name = "burst-" + std::to_string(quads.size() + 1), .texture = "burst.png", .width = 160,
              .height = 160, .pivot_x = 80, .pivot_y = 80};
    quad.x = b.x;
    quad.y = b.y;
    quad.scale = {{0, 0.2f}, {b.start, 0.2f}, {b.start + 0.7f, 1.1f}, {period, 1.1f}};
    quad.visibility = {{0, 0}, {b.start, 0}, {b.start + 0.1f, 1}, {b.start + 0.9f, 0}, {period, 0}};
    quads.push_back(quad);
  }
  write_animation(folder, "data/Gui/LevelComplete/salute.a3d", quads);
}

// The failed card, for its two buttons "ok" and "replay".
void write_failed_card(const ContentFolder& folder) {
  write_dialog_frame(folder, "data/Gui/Cards/level-failed.png", 560, 300);
}

// Time is up: three falling notes.
void write_failed_cue(const ContentFolder& folder) {
  constexpr int rate = 22050;
  Synth synth(rate, 1.2);
  const int notes[] = {72, 67, 64};
  for (int i = 0; i < 3; ++i) synth.pluck(0.22 * i, note_frequency(notes[i]), 0.6, 0.7);
  synth.pad(0.66, note_frequency(52), 0.5, 0.25);
  write_sound(folder, "data/Sounds/Game/gold-time-finished.wav", synth, 0.7);
}

}  // namespace

void generate_level_cards(const ContentFolder& folder) {
  write_pause_notice(folder);
  write_break_menu(folder);
  write_task_card(folder);
  write_task_pictures(folder);
  write_complete_card(folder);
  write_medal_to_win(folder);
  write_earning_pictures(folder);
  write_medal(folder);
  write_salute(folder);
  write_failed_card(folder);
  write_failed_cue(folder);
}

}  // namespace contentgen
