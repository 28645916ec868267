// The boards of the two "choose" mini-games. Choose-active: six sand tiles,
// one of which shows a creature peeking out (the active picture) while the
// others lie still. Choose-required: a row of four tiles, one holding the
// find that the task names and three holding things that look alike.
#include <cairo.h>

#include <string>
#include <vector>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "ItemPictures.hpp"
#include "Shapes.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string active_folder = "data/Gui/MiniGames/ChooseActive/";
const std::string required_folder = "data/Gui/MiniGames/ChooseRequired/";
constexpr int tile = 64;

// A panel with a navy title band where the game writes its texts.
void write_board(const ContentFolder& folder, const std::string& path, int width, int height) {
  Canvas board(width, height);
  board.card(2, 2, width - 4, height - 6, 14, palette::sand_light, palette::wood_dark, 3);
  board.fill_rounded(10, 8, width - 20, 28, 8, palette::navy_light);
  write_picture(folder, path, board);
}

// A shallow dip in the sand that every spot of the board sits in.
void sand_dip(Canvas& canvas, const Rgba& rim) {
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, 32, 36, 28, 22);
  fill_with_edge(canvas, palette::sand, rim, 2.5);
  cairo_new_path(canvas.cr());
  ellipse_path(canvas, 32, 40, 20, 13);
  fill_with_edge(canvas, palette::sand_dark, palette::sand_dark, 0.5);
}

// The still tile and the tile with its creature out, ringed in sunlight.
void write_trigger_variant(const ContentFolder& folder, int number, const std::string& creature) {
  const std::string variant = active_folder + "spot-" + std::to_string(number) + "/";
  Canvas still(tile, tile);
  sand_dip(still, palette::sand_dark);
  write_picture(folder, variant + "normal.png", still);
  Canvas active(tile, tile);
  active.fill_circle(32, 32, 31, palette::sun.with_alpha(0.55));
  sand_dip(active, palette::coral);
  cairo_save(active.cr());
  cairo_translate(active.cr(), 8, 4);
  cairo_scale(active.cr(), 0.75, 0.75);
  draw_item(active, creature);
  cairo_restore(active.cr());
  write_picture(folder, variant + "active.png", active);
}

void write_find(const ContentFolder& folder, const std::string& path, const std::string& item) {
  Canvas find(tile, tile);
  find.fill_rounded(1, 1, tile - 2, tile - 2, 10, palette::foam);
  cairo_save(find.cr());
  cairo_translate(find.cr(), 6, 6);
  cairo_scale(find.cr(), 52.0 / 64.0, 52.0 / 64.0);
  draw_item(find, item);
  cairo_restore(find.cr());
  write_picture(folder, path, find);
}

}  // namespace

void generate_choose_minigames(const ContentFolder& folder) {
  write_board(folder, active_folder + "background.png", 248, 200);
  write_trigger_variant(folder, 0, "hermit-crab");
  write_trigger_variant(folder, 1, "starfish-orange");

  write_board(folder, required_folder + "background.png", 400, 144);
  // The order of each list is the variant number the properties count.
  const std::vector<std::string> required = {"starfish-red", "sand-dollar", "hermit-crab"};
  const std::vector<std::string> trash = {"starfish-blue", "seaweed-clump", "message-bottle", "starfish-orange"};
  for (std::size_t i = 0; i < required.size(); ++i)
    write_find(folder, required_folder + "required-" + std::to_string(i) + ".png", required[i]);
  for (std::size_t i = 0; i < trash.size(); ++i)
    write_find(folder, required_folder + "trash-" + std::to_string(i) + ".png", trash[i]);
}

}  // namespace contentgen
