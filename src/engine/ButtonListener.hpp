#pragma once

namespace Kite {

// What a button tells its listener. A click first, then the press it implies;
// the other notifications mean nothing to a listener that does not override them.
class ButtonListener {
 public:
  virtual ~ButtonListener() = default;

  virtual void ButtonPress(int buttonId, int clickCount) {
    (void)clickCount;
    ButtonPress(buttonId);
  }
  virtual void ButtonPress(int buttonId) { (void)buttonId; }
  virtual void ButtonDepress(int buttonId) { (void)buttonId; }
  virtual void ButtonDownTick(int buttonId) { (void)buttonId; }
  virtual void ButtonMouseEnter(int buttonId) { (void)buttonId; }
  virtual void ButtonMouseLeave(int buttonId) { (void)buttonId; }
  virtual void ButtonMouseMove(int buttonId, int x, int y) {
    (void)buttonId;
    (void)x;
    (void)y;
  }
};

}  // namespace Kite
