#pragma once

#include "engine/Widget.hpp"

namespace Kite {

class SliderListener;

// A track drawn from a three-piece image and a thumb image that the user
// drags along it; the value is a double in [0, 1].
class Slider : public Widget {
 public:
  Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

  void Draw(Graphics* g) override;
  void MouseLeave() override;
  void MouseMove(int mouseX, int mouseY) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int mouseX, int mouseY, int clickCount) override;
  void MouseUp(int mouseX, int mouseY) override;
  void MouseDrag(int mouseX, int mouseY) override;
  // Clamped to [0, 1]; the listener is not told.
  virtual void SetValue(double newValue);
  virtual bool HasTransparencies() { return true; }

  // Along the axis, truncated toward zero.
  int ThumbPosition() const;

  SliderListener* listener;
  double value = 0;
  int id;
  Image* trackImage;
  Image* thumbImage;
  bool dragging = false;
  int grabOffsetX = 0;
  int grabOffsetY = 0;
  bool horizontal = true;

 private:
  bool OnThumb(int mouseX, int mouseY) const;
  void SetCursor(int cursor);
  void DrawTrack(Graphics* g);
};

}  // namespace Kite
