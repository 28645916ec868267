#pragma once

#include <cstddef>
#include <string>

#include "platform/window.hpp"

// Message boxes shown by SDL over the program's window.
namespace platform {

// Shows the box (ANSI text and caption, MB_ type flags) on the main thread and
// stores the button pressed in answer; false when SDL cannot show one (no
// display, or not the main thread) or a stop signal came before or while it
// showed (the box then closes: see BoxChildWatch). Before the window exists,
// a box shows on the display the environment names.
bool show_system_message_box(WindowHandle owner, const char* text, const char* caption, unsigned type, int& answer);

// Whether a box can be shown to a person now: on the main thread, with a
// display to show it on (not SDL's headless drivers; before SDL's video has
// started, the display the environment names), in a run a person attends.
bool can_show_system_message_box();

// From now on nobody attends the process (a run that plays by itself): no
// box is shown, whatever the display; each is answered as nobody is there
// and its text written to standard error (connect_system_message_boxes).
void set_unattended_run();

// The text as a box shows it within the smallest screen the game runs on:
// every line broken at blanks (a path after a separator, a word longer than
// a line anywhere) into lines of at most box_line_chars characters, and at
// most box_max_lines lines: of a longer text the first lines and the last
// three, with "..." between them.
inline constexpr std::size_t box_line_chars = 64;
inline constexpr std::size_t box_max_lines = 30;
std::string fit_box_text(const std::string& text);

// Lets every message box of the process (message_box of message_box.hpp)
// appear over the window from now on, unless a test or a headless run has
// installed a hook of its own, which keeps answering. A box that SDL cannot
// show is answered as nobody is there and its text is logged.
void connect_system_message_boxes(WindowHandle owner);

}  // namespace platform
