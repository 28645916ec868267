#pragma once

#include "engine/ButtonWidget.hpp"

namespace Kite {

// A scroll bar's arrow button: a bevelled square with a four-step arrow that
// points by the id (0 up or left, any other down or right) unless the type
// says otherwise (1 up, 3 left, 3 and 4 horizontal).
class ScrollbuttonWidget : public ButtonWidget {
 public:
  ScrollbuttonWidget(int id, ButtonListener* listener, int type);

  void Draw(Graphics* g) override;

  bool horizontal = false;
  int type;
};

// The raised bevel of scroll buttons and thumbs.
void DrawScrollBevel(Graphics* g, int x, int y, int w, int h);

}  // namespace Kite
