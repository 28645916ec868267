// The frames of the modal cards: the message box, the notice and the saved
// game question.
#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Motifs.hpp"
#include "Writers.hpp"
#include "dialog_frames.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

void draw_card_button(Canvas& canvas, const CardButton& button) {
  const double h = card_button_height, r = h / 2;
  canvas.fill_rounded(button.x, button.y + 3, button.width, h, r, palette::shadow);
  canvas.fill_rounded(button.x, button.y, button.width, h, r, palette::sea_deep);
  canvas.fill_rounded(button.x + 4, button.y + 4, button.width - 8, h - 8, r - 4, palette::sea);
  const double badge = button.icon ? h - 8 : 0;
  canvas.fill_rounded(button.x + 20 + badge, button.y + 7, button.width - 40 - badge, 6, 3,
                      palette::white.with_alpha(0.22));
  if (!button.icon) return;
  canvas.fill_circle(button.x + r, button.y + r, r - 9, palette::white);
  draw_icon(canvas, *button.icon, button.x + r, button.y + r, palette::sea_deep);
}

}  // namespace

void draw_dialog_frame(Canvas& canvas, const std::vector<CardButton>& buttons) {
  const double w = canvas.width() - 12, h = canvas.height() - 14;
  canvas.card(2, 2, w, h, 26, palette::sand_light, palette::coral, 6);
  // A strip of sea along the top edge and a starfish in the corner.
  canvas.fill_rounded(14, 14, w - 24, 18, 9, palette::sea_light.with_alpha(0.7));
  draw_starfish(canvas, w - 30, h - 30, 12, 0.4, palette::coral_light);
  for (const CardButton& button : buttons) draw_card_button(canvas, button);
}

void write_dialog_frame(const ContentFolder& folder, const std::string& path, int width, int height,
                        const std::vector<CardButton>& buttons) {
  Canvas canvas(width, height);
  draw_dialog_frame(canvas, buttons);
  write_picture(folder, path, canvas);
}

void generate_dialogs(const ContentFolder& folder) {
  // Every question shows its answers in the same two places.
  write_dialog_frame(folder, "data/Gui/Dialogs/message-box.png", 560, 300,
                     {{60, 206, 210, Icon::check}, {290, 206, 210, Icon::exit}});
  // A notice has room for a longer text (a folder's path) and one answer.
  write_dialog_frame(folder, "data/Gui/Dialogs/notice-box.png", 640, 360, {{215, 266, 210, Icon::check}});
  write_dialog_frame(folder, "data/Gui/Dialogs/confirm-saved-game.png", 720, 320,
                     {{28, 222, 208, Icon::play}, {252, 222, 208, Icon::plus}, {476, 222, 208, Icon::exit}});
}

}  // namespace contentgen
