// The players' cards: the list of players with its scroll bar, and the card
// that asks for a new player's name.
#include <cairo.h>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Writers.hpp"
#include "dialog_frames.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

// Paints the pictures for choosing a player and for naming a new one. The entry point writes the
// selection frame, the name card, the list field and the scroll bar's parts in turn. Both fields
// come from one helper, and the shared width and height constants keep the scroll bar's pieces in
// step with each other and with the list.
constexpr const char* players_folder = "data/Gui/Players/";
constexpr int bar_width = 28;
constexpr int list_width = 500, list_height = 320;

std::string in_folder(const std::string& name) { return players_folder + name; }

// A sunken white field, for the list and the name.
void draw_field(Canvas& canvas, double x, double y, double width, double height) {
  // The white part is inset by 3 at the sides and bottom but 4 at the top, and that thicker upper
  // edge makes the field look sunken.
  canvas.fill_rounded(x, y, width, height, 12, palette::sand_dark);
  canvas.fill_rounded(x + 3, y + 4, width - 6, height - 7, 10, palette::white);
}

void write_list_field(const ContentFolder& folder) {
  Canvas field(list_width, list_height);
  draw_field(field, 0, 0, list_width, list_height);
  write_picture(folder, in_folder("list.png"), field);
}

// The new player's card holds the field the name is typed into.
void write_new_player_card(const ContentFolder& folder) {
  Canvas card(520, 300);
  // The frame goes first so that the field lies over it. The field is centred across the card: 56
  // + 408 + 56 = 520.
  draw_dialog_frame(card);
  draw_field(card, 56, 106, 408, 60);
  write_picture(folder, in_folder("new-player.png"), card);
}

void draw_arrow(Canvas& canvas, bool up, const Rgba& colour) {
  cairo_t* cr = canvas.cr();
  const double c = bar_width / 2.0;
  // Pointing up, the tip is at y 9 and the base at 18; pointing down, 19 and 10. The two mirror
  // each other about the middle of a 28-pixel square button.
  const double tip = up ? 9 : bar_width - 9, base = up ? bar_width - 10 : 10;
  cairo_move_to(cr, c, tip);
  cairo_line_to(cr, c + 7, base);
  cairo_line_to(cr, c - 7, base);
  cairo_close_path(cr);
  canvas.set(colour);
  cairo_fill(cr);
}

// One look colours both arrow buttons and the thumb, and its state becomes part of their file
// names.
struct StateLook {
  const char* state;
  Rgba face;
};

const StateLook state_looks[] = {
    {"normal", palette::sea}, {"active", palette::sea_light}, {"selected", palette::sea_deep}};

// Writes ten pictures: one track, then two buttons and a thumb for each of three states.
void write_scroll_bar(const ContentFolder& folder) {
  Canvas track(bar_width, list_height);
  track.fill_rounded(6, 0, bar_width - 12, list_height, 8, palette::sand);
  write_picture(folder, in_folder("scroll-track.png"), track);
  for (const StateLook& look : state_looks) {
    for (const bool up : {true, false}) {
      Canvas button(bar_width, bar_width);
      button.fill_rounded(1, 1, bar_width - 2, bar_width - 2, 8, look.face);
      draw_arrow(button, up, palette::white);
      // Gives names such as scroll-up-active.png.
      write_picture(folder, in_folder(std::string("scroll-") + (up ? "up-" : "down-") + look.state + ".png"), button);
    }
    Canvas thumb(bar_width, 56);
    thumb.fill_rounded(2, 1, bar_width - 4, 54, 9, look.face);
    for (int i = 0; i < 3; ++i) thumb.fill_rounded(8, 20 + i * 6, bar_width - 16, 2.5, 1.2, palette::white);
    write_picture(folder, in_folder(std::string("scroll-thumb-") + look.state + ".png"), thumb);
  }
}

}  // namespace

void generate_player_screens(const ContentFolder& folder) {
  // This frame is written bare, with list and scroll bar as separate pictures, whereas the name
  // field is painted into its card.
  write_dialog_frame(folder, in_folder("select-player.png"), 600, 540);
  write_new_player_card(folder);
  write_list_field(folder);
  write_scroll_bar(folder);
}

}  // namespace contentgen
