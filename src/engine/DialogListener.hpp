#pragma once

namespace Kite {

// What a dialog tells its listener when one of its buttons goes down or up.
class DialogListener {
 public:
  virtual ~DialogListener() = default;
  virtual void DialogButtonPressed(int dialogId, int buttonId) {
    (void)dialogId;
    (void)buttonId;
  }
  virtual void DialogButtonReleased(int dialogId, int buttonId) {
    (void)dialogId;
    (void)buttonId;
  }
};

}  // namespace Kite
