#pragma once

#include <cstdint>

namespace Kite {
class Graphics;
}

namespace corva::kite {

// What the application layer needs of the game's screen stack: one step of
// the stack per update, and the window messages queued since the last one.
// The toolkit's screen system answers both with its own calculate and
// process_message.
class ScreenSystemPort {
 public:
  virtual ~ScreenSystemPort() = default;

  // Carries out the queued stack commands, then updates the active screens.
  virtual void calculate() = 0;
  // Hands one window message to the stack's input dispatcher.
  virtual void process_message(std::uint32_t message, std::uint32_t wparam, std::uint32_t lparam) = 0;
};

// What drawing a screen into an image needs of it: its root control.
class ScreenRootPort {
 public:
  virtual ~ScreenRootPort() = default;

  virtual int control_width() const = 0;
  virtual int control_height() const = 0;
  virtual int control_x() const = 0;
  virtual int control_y() const = 0;
  virtual bool is_visible() const = 0;
  virtual void set_visible(bool visible) = 0;
  // Draws the control's widget tree into the context as it is translated.
  virtual void draw_control(Kite::Graphics& graphics) = 0;
};

}  // namespace corva::kite
