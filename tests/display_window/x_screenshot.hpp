#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

// The window's pixels as the X server holds them, 0x00RRGGBB, row by row, from
// its top-left corner; empty when they cannot be read. Kept apart from the
// engine's headers, whose names the X headers' macros would take.
std::vector<std::uint32_t> WindowPixels(SDL_Window* window, int width, int height);
// The same for any window of the X server's, by its id (another process's too),
// from the point left, top of the window.
std::vector<std::uint32_t> XWindowPixels(unsigned long window, int width, int height, int left = 0, int top = 0);
// What the screen shows there, whichever windows show it.
std::vector<std::uint32_t> ScreenPixels(int width, int height, int left = 0, int top = 0);

// Paints the whole window 0x00RRGGBB behind its program's back, as the server
// leaves a window that another passed over, without telling it (no expose
// event); false when the window is not an X one.
bool PaintOverWindow(SDL_Window* window, std::uint32_t rgb);
// Has the server tell the window that all of it must be drawn again (an
// expose event), as uncovering it would.
bool ExposeWindow(SDL_Window* window);
