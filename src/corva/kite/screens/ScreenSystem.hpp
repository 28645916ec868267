#pragma once

namespace corva::screens {

class Screen;

// The screen stack as its users outside the GUI toolkit see it: who is on
// top. The toolkit's stack implements it.
class ScreenSystem {
 public:
  virtual ~ScreenSystem() = default;

  // The last screen pushed and not yet popped; null when the stack is empty.
  // Asking does not change the stack.
  virtual Screen* top_screen() const = 0;
};

}  // namespace corva::screens
