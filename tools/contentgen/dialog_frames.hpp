#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Motifs.hpp"

namespace contentgen {

class Canvas;
class ContentFolder;

// A card's text button as the card draws it: a turquoise pill with a white
// badge holding its icon at the left. The label is the button itself, drawn
// by the game just right of the badge (the skin places it 54 pixels right of
// the pill's corner, centred on its height), so the pill stays language-free.
// Without an icon the pill is a plain tray whose labels the skin centres.
struct CardButton {
  double x, y, width;
  std::optional<Icon> icon;
};
constexpr double card_button_height = 56;

// The frame every modal card shares: sand face, coral rim, a strip of sea,
// and the pills of its buttons.
void draw_dialog_frame(Canvas& canvas, const std::vector<CardButton>& buttons);
void write_dialog_frame(const ContentFolder& folder, const std::string& path, int width, int height,
                        const std::vector<CardButton>& buttons);

}  // namespace contentgen
