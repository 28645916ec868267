#pragma once

#include <string>

namespace contentgen {

class Canvas;
class ContentFolder;

// Where a card's text buttons sit: a turquoise tray that their white labels
// stand on, wherever along it the buttons are placed.
struct ButtonTray {
  double x, y, width, height;
};

// The frame every modal card shares: sand face, coral rim, a strip of sea,
// and the tray of its buttons.
void draw_dialog_frame(Canvas& canvas, const ButtonTray& tray);
void write_dialog_frame(const ContentFolder& folder, const std::string& path, int width, int height,
                        const ButtonTray& tray);

}  // namespace contentgen
