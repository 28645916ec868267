#pragma once

#include <string>

namespace contentgen {

class Canvas;
class ContentFolder;

// The frame every modal card shares: sand face, coral rim, a strip of sea.
// The card's text buttons bring their pills with them (card_buttons.cpp).
void draw_dialog_frame(Canvas& canvas);
void write_dialog_frame(const ContentFolder& folder, const std::string& path, int width, int height);

}  // namespace contentgen
