// The main menu: an animated beach, the title, the sign behind the log-off
// button and the three menu buttons with a look per state.
#include <cairo.h>

#include <cmath>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr const char* menu_folder = "data/Gui/MainMenu/";
constexpr int button_width = 300, button_height = 76;
constexpr double menu_shore = 560;

std::string in_folder(const std::string& name) { return menu_folder + name; }

void draw_hut(Canvas& canvas, double x, double y) {
  cairo_t* cr = canvas.cr();
  canvas.fill_rounded(x, y - 70, 120, 70, 6, palette::wood);
  canvas.fill_rounded(x + 44, y - 48, 32, 48, 4, palette::wood_dark);
  cairo_move_to(cr, x - 24, y - 64);
  cairo_line_to(cr, x + 60, y - 130);
  cairo_line_to(cr, x + 144, y - 64);
  cairo_close_path(cr);
  canvas.set(palette::sand_dark);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) canvas.fill_rounded(x - 20 + i * 34, y - 72, 30, 10, 5, palette::coral);
}

void draw_umbrella(Canvas& canvas, double x, double y, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  canvas.fill_rounded(x - 3, y - 110, 6, 110, 3, palette::white);
  cairo_new_path(cr);
  cairo_arc(cr, x, y - 100, 70, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  canvas.set(colour);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - 170);
    cairo_arc(cr, x, y - 100, 70, M_PI + (2 * i + 1) * M_PI / 6, M_PI + (2 * i + 2) * M_PI / 6);
    cairo_close_path(cr);
    canvas.set(palette::white);
    cairo_fill(cr);
  }
}

void write_background(const ContentFolder& folder) {
  Canvas scene(1024, 768);
  draw_beach(scene, 330, menu_shore);
  draw_hut(scene, 120, 690);
  draw_umbrella(scene, 860, 700, palette::coral);
  draw_umbrella(scene, 730, 735, palette::sea);
  draw_palm(scene, 40, 760, 460, 90);
  draw_palm(scene, 990, 740, 400, -80);
  draw_starfish(scene, 300, 720, 22, 0.5, palette::coral);
  draw_starfish(scene, 620, 700, 16, 1.2, palette::sun);
  write_picture(folder, in_folder("background.png"), scene);

  Canvas cloud(240, 120);
  // The top puff rises 1.8 sixths of the width above the centre line: whole on the canvas.
  draw_cloud(cloud, 120, 67, 220);
  write_picture(folder, in_folder("cloud.png"), cloud);
  Canvas foam(512, 40);
  draw_foam_line(foam, 20, 128, 5, palette::foam.with_alpha(0.85));
  write_picture(folder, in_folder("surf.png"), foam);

  // Clouds drift across the sky and come round again.
  Quad cloud_far{.name = "cloud-far", .texture = "cloud.png", .width = 180, .height = 90};
  cloud_far.position = {{0, -200, 60}, {80, 1040, 60}};
  Quad cloud_near{.name = "cloud-near", .texture = "cloud.png", .width = 240, .height = 120};
  cloud_near.position = {{0, 300, 150}, {40, 1040, 150}, {40.001f, -260, 150}, {60, 300, 150}};
  Quad surf{.name = "surf", .texture = "surf.png", .width = 1024, .height = 40, .pivot_y = 20};
  surf.repeat_u = 2;
  surf.position = cycle_points(5, {{0, menu_shore + 20}, {0, menu_shore + 38}});
  surf.scroll_u = {{0, 0}, {15, 1}};
  surf.visibility = cycle(5, {0.9f, 0.45f});
  // The beach itself stands still: the screen draws it as its background
  // picture, and the animation moves only what moves over it.
  write_animation(folder, in_folder("background.a3d"), {cloud_far, cloud_near, surf});
}

// The title, bobbing gently; its centre is the animation's origin.
void write_logo(const ContentFolder& folder) {
  Canvas logo(640, 190);
  draw_title(logo, 320, 128, 104);
  write_picture(folder, in_folder("logo.png"), logo);
  Quad quad{.name = "logo", .texture = "logo.png", .width = 640, .height = 190, .pivot_x = 320, .pivot_y = 95};
  quad.scale = cycle(4, {1.0f, 1.03f});
  quad.position = cycle_points(4, {{0, 0}, {0, -6}});
  write_animation(folder, in_folder("logo.a3d"), {quad});
}

// A driftwood sign in the top-left corner, behind the log-off button.
void write_logoff_sign(const ContentFolder& folder) {
  Canvas sign(380, 84);
  sign.card(4, 4, 368, 70, 16, palette::wood, palette::wood_dark, 4);
  for (int i = 0; i < 3; ++i) sign.fill_rounded(24, 22 + i * 16, 330, 3, 1.5, palette::wood_dark.with_alpha(0.35));
  write_still_animation(folder, in_folder("logoff-sign.a3d"), sign, 16, 14);
}

struct ButtonLook {
  const char* state;
  Rgba fill;
  Rgba rim;
  double sink;  // pixels the face moves down (pressed)
};

// A pill of the button's colour with a round badge holding its icon; the
// caption is a separate text drawn over the right part.
void draw_button(Canvas& canvas, Icon icon, const ButtonLook& look) {
  const double top = 4 + look.sink;
  canvas.fill_rounded(4, 10, button_width - 8, button_height - 12, 30, palette::shadow);
  canvas.fill_rounded(4, top, button_width - 8, button_height - 14, 30, look.rim);
  canvas.fill_rounded(9, top + 5, button_width - 18, button_height - 24, 25, look.fill);
  canvas.fill_rounded(20, top + 9, button_width - 60, 10, 5, palette::white.with_alpha(0.25));
  canvas.fill_circle(40, top + 31, 24, palette::white);
  draw_icon(canvas, icon, 41, top + 31, look.rim);
}

void write_button(const ContentFolder& folder, const char* name, Icon icon) {
  const ButtonLook looks[] = {
      {"normal", palette::coral, palette::coral_dark, 0},
      {"active", palette::coral_light, palette::coral, 0},
      {"selected", palette::coral_dark, palette::coral_dark.mix(palette::navy, 0.3), 3},
      {"disabled", palette::grey, palette::grey.mix(palette::navy, 0.3), 0},
  };
  for (const ButtonLook& look : looks) {
    const std::string stem = std::string(name) + "-" + look.state;
    Canvas canvas(button_width, button_height);
    draw_button(canvas, icon, look);
    write_picture(folder, in_folder("Buttons/" + stem + ".png"), canvas);
    Quad quad{.name = stem, .texture = stem + ".png", .width = button_width, .height = button_height};
    // The hovered button breathes a little, about its centre.
    if (std::string(look.state) == "active") {
      quad.pivot_x = button_width / 2.0f;
      quad.pivot_y = button_height / 2.0f;
      quad.x = quad.pivot_x;
      quad.y = quad.pivot_y;
      quad.scale = cycle(0.8f, {1.0f, 1.04f});
    }
    write_animation(folder, in_folder("Buttons/" + stem + ".a3d"), {quad});
  }
}

}  // namespace

void generate_main_menu(const ContentFolder& folder) {
  write_background(folder);
  write_logo(folder);
  write_logoff_sign(folder);
  write_button(folder, "play", Icon::play);
  write_button(folder, "options", Icon::options);
  write_button(folder, "exit", Icon::exit);
}

}  // namespace contentgen
