#pragma once

#include <optional>
#include <string>

// The X server's top-level windows as a person sees them: found by their
// title, with their place on the screen. Kept apart from the game's headers,
// whose names the X headers' macros would take.
struct ScreenRect {
  int x;
  int y;
  int width;
  int height;
};

// The mapped top-level window of that title (a box of another process too)
// and its place on the screen; nothing while there is none.
std::optional<ScreenRect> mapped_window_titled(const std::string& title);
// The size of the screen of $DISPLAY.
std::optional<ScreenRect> screen_rect();
