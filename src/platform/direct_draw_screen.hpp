#pragma once

#include <cstdint>
#include <functional>

#include "platform/window.hpp"

// How the display stand-in's primary surface reaches a window: one upload into
// an SDL streaming texture of the window, drawn over the whole window, or,
// where SDL renders in memory only, one write into the window's own surface.
namespace platform {

// Whether this thread may call SDL (the windowing runs and this is its thread).
bool on_screen_thread();

// Fills a width × height texture of the window with 0xAARRGGBB pixels (rows
// `pitch` bytes apart) and shows it; false when the window has no SDL window
// or SDL refuses. Main thread only.
bool show_in_window(WindowHandle window, int width, int height,
                    const std::function<void(std::uint32_t* argb, int pitch)>& fill);

// Shows the primaries that other threads changed since (the message pass calls it).
void show_pending_screens();

}  // namespace platform
