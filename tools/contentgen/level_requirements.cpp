// The campaign's panel of the next level's required buildings: a board with
// three round spots for the buildings, and its buy button.
#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

const std::string base = "data/Gui/LevelRequirements/";

// The title band along the top, the three spots on the left and room for
// the buy button on the right.
void write_board(const ContentFolder& folder) {
  Canvas board(420, 108);
  board.card(2, 2, 412, 98, 16, palette::sand_light, palette::coral, 3);
  board.fill_rounded(12, 9, 392, 24, 10, palette::sea_light.mix(palette::white, 0.4));
  for (const double x : {50.0, 120.0, 190.0}) {
    board.fill_circle(x, 68, 30, palette::sand);
    board.fill_circle(x, 68, 26, palette::sand_light.mix(palette::white, 0.4));
  }
  write_picture(folder, base + "background.png", board);
}

// A sun-coloured pill with a plus in a white badge: normal, under the
// pointer (coral rim) and pressed (darker, lower).
void write_buy_button(const ContentFolder& folder) {
  struct Look {
    const char* state;
    Rgba face;
    Rgba rim;
    double sink;
  };
  const Look looks[] = {{"normal", palette::sun, palette::navy, 0},
                        {"active", palette::sun.mix(palette::white, 0.25), palette::coral_dark, 0},
                        {"selected", palette::sun.mix(palette::wood, 0.25), palette::navy, 2}};
  for (const Look& look : looks) {
    Canvas button(120, 40);
    button.card(2, 2 + look.sink, 112, 30, 15, look.face, look.rim, 3);
    button.fill_circle(20, 17 + look.sink, 11, palette::white);
    draw_icon(button, Icon::plus, 20, 17 + look.sink, palette::coral_dark);
    for (int i = 0; i < 3; ++i) button.fill_circle(56 + i * 18, 17 + look.sink, 4, palette::navy_light);
    write_picture(folder, base + "buy-" + look.state + ".png", button);
  }
}

}  // namespace

void generate_level_requirements(const ContentFolder& folder) {
  write_board(folder);
  write_buy_button(folder);
}

}  // namespace contentgen
