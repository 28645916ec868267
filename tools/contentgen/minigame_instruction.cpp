// The frame of the line that tells a player new to a mini-game what to do:
// the tutorial balloon's sand face and coral rim without its tail, drawn
// small so that the game can cut it into nine pieces and stretch it round
// the text.
#include <string>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Palette.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

// 30 pixels square, cut in thirds: the rounded corners fit the 10-pixel
// corner pieces, the edges and the middle are plain enough to repeat.
void generate_minigame_instruction(const ContentFolder& folder) {
  constexpr int size = 30;
  Canvas frame(size, size);
  frame.fill_rounded(1, 4, size - 2, size - 4, 8, palette::shadow);
  frame.fill_rounded(1, 1, size - 2, size - 4, 8, palette::coral);
  frame.fill_rounded(3.5, 3.5, size - 7, size - 9, 6, palette::sand_light);
  write_picture(folder, "data/Gui/MiniGames/instruction.png", frame);
}

}  // namespace contentgen
