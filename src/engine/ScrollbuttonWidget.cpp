/*
 * Draws a scroll bar's arrow buttons and the raised bevel that the bar's thumb shares with them.
 * Pressing swaps the bevel for a flat outline and shifts the arrow one pixel down and right.
 */
#include "engine/ScrollbuttonWidget.hpp"

#include "engine/Graphics.hpp"

namespace Kite {

namespace {

Color Grey(int level) { return Color(level, level, level); }

}  // namespace

void DrawScrollBevel(Graphics* g, int x, int y, int w, int h) {
  g->SetColor(Grey(212));
  g->FillRect(x, y, w, h);
  g->SetColor(Grey(255));
  g->FillRect(x + 1, y + 1, w - 2, 1);
  g->FillRect(x + 1, y + 1, 1, h - 2);
  g->SetColor(Grey(0));
  g->FillRect(x, y + h - 1, w, 1);
  g->FillRect(x + w - 1, y, 1, h);
  // Drawn after the white, so that the shadow takes the two corner pixels they share.
  g->SetColor(Grey(132));
  g->FillRect(x + 1, y + h - 2, w - 2, 1);
  g->FillRect(x + w - 2, y + 1, 1, h - 2);
}

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int type)
    : ButtonWidget(id, listener), type(type) {}

void ScrollbuttonWidget::Draw(Graphics* g) {
  g->SetColor(Grey(212));
  g->FillRect(0, 0, width, height);
  int offset = 0;
  if (isDown && isOver && !disabled) {
    offset = 1;
    g->SetColor(Grey(132));
    g->DrawRect(0, 0, width - 1, height - 1);
  } else {
    DrawScrollBevel(g, 0, 0, width, height);
  }
  g->SetColor(disabled ? Grey(132) : Grey(0));
  if (!horizontal && type != 3 && type != 4) {
    const bool up = id == 0 || type == 1;
    // Rows of 1, 3, 5 and 7 pixels: in a 16 by 16 button pointing up, row 6 starts at x 7 and row
    // 9 at x 4. Pointing down reverses the rows.
    for (int i = 0; i < 4; ++i) {
      const int rowY = (height - 4) / 2 + (up ? i : 3 - i) + offset;
      g->FillRect(width / 2 - i - 1 + offset, rowY, 2 * i + 1, 1);
    }
  } else {
    const bool left = id == 0 || type == 3;
    for (int i = 0; i < 4; ++i) {
      const int columnX = (width - 4) / 2 + (left ? i : 3 - i) + offset;
      g->FillRect(columnX, height / 2 - i - 1 + offset, 1, 2 * i + 1);
    }
  }
}

}  // namespace Kite
