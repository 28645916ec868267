#pragma once

namespace Kite {

// What a button tells its owner, by the button's id. A press with its click
// count first calls the plain press; the rest do nothing unless overridden.
class ButtonListener {
 public:
  virtual ~ButtonListener() = default;

  virtual void ButtonPressed(int id, int clickCount) {
    (void)clickCount;
    ButtonPressed(id);
  }
  virtual void ButtonPressed(int id) { (void)id; }
  // Released over the button while the application window was active: the activation.
  virtual void ButtonReleased(int id) { (void)id; }
  // Every update while the button is held with the mouse over it.
  virtual void ButtonHeld(int id) { (void)id; }
  virtual void ButtonMouseEnter(int id) { (void)id; }
  virtual void ButtonMouseLeave(int id) { (void)id; }
  virtual void ButtonMouseMove(int id, int x, int y) {
    (void)id;
    (void)x;
    (void)y;
  }
};

}  // namespace Kite
