#pragma once

#include "platform/window.hpp"

struct SDL_Window;

// For the stand-ins that work on a window's SDL surface (cursors, message
// boxes, presenting): the SDL window of a window, null for one that only
// receives messages.
namespace platform {

SDL_Window* sdl_window(WindowHandle window);

// Where a picture of width × height shows in the window, in the window's own
// pixels: a framed window's over its whole client area; a full-screen window's
// as centred_picture places it in the window. Empty for a window without SDL.
ScreenRect picture_area(WindowHandle window, int width, int height);
// A picture of width × height in the middle of an area: at its size where the
// area holds it, else shrunk as far as the area needs, its proportions kept.
ScreenRect centred_picture(int area_width, int area_height, int width, int height);

// SDL's id of the thread that started the windowing: the only one that may call SDL.
unsigned long main_thread_sdl_id();

// True for the video drivers without a window system (dummy, offscreen):
// nobody sees their windows and nothing outside the process sends them events.
bool headless_video_driver();

// Called with a window's SDL window just before SDL destroys it, so that what
// a stand-in made for the window (a renderer) goes first. Added once.
using WindowDestroyHook = void (*)(SDL_Window* window);
void add_window_destroy_hook(WindowDestroyHook hook);

}  // namespace platform
