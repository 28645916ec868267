// The loading screen: the beach behind it, the title art, a beach ball that
// rolls along as the progress grows, and the surf at the shore.
#include <cairo.h>

#include <cmath>
#include <memory>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr const char* loading_folder = "data/Gui/Loading/";
constexpr int ball_frames = 12;
constexpr int ball_size = 64;
// Where the loading background's sand begins: the surf plays along it.
constexpr double loading_shore = 520;

std::string in_folder(const char* name) { return std::string(loading_folder) + name; }

void draw_background(const ContentFolder& folder) {
  Canvas canvas(1024, 768);
  draw_beach(canvas, 300, loading_shore);
  draw_cloud(canvas, 180, 90, 200);
  draw_cloud(canvas, 620, 150, 140);
  draw_palm(canvas, 90, 700, 420, 70);
  draw_palm(canvas, 960, 720, 360, -60);
  // The band that holds the title and the progress.
  canvas.fill_rounded(150, 590, 724, 140, 28, palette::white.with_alpha(0.55));
  draw_starfish(canvas, 880, 560, 24, 0.3, palette::coral);
  write_picture(folder, in_folder("background.png"), canvas);
}

void draw_logo(const ContentFolder& folder) {
  Canvas canvas(640, 200);
  draw_title(canvas, 320, 128, 100);
  canvas.text("a beach resort story", 26, true, 320, 180, Align::centre, palette::navy);
  write_picture(folder, in_folder("logo.png"), canvas);
}

// A beach ball of six coloured segments, turned by angle.
void draw_ball(Canvas& canvas, double angle) {
  cairo_t* cr = canvas.cr();
  const double c = ball_size / 2.0, r = ball_size / 2.0 - 3;
  const Rgba colours[] = {palette::coral, palette::white, palette::sun, palette::white, palette::sea, palette::white};
  for (int i = 0; i < 6; ++i) {
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, r, angle + i * M_PI / 3, angle + (i + 1) * M_PI / 3);
    cairo_close_path(cr);
    canvas.set(colours[i]);
    cairo_fill(cr);
  }
  canvas.fill_circle(c, c, r * 0.22, palette::white);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  canvas.set(palette::navy);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  canvas.fill_circle(c - r * 0.35, c - r * 0.4, r * 0.15, palette::white.with_alpha(0.6));
}

void draw_progress_ball(const ContentFolder& folder) {
  std::vector<std::unique_ptr<Canvas>> frames;
  std::vector<Canvas*> strip;
  for (int i = 0; i < ball_frames; ++i) {
    frames.push_back(std::make_unique<Canvas>(ball_size, ball_size));
    // The strip turns the ball once round, so that it loops seamlessly.
    draw_ball(*frames.back(), i * 2 * M_PI / ball_frames);
    strip.push_back(frames.back().get());
  }
  write_frame_strip(folder, in_folder("progress-ball.png"), strip);
}

// A curl of foam that rolls up the sand and back, scrolling sideways.
void draw_surf(const ContentFolder& folder) {
  Canvas foam(512, 40);
  draw_foam_line(foam, 20, 128, 5, palette::foam.with_alpha(0.9));
  write_picture(folder, in_folder("surf.png"), foam);
  Quad quad;
  quad.name = "surf";
  quad.texture = "surf.png";
  quad.width = 1024;
  quad.height = 40;
  quad.pivot_y = 20;
  quad.repeat_u = 2;
  quad.position = cycle_points(6, {{0, loading_shore + 18}, {0, loading_shore + 34}});
  quad.scroll_u = {{0, 0}, {12, 1}};
  quad.visibility = cycle(6, {0.9f, 0.5f});
  write_animation(folder, in_folder("surf.a3d"), {quad});
}

}  // namespace

void generate_loading_screen(const ContentFolder& folder) {
  draw_background(folder);
  draw_logo(folder);
  draw_progress_ball(folder);
  draw_surf(folder);
}

}  // namespace contentgen
