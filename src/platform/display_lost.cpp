#include "platform/display_lost.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

namespace {

// Only calls that are safe wherever Xlib meets the loss.
extern "C" int on_display_lost(Display*) {
  static const char message[] = "The connection to the X display was lost: the program ends.\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
  ::_exit(1);
}

}  // namespace

void end_at_once_when_display_lost() { XSetIOErrorHandler(on_display_lost); }

}  // namespace platform
