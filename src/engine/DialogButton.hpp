#pragma once

#include "engine/ButtonWidget.hpp"

namespace Kite {

// A dialog's button: a box stretched from a component image (or sprite
// rectangles of it) whose face and label move by the press offset while pressed.
class DialogButton : public ButtonWidget {
 public:
  DialogButton(Image* componentImage, int id, ButtonListener* listener);

  void Draw(Graphics* g) override;

  Image* componentImage;
  int pressOffsetX = 1;
  int pressOffsetY = 1;
  int labelOffsetX = 0;
  int labelOffsetY = 0;

 private:
  void DrawFace(Graphics* g, bool pressed);
};

}  // namespace Kite
