#pragma once

#include <string>
#include <utility>

// Another process's window on the X server of the test, and real input for
// it through the server's test extension (XTest): the events come in as a
// person's keyboard and mouse would give them. Kept apart from the engine's
// headers, whose names the X headers' macros would take.
class XInput {
 public:
  XInput();  // connects to $DISPLAY
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The server offers the test extension.
  bool can_fake_input() const;
  // The mapped top-level window that the process names as its own
  // (_NET_WM_PID); 0 while it has none.
  unsigned long window_of(int pid) const;
  // The first mapped top-level window of that title; 0 while there is none.
  unsigned long window_named(const std::string& title) const;
  // The window's width and height; 0 by 0 when it is gone.
  std::pair<int, int> size_of(unsigned long window) const;
  // Gives the window the keyboard, as a window manager would on a click.
  void focus(unsigned long window) const;
  // Presses and releases the key of the keysym name ("Return", "a").
  void press(const std::string& keysym) const;
  // Presses and releases each lower-case letter of the text in turn.
  void type(const std::string& letters) const;
  // Types any characters, as a keyboard of another language would: each
  // one's keysym is put on a spare key for its press and release.
  void type_characters(const std::u32string& text) const;
  // Asks the window to close, as a window manager's close button does
  // (WM_DELETE_WINDOW).
  void request_close(unsigned long window) const;
  // The whole screen's window.
  unsigned long root() const;
  // A plain window of one colour over the whole screen, on top of every
  // other; 0 when it cannot be made.
  unsigned long cover_screen(unsigned long rgb) const;
  // Moves the pointer onto the window's point.
  void move_pointer(unsigned long window, int x, int y) const;
  // Moves the pointer onto the window's point and presses and releases the
  // left button there.
  void click(unsigned long window, int x, int y) const;
  // The hot spot of the cursor the server shows now (the XFixes extension),
  // by which the game's cursors are told apart; (-1, -1) when it cannot be read.
  std::pair<int, int> cursor_hot_spot() const;
  // Whether the cursor the server shows now has no visible pixel: a program
  // that draws its own cursor into its picture hides the system's so.
  bool cursor_blank() const;

 private:
  void sync() const;

  struct _XDisplay* display_;
};
