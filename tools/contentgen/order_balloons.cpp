// The balloons of serving: the order balloon over a waiting customer (its
// balloon, the burst it appears with, the rays behind a selected order and
// the shark's target mark), the faded pictures of items the seller does not
// hold, the balloon over the seller with what it carries, and the two cues
// of an order (it comes up; patience is nearly spent).
#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "ItemPictures.hpp"
#include "QuadAnimation.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
const std::string base = "data/Gui/Orders/";
constexpr int item_box = 64;

// A round white balloon with a navy rim and its tail at the lower left.
void write_order_balloon(const ContentFolder& folder) {
  Canvas balloon(88, 94);
  cairo_t* cr = balloon.cr();
  const auto shape = [&](double grow) {
    cairo_new_path(cr);
    cairo_arc(cr, 44, 47, 38 + grow, 0, 2 * pi);
    cairo_move_to(cr, 18 - grow, 70);
    cairo_line_to(cr, 8 - grow, 90 + grow);
    cairo_line_to(cr, 36 + grow, 79);
    cairo_close_path(cr);
  };
  shape(3);
  balloon.set(palette::navy);
  cairo_fill(cr);
  shape(0);
  balloon.set(palette::white);
  cairo_fill(cr);
  balloon.fill_circle(44, 47, 33, palette::foam);
  write_picture(folder, base + "balloon.png", balloon);
}

// Rings of sun and foam bursting outwards as the balloon comes up.
void write_appear_burst(const ContentFolder& folder) {
  constexpr int frames = 6;
  std::vector<std::unique_ptr<Canvas>> canvases;
  std::vector<Canvas*> strip;
  for (int i = 0; i < frames; ++i) {
    auto frame = std::make_unique<Canvas>(96, 96);
    cairo_t* cr = frame->cr();
    const double t = (i + 1.0) / frames;
    cairo_set_line_width(cr, 8 * (1 - t) + 2);
    frame->set(palette::sun.with_alpha(1 - 0.7 * t));
    cairo_arc(cr, 48, 48, 12 + 32 * t, 0, 2 * pi);
    cairo_stroke(cr);
    frame->set(palette::foam.with_alpha(1 - t));
    cairo_arc(cr, 48, 48, 6 + 20 * t, 0, 2 * pi);
    cairo_stroke(cr);
    strip.push_back(frame.get());
    canvases.push_back(std::move(frame));
  }
  write_frame_strip(folder, base + "appear.png", strip);
}

// Soft sun rays behind the item of a selected order.
void write_rays(const ContentFolder& folder) {
  Canvas rays(80, 80);
  cairo_t* cr = rays.cr();
  constexpr int count = 12;
  rays.set(palette::sun.with_alpha(0.75));
  for (int i = 0; i < count; ++i) {
    const double a = 2 * pi * i / count;
    cairo_move_to(cr, 40, 40);
    cairo_arc(cr, 40, 40, 38, a - 0.12, a + 0.12);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  rays.fill_circle(40, 40, 22, palette::sun.with_alpha(0.5));
  write_picture(folder, base + "rays.png", rays);
}

// A coral target ring that pulses over a customer the shark has chosen.
void write_shark_target(const ContentFolder& folder) {
  Canvas ring(64, 64);
  cairo_t* cr = ring.cr();
  cairo_set_line_width(cr, 5);
  ring.set(palette::coral_dark);
  cairo_arc(cr, 32, 32, 28, 0, 2 * pi);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    const double a = pi / 2 * i;
    cairo_move_to(cr, 32 + std::cos(a) * 18, 32 + std::sin(a) * 18);
    cairo_line_to(cr, 32 + std::cos(a) * 30, 32 + std::sin(a) * 30);
  }
  cairo_stroke(cr);
  write_picture(folder, base + "shark-target.png", ring);
  Quad quad{.name = "target", .texture = "shark-target.png", .width = 64, .height = 64, .pivot_x = 32,
            .pivot_y = 32};
  quad.scale = cycle(0.8f, {1.0f, 1.15f});
  write_animation(folder, base + "shark-target.a3d", {quad});
}

// A bar of patience (or of the shark's fright) under the balloon, or of the
// seller's time at a job: a navy
// frame with a fill that empties to the left as the animation plays, and the
// point "Node_01" at the fill's end, where the glint rides.
void write_bar(const ContentFolder& folder, const std::string& name, const Rgba& fill) {
  constexpr int width = 60, height = 12, inner_width = 56, inner_height = 8;
  Canvas frame(width, height);
  frame.fill_rounded(0, 0, width, height, 6, palette::navy);
  write_picture(folder, base + name + "-bar-frame.png", frame);
  // Full on the left half, empty on the right: half the texture shows, and
  // sliding it across empties the bar.
  Canvas strip(2 * inner_width, inner_height);
  strip.fill_rounded(0, 0, inner_width, inner_height, 4, fill);
  write_picture(folder, base + name + "-bar-fill.png", strip);
  const float half = inner_width / 2.0f;
  Quad back{.name = "frame", .texture = name + "-bar-frame.png", .width = width, .height = height,
            .pivot_x = width / 2.0f, .pivot_y = height / 2.0f};
  Quad level{.name = "fill", .texture = name + "-bar-fill.png", .width = inner_width, .height = inner_height,
             .pivot_x = half, .pivot_y = inner_height / 2.0f};
  level.repeat_u = 0.5f;
  level.scroll_u = {{0, 0}, {1, -0.5f}};
  level.hold_end = true;
  const NamedPoint fill_end{"Node_01", {{0, half, 0}, {1, -half, 0}}, true};
  write_animation(folder, base + name + "-bar.a3d", {back, level}, {fill_end});
}

// A small pulsing glint in the colour of the bar's stage.
void write_glint(const ContentFolder& folder, const std::string& file, const Rgba& colour) {
  std::vector<std::unique_ptr<Canvas>> canvases;
  std::vector<Canvas*> strip;
  for (const double radius : {4.0, 5.0, 6.0, 5.0}) {
    auto frame = std::make_unique<Canvas>(14, 14);
    frame->fill_circle(7, 7, radius, palette::white);
    frame->fill_circle(7, 7, radius - 2, colour);
    strip.push_back(frame.get());
    canvases.push_back(std::move(frame));
  }
  write_frame_strip(folder, base + file + ".png", strip);
}

void write_bars(const ContentFolder& folder) {
  write_bar(folder, "waiting", palette::palm);
  write_bar(folder, "fear", palette::coral);
  const Rgba stages[] = {palette::palm, palette::sun, palette::coral};
  for (int stage = 0; stage < 3; ++stage) write_glint(folder, "waiting-glint-" + std::to_string(stage), stages[stage]);
  write_glint(folder, "fear-glint-0", palette::coral_dark);
  // Over the seller while he is busy for a while.
  write_bar(folder, "busy", palette::sun);
  write_glint(folder, "busy-glint-0", palette::sun);
}

// An item the seller cannot hand over yet: its picture, faded.
template <typename Draw>
void write_not_matched(const ContentFolder& folder, const std::string& file, Draw draw) {
  Canvas canvas(item_box, item_box);
  cairo_push_group(canvas.cr());
  draw(canvas);
  cairo_pop_group_to_source(canvas.cr());
  cairo_paint_with_alpha(canvas.cr(), 0.45);
  write_picture(folder, "data/Gui/Items/NotMatched/" + file + ".png", canvas);
}

// A souvenir or a toy is ordered as one article of the shop's, so its waiting
// picture is that very article, not the shop's kind.
void write_not_matched_items(const ContentFolder& folder) {
  for (const std::string& kind : item_kinds())
    write_not_matched(folder, kind, [&](Canvas& canvas) { draw_item(canvas, kind); });
  for (const std::string kind : {"souvenir", "toy"}) {
    for (const std::string& article : shop_goods(kind))
      write_not_matched(folder, article, [&](Canvas& canvas) { draw_shop_good(canvas, article); });
  }
}

// The balloon over the seller: a small one for one item, a long one for more,
// each with its tail at the middle of the bottom edge.
void write_carried_balloon(const ContentFolder& folder, const std::string& name, int width) {
  constexpr int height = 62;
  Canvas balloon(width, height);
  cairo_t* cr = balloon.cr();
  const double middle = width / 2.0;
  balloon.fill_rounded(0, 0, width, 52, 20, palette::navy);
  cairo_move_to(cr, middle - 10, 50);
  cairo_line_to(cr, middle, height);
  cairo_line_to(cr, middle + 10, 50);
  cairo_close_path(cr);
  cairo_fill(cr);
  balloon.fill_rounded(3, 3, width - 6, 46, 17, palette::white);
  write_picture(folder, base + name + ".png", balloon);
}

// A bright pop upwards as the order comes up.
void write_activated_cue(const ContentFolder& folder) {
  constexpr int rate = 22050;
  Synth synth(rate, 0.35);
  synth.glide(0.0, note_frequency(72), note_frequency(84), 0.12, 0.6);
  synth.pluck(0.1, note_frequency(88), 0.22, 0.4);
  write_sound(folder, "data/Sounds/Game/customer-order-activated.wav", synth, 0.6);
}

// Two short low knocks that loop while the customer is about to give up.
void write_critical_cue(const ContentFolder& folder) {
  constexpr int rate = 22050;
  Synth synth(rate, 0.6);
  synth.pluck(0.0, note_frequency(57), 0.18, 0.7);
  synth.pluck(0.2, note_frequency(55), 0.18, 0.7);
  write_sound(folder, "data/Sounds/Game/customer-mood-critical.wav", synth, 0.55);
}

}  // namespace

void generate_order_balloons(const ContentFolder& folder) {
  write_order_balloon(folder);
  write_appear_burst(folder);
  write_rays(folder);
  write_shark_target(folder);
  write_bars(folder);
  write_not_matched_items(folder);
  write_carried_balloon(folder, "carried-1", 60);
  write_carried_balloon(folder, "carried-2", 150);
  write_activated_cue(folder);
  write_critical_cue(folder);
}

}  // namespace contentgen
