#pragma once

#include "platform/window.hpp"

struct SDL_Window;

// For the stand-ins that work on a window's SDL surface (cursors, message
// boxes, presenting): the SDL window of a window, null for one that only
// receives messages.
namespace platform {

SDL_Window* sdl_window(WindowHandle window);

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
