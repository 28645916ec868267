// The frames of the modal cards: the message box, the notice and the saved
// game question.
#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "dialog_frames.hpp"
#include "generators.hpp"

namespace contentgen {

void draw_dialog_frame(Canvas& canvas) {
  const double w = canvas.width() - 12, h = canvas.height() - 14;
  canvas.card(2, 2, w, h, 26, palette::sand_light, palette::coral, 6);
  // A strip of sea along the top edge and a starfish in the corner.
  canvas.fill_rounded(14, 14, w - 24, 18, 9, palette::sea_light.with_alpha(0.7));
  draw_starfish(canvas, w - 30, h - 30, 12, 0.4, palette::coral_light);
}

void write_dialog_frame(const ContentFolder& folder, const std::string& path, int width, int height) {
  Canvas canvas(width, height);
  draw_dialog_frame(canvas);
  write_picture(folder, path, canvas);
}

void generate_dialogs(const ContentFolder& folder) {
  write_dialog_frame(folder, "data/Gui/Dialogs/message-box.png", 560, 300);
  // A notice has room for a longer text (a folder's path).
  write_dialog_frame(folder, "data/Gui/Dialogs/notice-box.png", 640, 360);
  write_dialog_frame(folder, "data/Gui/Dialogs/confirm-saved-game.png", 720, 320);
}

}  // namespace contentgen
