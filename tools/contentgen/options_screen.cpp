// The options card: its frame, the eight looks of a check box, the slider's
// thumb and track, and the chime that measures the sound volume.
#include <cairo.h>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "dialog_frames.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// Paints the pictures of the options card and synthesises its one sound. The entry point at the
// end calls one writer per subject, and each writer fills a canvas or synth of its own, then hands
// it to a write function with the folder it was given. Later fills lie over earlier ones, so the
// drawing order within a picture matters.
constexpr const char* options_folder = "data/Gui/Options/";
constexpr int box_size = 48;

std::string in_folder(const std::string& name) { return options_folder + name; }

// The name serves twice: it ends the file name, and "disabled" also picks the grey check mark.
struct BoxLook {
  const char* name;
  Rgba face;
  Rgba rim;
};

// The points are fixed for the 48-pixel box. Round caps add half the line width, so the mark spans
// x from 8.5 to 40.5.
void draw_check_mark(Canvas& canvas, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  cairo_move_to(cr, 12, 25);
  cairo_line_to(cr, 21, 34);
  cairo_line_to(cr, 37, 14);
  canvas.set(colour);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// normal, active (pointer over it), selected (pressed) and disabled, each
// without and with its check mark.
void write_check_box(const ContentFolder& folder) {
  const BoxLook looks[] = {{"normal", palette::white, palette::navy_light},
                           {"active", palette::white, palette::coral},
                           {"selected", palette::sand, palette::coral_dark},
                           {"disabled", palette::sand_light, palette::grey}};
  // Unchecked looks give names like check-normal.png, checked ones check-checked-normal.png.
  for (const bool checked : {false, true}) {
    for (const BoxLook& look : looks) {
      Canvas box(box_size, box_size);
      box.card(2, 2, box_size - 8, box_size - 9, 9, look.face, look.rim, 4);
      // The std::string makes == compare the text; two plain char pointers would compare
      // addresses.
      if (checked) draw_check_mark(box, std::string(look.name) == "disabled" ? palette::grey : palette::coral_dark);
      write_picture(folder, in_folder(std::string("check-") + (checked ? "checked-" : "") + look.name + ".png"), box);
    }
  }
}

void write_slider(const ContentFolder& folder) {
  Canvas track(320, 40);
  track.fill_rounded(8, 14, 304, 14, 7, palette::shadow);
  track.fill_rounded(8, 12, 304, 14, 7, palette::sea_deep);
  // Inset by 3 on each side (8 + 3, 304 - 6, 14 - 6), which leaves the deeper colour as a rim.
  track.fill_rounded(11, 15, 298, 8, 4, palette::sea_light);
  write_picture(folder, in_folder("slider-track.png"), track);
  Canvas thumb(32, 40);
  thumb.card(2, 2, 26, 34, 12, palette::coral, palette::coral_dark, 3);
  // Three grip lines, at y 11, 17 and 23.
  for (int i = 0; i < 3; ++i) thumb.fill_rounded(9, 11 + i * 6, 12, 2.5, 1.2, palette::white.with_alpha(0.8));
  write_picture(folder, in_folder("slider-thumb.png"), thumb);
}

// Two soft bell notes, a fifth apart.
void write_measuring_sound(const ContentFolder& folder) {
  Synth synth(22050, 0.6);
  synth.pluck(0, note_frequency(81), 0.5, 0.6);
  // 88 lies seven semitones above 81, which makes the fifth, so shift both numbers together.
  synth.pluck(0.08, note_frequency(88), 0.5, 0.4);
  write_sound(folder, "data/Sounds/Options/measure.wav", synth, 0.7);
}

}  // namespace

void generate_options_screen(const ContentFolder& folder) {
  write_dialog_frame(folder, in_folder("panel.png"), 640, 480);
  write_check_box(folder);
  write_slider(folder);
  write_measuring_sound(folder);
}

}  // namespace contentgen
