// The frames of the modal cards: the message box and the saved game question.
#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "dialog_frames.hpp"
#include "generators.hpp"

namespace contentgen {

void draw_dialog_frame(Canvas& canvas, const ButtonTray& tray) {
  const double w = canvas.width() - 12, h = canvas.height() - 14;
  canvas.card(2, 2, w, h, 26, palette::sand_light, palette::coral, 6);
  // A strip of sea along the top edge and a starfish in the corner.
  canvas.fill_rounded(14, 14, w - 24, 18, 9, palette::sea_light.with_alpha(0.7));
  draw_starfish(canvas, w - 30, h - 30, 12, 0.4, palette::coral_light);
  canvas.fill_rounded(tray.x, tray.y + 3, tray.width, tray.height, tray.height / 2, palette::shadow);
  canvas.fill_rounded(tray.x, tray.y, tray.width, tray.height, tray.height / 2, palette::sea_deep);
  canvas.fill_rounded(tray.x + 4, tray.y + 4, tray.width - 8, tray.height - 8, tray.height / 2 - 4, palette::sea);
  canvas.fill_rounded(tray.x + 20, tray.y + 7, tray.width - 40, 7, 3.5, palette::white.with_alpha(0.22));
}

void write_dialog_frame(const ContentFolder& folder, const std::string& path, int width, int height,
                        const ButtonTray& tray) {
  Canvas canvas(width, height);
  draw_dialog_frame(canvas, tray);
  write_picture(folder, path, canvas);
}

void generate_dialogs(const ContentFolder& folder) {
  write_dialog_frame(folder, "data/Gui/Dialogs/message-box.png", 560, 300, {50, 202, 448, 64});
  write_dialog_frame(folder, "data/Gui/Dialogs/confirm-saved-game.png", 620, 320, {16, 218, 588, 64});
}

}  // namespace contentgen
