// The credits roll, a sample story with its phrases, the story screen's top
// decoration and the survey invitation.
#include <cairo.h>

#include <cmath>
#include <memory>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// Draws the still pictures of the credits, the sample story and the survey invitation, and sets
// the first two in motion with timed keys. Each writer paints its canvases, saves them as
// pictures, then describes quads that name those pictures and writes the animation beside them.
// The story also gets a phrase file, whose times must follow the same four-second rhythm as its
// panels. The survey is a single picture without animation.
constexpr float credits_time = 28.0f;
constexpr int roll_width = 720, roll_height = 1280;

// One line of the roll. An empty text serves as a gap, its size setting the height; colour is
// borrowed and must outlive the line.
struct CreditLine {
  const char* text;
  double size;
  bool bold;
  const Rgba* colour;
};

void write_credits_pictures(const ContentFolder& folder) {
  // The same beach at dusk, dark enough for the light letters to read.
  Canvas back(1024, 768);
  draw_beach(back, 560, 690);
  draw_palm(back, 70, 768, 520, 90);
  draw_palm(back, 960, 768, 460, -80);
  // This veil darkens everything painted before it, so the stars come afterwards to keep their
  // brightness.
  back.fill_all(palette::navy.with_alpha(0.6));
  for (int i = 0; i < 40; ++i) {
    // Multiplying and wrapping scatters the stars without a random source, so every run gives the
    // same sky. Star 3 lands at 1191 % 1024 = 167 and 633 % 480 = 153; no star gets below y 479.
    const double x = (i * 397) % 1024, y = (i * 211) % 480;
    back.fill_circle(x, y, 1 + i % 3, palette::white.with_alpha(0.5 + 0.1 * (i % 5)));
  }
  write_picture(folder, "data/Gui/Credits/background.png", back);

  Canvas roll(roll_width, roll_height);
  const CreditLine lines[] = {
      {"Coralvane", 64, true, &palette::coral},
      {"a beach resort story", 26, true, &palette::white},
      {"", 40, false, &palette::white},
      {"Game design and programming", 22, false, &palette::sand_light},
      {"The Coralvane team", 30, true, &palette::white},
      {"", 30, false, &palette::white},
      {"Pictures and animations", 22, false, &palette::sand_light},
      {"drawn by program, line by line", 30, true, &palette::white},
      {"", 30, false, &palette::white},
      {"Music and sounds", 22, false, &palette::sand_light},
      {"synthesised note by note", 30, true, &palette::white},
      {"", 30, false, &palette::white},
      {"Letters", 22, false, &palette::sand_light},
      {"the DejaVu fonts", 30, true, &palette::white},
      {"", 30, false, &palette::white},
      {"Published by", 22, false, &palette::sand_light},
      {"Corvalen07", 30, true, &palette::white},
      {"", 60, false, &palette::white},
      {"Thank you for playing!", 40, true, &palette::sun},
  };
  double y = 80;
  for (const CreditLine& line : lines) {
    // The step comes before the drawing, so a line's own size decides its distance from the one
    // above. The sizes add up to 610, which puts the last line at 80 + 610 * 1.6 = 1056, inside
    // the roll's 1280. Lines added beyond that height would be cut off.
    y += line.size * 1.6;
    roll.outlined_text(line.text, line.size, line.bold, roll_width / 2.0, y, Align::centre, *line.colour,
                       palette::navy.with_alpha(0.8), line.size * 0.12);
  }
  write_picture(folder, "data/Gui/Credits/roll.png", roll);
}

// The roll climbs from below the screen until it has left at the top; the
// last key ends the animation, and with it the credits.
void write_credits(const ContentFolder& folder) {
  write_credits_pictures(folder);
  const Quad back{.name = "background", .texture = "background.png", .width = 1024, .height = 768};
  Quad roll{.name = "roll", .texture = "roll.png", .width = roll_width, .height = roll_height};
  const float left = (1024 - roll_width) / 2.0f;
  // The way is 768 + 1280 = 2048 pixels in 28 seconds, about 73 a second. A taller roll climbs
  // faster unless credits_time grows with it.
  roll.position = {{0, left, 768}, {credits_time, left, -roll_height}};
  write_animation(folder, "data/Gui/Credits/credits.a3d", {back, roll});
}

// Bunting along the top edge of the story screen, swaying a little.
void write_story_top(const ContentFolder& folder) {
  Canvas bunting(1024, 70);
  cairo_t* cr = bunting.cr();
  cairo_move_to(cr, 0, 12);
  cairo_curve_to(cr, 340, 30, 680, 30, 1024, 12);
  bunting.set(palette::navy);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  const Rgba colours[] = {palette::coral, palette::sun, palette::sea, palette::white};
  for (int i = 0; i < 16; ++i) {
    const double x = 20 + i * 63.0;
    const double t = x / 1024.0;
    // A parabola over the width: 12 at the edges and 30 in the middle, where a flag's tip 40 lower
    // just meets the canvas's bottom at 70. A deeper sag or longer flags need a taller canvas.
    const double top = 12 + 18 * 4 * t * (1 - t);
    cairo_move_to(cr, x - 20, top);
    cairo_line_to(cr, x + 20, top);
    cairo_line_to(cr, x, top + 40);
    cairo_close_path(cr);
    bunting.set(colours[i % 4]);
    cairo_fill(cr);
  }
  write_picture(folder, "data/Gui/Story/bunting.png", bunting);
  Quad quad{.name = "bunting", .texture = "bunting.png", .width = 1024, .height = 70, .pivot_x = 512};
  // Pivot and position are both 512, so the picture still covers the screen's full width but sways
  // about its middle.
  quad.x = 512;
  quad.angle = cycle(6, {0.0f, 0.004f, 0.0f, -0.004f});
  write_animation(folder, "data/Gui/Story/top.a3d", {quad});
}

// Three pictures of the first morning on the beach, each fading in over the
// one before; the phrases are timed to them.
void write_sample_story(const ContentFolder& folder) {
  const std::string base = "data/Stories/";
  std::vector<Quad> panels;
  for (int i = 0; i < 3; ++i) {
    Canvas panel(1024, 768);
    panel.fill_all(palette::sea_light);  // under the shore's waves
    draw_beach(panel, 260 + 40 * i, 520);
    draw_palm(panel, 120 + 300 * i, 740, 380, 60);
    draw_starfish(panel, 700 - 150 * i, 660, 30, i * 0.5, palette::coral);
    if (i > 0) draw_cloud(panel, 300 + 200 * i, 120, 200);
    const std::string name = "first-day-" + std::to_string(i + 1);
    write_picture(folder, base + name + ".png", panel);
    Quad quad{.name = name, .texture = name + ".png", .width = 1024, .height = 768};
    // Panel 1 fades in from 3.5 to 4 seconds and panel 2 from 7.5 to 8. The first has no keys
    // here, as nothing lies before it to fade from.
    if (i > 0) quad.visibility = {{4.0f * i - 0.5f, 0}, {4.0f * i, 1}};
    panels.push_back(quad);
  }
  // The last panel stays until the twelfth second: the story's end.
  panels.back().visibility.push_back({12, 1});
  write_animation(folder, base + "first-day.a3d", panels);

  corva::kite::TextRenderControl::Phrases phrases;
  for (int i = 0; i < 3; ++i) {
    auto phrase = std::make_shared<corva::kite::TextRenderControl::ComicsPhrase>();
    phrase->id = "root/stories/first-day/phrase-" + std::to_string(i + 1);
    // The box is 800 wide with 112 left free on either side of the 1024 screen, and it ends at y
    // 720, above the lower edge.
    phrase->position = {112, 600};
    phrase->dimensions = {800, 120};
    phrase->align = 1;
    phrase->rect_alignment_hor = 1;
    phrase->rect_alignment_ver = 1;
    phrase->colour = "20 33 61 255";
    phrase->chars_per_step = 2;
    phrase->step_time = 0.03f;
    // The phrases run from 0.3 to 3.7, 4.3 to 7.7 and 8.3 to 11.7 seconds, so they never overlap
    // and the last is gone before the story ends at 12. A change to the panels' four seconds must
    // be made here too.
    phrase->start = 4.0f * i + 0.3f;
    phrase->end = 4.0f * i + 3.7f;
    phrases.push_back(phrase);
  }
  // The phrase file's path is derived from the animation's own path, so renaming the animation
  // means changing both calls.
  folder.write(corva::kite::phrase_file_path(base + "first-day.a3d"), corva::kite::phrase_file_bytes(phrases, {}));
}

// The invitation shown when the program ends in survey mode.
void write_survey(const ContentFolder& folder) {
  Canvas canvas(1024, 768);
  draw_beach(canvas, 300, 520);
  // The card spans 162 to 862, which centres it on 512, the x that the centred texts below use.
  canvas.card(162, 214, 700, 320, 30, palette::sand_light, palette::coral, 6);
  canvas.text("How was your stay?", 48, true, 512, 320, Align::centre, palette::navy);
  canvas.text("Tell us about your days at Coralvane:", 26, false, 512, 390, Align::centre, palette::navy);
  canvas.text("your page opens when the game closes.", 26, false, 512, 428, Align::centre, palette::navy);
  draw_starfish(canvas, 800, 490, 26, 0.2, palette::coral);
  write_picture(folder, "survey.png", canvas);
}

}  // namespace

void generate_credits(const ContentFolder& folder) { write_credits(folder); }

void generate_story(const ContentFolder& folder) {
  write_story_top(folder);
  write_sample_story(folder);
}

void generate_survey(const ContentFolder& folder) { write_survey(folder); }

}  // namespace contentgen
