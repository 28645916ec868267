#pragma once

namespace Kite {

// What a dialog tells its listener when one of its buttons goes down or up.
class DialogListener {
 public:
  virtual ~DialogListener() = default;
  virtual void DialogButtonPress(int dialogId, int buttonId) = 0;
  virtual void DialogButtonDepress(int dialogId, int buttonId) = 0;
};

}  // namespace Kite
