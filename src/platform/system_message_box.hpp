#pragma once

#include "platform/window.hpp"

// Message boxes shown by SDL over the program's window.
namespace platform {

// Shows the box (ANSI text and caption, MB_ type flags) on the main thread and
// stores the button pressed in answer; false when SDL cannot show one (no
// display, or not the main thread).
bool show_system_message_box(WindowHandle owner, const char* text, const char* caption, unsigned type, int& answer);

// Lets every message box of the process (message_box of message_box.hpp)
// appear over the window from now on, unless a test or a headless run has
// installed a hook of its own, which keeps answering. A box that SDL cannot
// show is answered as nobody is there and its text is logged.
void connect_system_message_boxes(WindowHandle owner);

}  // namespace platform
