#pragma once

#include <memory>

#include "engine/ButtonListener.hpp"
#include "engine/Widget.hpp"

namespace Kite {

class ScrollbuttonWidget;
class ScrollListener;

// A track with a proportional thumb between two arrow buttons, vertical by
// default. It scrolls [0, maximum - page size], tells its listener every
// position, disables itself when there is nothing to scroll and can hide then.
class ScrollbarWidget : public Widget, public ButtonListener {
 public:
  ScrollbarWidget(int id, ScrollListener* listener);
  ~ScrollbarWidget() override;

  virtual void SetHideWhenIdle(bool hide);
  virtual void SetMaximum(double newMaximum);
  virtual void SetPageSize(double newPageSize);
  virtual void SetValue(double newValue);
  virtual void SetHorizontal(bool isHorizontal);
  virtual void ResizeBar(int newX, int newY, int newWidth, int newHeight);
  virtual bool IsAtEnd();
  virtual void ScrollToEnd();
  virtual void DrawThumb(Graphics* g, int thumbX, int thumbY, int thumbWidth, int thumbHeight);
  virtual int GetTrackSize();
  virtual int GetThumbSize();
  virtual int GetThumbPosition();
  virtual void ClampValue();
  virtual void SetThumbPosition(int position);
  // -1 before the thumb, 1 at or after its end, 0 on it.
  virtual int CompareWithThumb(int mouseX, int mouseY);

  void Update() override;
  void Draw(Graphics* g) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseDrag(int mouseX, int mouseY) override;
  using ButtonListener::ButtonPressed;
  void ButtonPressed(int buttonId) override;
  void ButtonHeld(int buttonId) override;

  std::unique_ptr<ScrollbuttonWidget> upButton;
  std::unique_ptr<ScrollbuttonWidget> downButton;
  bool hideWhenIdle = false;
  int id;
  double value = 0;
  double maximum = 0;
  double pageSize = 0;
  bool horizontal = false;
  bool pressedOnThumb = false;
  int thumbPositionAtPress = 0;
  int pressX = 0;
  int pressY = 0;
  // 0 none, 1 towards 0, 2 towards the maximum.
  int pagingMode = 0;
  int pagingCounter = 0;
  int arrowCounter = 0;
  int lastMouseX = 0;
  int lastMouseY = 0;
  ScrollListener* listener;

 private:
  int ButtonLength();
  void Step(int buttonId);
  void Notify();
};

}  // namespace Kite
