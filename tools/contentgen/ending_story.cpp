// The story after the campaign's last day: evening on Lantern Bay, both
// beaches' cards marked complete, a title under fireworks and a fresh
// morning on Driftwood Cove, each panel fading in over the one before, with
// a phrase on a card at the bottom of each; and the image font the story's
// phrases are written in.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "ImageFontStrip.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string stories = "data/Stories/";
const std::string story = "campaign-complete";
constexpr int width = 1024, height = 768;
constexpr float panel_seconds = 7.0f, fade_seconds = 0.5f;
constexpr int panel_count = 4;
// The last panel, whose phrase says what the next Play does, is read longest.
constexpr float last_panel_seconds = 10.0f;
constexpr float story_seconds = panel_seconds * (panel_count - 1) + last_panel_seconds;
// The card each phrase is written on, and the phrase's rectangle on it.
constexpr double caption_left = 72, caption_top = 592, caption_width = 880, caption_height = 136;
constexpr int text_inset = 36, text_top_inset = 12;
// The evening's lighthouse, and the height of the shared drawing's lamp above its foot.
constexpr double lighthouse_x = 875, lighthouse_foot = 556, lighthouse_scale = 2.0, lamp_height = 121;

// Drawing scaled about a point: the shared motifs come at one size.
template <class Draw>
void scaled(Canvas& canvas, double x, double y, double scale, Draw draw) {
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  draw();
  cairo_restore(cr);
}

void draw_caption_card(Canvas& canvas) {
  canvas.card(caption_left, caption_top, caption_width, caption_height, 26, palette::sand_light, palette::coral, 5);
}

// A string of lanterns between two poles, sagging in the middle.
void draw_lantern_string(Canvas& canvas, double left, double right, double top, double ground) {
  for (const double x : {left, right}) canvas.fill_rounded(x - 5, top - 6, 10, ground - top + 6, 4, palette::wood_dark);
  cairo_t* cr = canvas.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, left, top);
  cairo_curve_to(cr, left + (right - left) / 3, top + 50, right - (right - left) / 3, top + 50, right, top);
  canvas.set(palette::navy);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  const Rgba colours[] = {palette::coral, palette::sun, palette::sea_light, palette::pink};
  for (int i = 1; i < 6; ++i) {
    const double t = i / 6.0, u = 1 - t;
    const double x = left + (right - left) * t;
    const double y = top + 3 * u * t * 50 + 2;  // on the curve's sag
    const Rgba& colour = colours[i % 4];
    canvas.fill_circle(x, y + 14, 18, colour.with_alpha(0.3));
    canvas.fill_rounded(x - 9, y + 2, 18, 24, 8, colour);
    canvas.fill_rounded(x - 5, y, 10, 5, 2, palette::navy);
  }
}

// The lighthouse on its rock in the sea, at a scale of the shared drawing.
void draw_lighthouse_rock(Canvas& canvas, double x, double sea_level, double scale) {
  const Rgba rock = palette::grey.mix(palette::navy, 0.55);
  canvas.fill_circle(x - 34 * scale, sea_level + 6 * scale, 26 * scale, rock);
  canvas.fill_circle(x + 30 * scale, sea_level + 8 * scale, 24 * scale, rock.mix(palette::navy, 0.25));
  canvas.fill_rounded(x - 58 * scale, sea_level - 8 * scale, 116 * scale, 30 * scale, 14 * scale, rock);
  scaled(canvas, x, sea_level, scale, [&] { draw_lighthouse(canvas, 0, 0); });
}

// Evening on Lantern Bay: the sun going down behind the sea, the lighthouse
// lit, lanterns over the sand.
void draw_evening(Canvas& canvas) {
  constexpr double horizon = 360, shore = 540;
  canvas.vertical_gradient(0, horizon, palette::navy_light, palette::coral_light);
  canvas.fill_circle(600, horizon, 120, palette::sun.with_alpha(0.3));
  canvas.fill_circle(600, horizon, 76, palette::sun);
  // The sea runs on under the shore's first wave.
  canvas.vertical_gradient(horizon, shore + 12, palette::sea_deep.mix(palette::navy, 0.4),
                           palette::sea.mix(palette::coral, 0.2));
  for (int i = 0; i < 6; ++i) {
    const double w = 150 - 20 * i;
    canvas.fill_rounded(600 - w / 2, horizon + 14 + 28 * i, w, 7, 3.5, palette::sun.with_alpha(0.55 - 0.07 * i));
  }
  canvas.wave_band(shore, 10, 260, 0.2, palette::foam);
  canvas.wave_band(shore + 10, 9, 260, 0.25, palette::sand_light);
  canvas.wave_band(shore + 40, 6, 400, 0.6, palette::sand);
  canvas.wave_band(shore + 6, 9, 260, 0.25, palette::navy.with_alpha(0.22));
  draw_palm(canvas, 70, 640, 420, 60);
  scaled(canvas, 300, 600, 1.6, [&] { draw_beach_hut(canvas, 0, 0, palette::sea); });
  draw_lantern_string(canvas, 460, 720, 430, 600);
  draw_lighthouse_rock(canvas, lighthouse_x, lighthouse_foot, lighthouse_scale);
}

// The lighthouse lamp's glow, a picture of its own that pulses.
Quad evening_glow(const ContentFolder& folder) {
  constexpr int size = 180;
  Canvas glow(size, size);
  for (int ring = 0; ring < 4; ++ring)
    glow.fill_circle(size / 2.0, size / 2.0, size / 2.0 - 18 * ring, palette::sun.with_alpha(0.12 + 0.06 * ring));
  write_picture(folder, stories + story + "-glow.png", glow);
  Quad quad{.name = "glow", .texture = story + "-glow.png", .width = size, .height = size,
            .pivot_x = size / 2.0f, .pivot_y = size / 2.0f};
  quad.x = static_cast<float>(lighthouse_x);
  quad.y = static_cast<float>(lighthouse_foot - lamp_height * lighthouse_scale);
  quad.scale = cycle(2.4f, {0.8f, 1.0f});
  return quad;
}

// Both beaches' cards as the campaign map draws them, each stamped done.
void draw_both_beaches(Canvas& canvas) {
  draw_beach(canvas, 110, 200);
  struct Card {
    const char* beach;
    const char* name;
    double left;
    Rgba accent;
  };
  constexpr int card_width = 440, card_height = 370, card_top = 160;
  for (const Card& card : {Card{"driftwood-cove", "Driftwood Cove", 48, palette::coral},
                           Card{"lantern-bay", "Lantern Bay", 536, palette::sun}}) {
    Canvas scene(card_width - 16, card_height - 64);
    draw_beach_scene(scene, card.beach, 196);
    canvas.card(card.left + 4, card_top + 4, card_width - 8, card_height - 8, 22, palette::white, palette::navy, 4);
    canvas.paint(scene, card.left + 8, card_top + 8);
    canvas.fill_rounded(card.left + 8, card_top + card_height - 58, card_width - 16, 50, 14, card.accent);
    canvas.outlined_text(card.name, 28, true, card.left + card_width / 2.0, card_top + card_height - 22, Align::centre,
                         palette::white, palette::navy, 4);
    // The stamp: a green seal with a tick on the middle of the card's top edge, over the sky.
    const double cx = card.left + card_width / 2.0, cy = card_top + 12;
    canvas.fill_circle(cx + 3, cy + 5, 44, palette::shadow);
    canvas.fill_circle(cx, cy, 44, palette::white);
    canvas.fill_circle(cx, cy, 38, palette::palm);
    scaled(canvas, cx, cy, 2.0, [&] { draw_icon(canvas, Icon::check, 0, 0, palette::white); });
  }
}

// Night over the sea, the title in the sky; the fireworks are quads of
// their own.
void draw_celebration(Canvas& canvas) {
  constexpr double horizon = 520;
  canvas.vertical_gradient(0, horizon, palette::navy, palette::navy_light);
  for (int i = 0; i < 60; ++i) {
    const double x = (i * 397 + 31) % width, y = 80 + (i * 211) % 400;
    canvas.fill_circle(x, y, 1 + i % 2, palette::white.with_alpha(0.4 + 0.1 * (i % 5)));
  }
  canvas.vertical_gradient(horizon, height, palette::sea_deep.mix(palette::navy, 0.5), palette::navy);
  draw_lighthouse_rock(canvas, 930, horizon + 4, 0.8);
  canvas.outlined_text("Campaign complete!", 64, true, width / 2.0 + 4, 352, Align::centre, palette::shadow,
                       palette::shadow, 10);
  canvas.outlined_text("Campaign complete!", 64, true, width / 2.0, 346, Align::centre, palette::sun,
                       palette::coral_dark, 8);
}

// A burst of sparks: rays from the middle, a bright dot at each end.
// Its bursts are seconds after the panel's start.
Quad firework(const ContentFolder& folder, const std::string& name, const Rgba& colour, float x, float y,
              float panel_start, const std::vector<float>& bursts) {
  constexpr int size = 180;
  constexpr double middle = size / 2.0;
  Canvas burst(size, size);
  cairo_t* cr = burst.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8, inner = 22, outer = 70 + 8 * (i % 2);
    cairo_move_to(cr, middle + inner * std::cos(a), middle + inner * std::sin(a));
    cairo_line_to(cr, middle + outer * std::cos(a), middle + outer * std::sin(a));
    burst.set(colour.with_alpha(0.8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    burst.fill_circle(middle + (outer + 6) * std::cos(a), middle + (outer + 6) * std::sin(a), 5, palette::white);
  }
  burst.fill_circle(middle, middle, 12, palette::white.with_alpha(0.8));
  write_picture(folder, stories + story + "-" + name + ".png", burst);
  Quad quad{.name = name, .texture = story + "-" + name + ".png", .width = size, .height = size,
            .pivot_x = static_cast<float>(middle), .pivot_y = static_cast<float>(middle)};
  quad.x = x;
  quad.y = y;
  quad.hold_end = true;
  // Hidden until its first burst; each burst opens out and fades.
  quad.scale = {{0, 0.3f}};
  quad.visibility = {{0, 0}};
  for (const float after : bursts) {
    const float t = panel_start + after;
    quad.scale.insert(quad.scale.end(), {{t, 0.3f}, {t + 0.8f, 1.0f}, {t + 1.4f, 1.05f}});
    quad.visibility.insert(quad.visibility.end(), {{t, 0}, {t + 0.1f, 1}, {t + 0.8f, 1}, {t + 1.4f, 0}});
  }
  return quad;
}

// The next morning on Driftwood Cove: the beach as the first day finds it.
void draw_new_morning(Canvas& canvas) {
  draw_beach(canvas, 300, 470);
  draw_cloud(canvas, 260, 120, 220);
  draw_palm(canvas, 120, 600, 380, 50);
  scaled(canvas, 470, 560, 1.8, [&] { draw_beach_hut(canvas, 0, 0, palette::coral); });
  scaled(canvas, 250, 540, 1.4, [&] { draw_driftwood(canvas, 0, 0); });
  draw_starfish(canvas, 700, 545, 20, 0.4, palette::coral);
  // A sign by the path: the first day again.
  canvas.fill_rounded(842, 440, 12, 130, 4, palette::wood_dark);
  canvas.card(770, 400, 156, 72, 12, palette::sand_light, palette::wood, 5);
  canvas.text("Day 1", 32, true, 848, 448, Align::centre, palette::navy);
}

using Phrase = corva::kite::TextRenderControl::ComicsPhrase;

// The phrase on the card of panel i; the last stays until the story ends.
std::shared_ptr<Phrase> panel_phrase(int i) {
  auto phrase = std::make_shared<Phrase>();
  phrase->id = "root/stories/" + story + "/phrase-" + std::to_string(i + 1);
  phrase->position = {static_cast<int>(caption_left) + text_inset, static_cast<int>(caption_top) + text_top_inset};
  phrase->dimensions = {static_cast<int>(caption_width) - 2 * text_inset,
                        static_cast<int>(caption_height) - 2 * text_top_inset};
  phrase->align = 1;
  phrase->rect_alignment_hor = 1;
  phrase->rect_alignment_ver = 1;
  phrase->font = "story.txt";
  phrase->colour = "20 33 61 255";
  phrase->chars_per_step = 2;
  phrase->step_time = 0.03f;
  phrase->start = panel_seconds * static_cast<float>(i) + 0.4f;
  phrase->end = i + 1 < panel_count ? panel_seconds * static_cast<float>(i + 1) - 0.2f : -1.0f;
  return phrase;
}

void write_ending(const ContentFolder& folder) {
  const std::vector<void (*)(Canvas&)> panels{draw_evening, draw_both_beaches, draw_celebration, draw_new_morning};
  std::vector<Quad> quads;
  for (int i = 0; i < panel_count; ++i) {
    Canvas panel(width, height);
    // The sea by the shore under everything: the shore's waves leave no gap
    // to the black behind the story.
    panel.fill_all(palette::sea_light);
    panels[static_cast<std::size_t>(i)](panel);
    draw_caption_card(panel);
    const std::string name = story + "-" + std::to_string(i + 1);
    write_picture(folder, stories + name + ".png", panel);
    Quad quad{.name = name, .texture = name + ".png", .width = width, .height = height};
    const float start = panel_seconds * static_cast<float>(i);
    if (i > 0) {
      quad.visibility = {{0, 0}, {start - fade_seconds, 0}, {start, 1}, {story_seconds, 1}};
      quad.hold_end = true;
    }
    quads.push_back(quad);
    // Each panel's moving parts lie over it and under the panels after it.
    if (i == 0) quads.push_back(evening_glow(folder));
    if (i == 2) {
      quads.push_back(firework(folder, "burst-coral", palette::coral, 170, 180, start, {0.3f, 2.5f, 4.7f}));
      quads.push_back(firework(folder, "burst-sun", palette::sun, 512, 150, start, {1.0f, 3.2f, 5.4f}));
      quads.push_back(firework(folder, "burst-sea", palette::sea_light, 860, 190, start, {1.7f, 3.9f}));
    }
  }
  write_animation(folder, stories + story + ".a3d", quads);

  corva::kite::TextRenderControl::Phrases phrases;
  for (int i = 0; i < panel_count; ++i) phrases.push_back(panel_phrase(i));
  folder.write(corva::kite::phrase_file_path(stories + story + ".a3d"), corva::kite::phrase_file_bytes(phrases, {}));
}

}  // namespace

void generate_ending_story(const ContentFolder& folder) {
  write_image_font(folder, {.name = "story",
                            .purpose = "Story phrases",
                            .colours = "white, for each phrase's colour to tint",
                            .size = 24,
                            .fill = palette::white,
                            .outline = palette::white,
                            .outline_width = 0});
  write_ending(folder);
}

}  // namespace contentgen
