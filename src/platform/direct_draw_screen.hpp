#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.hpp"

// How the display stand-in's primary surface reaches a window: one write into
// the window's own surface (shared memory under X11), or one upload into a
// streaming texture of SDL's accelerated renderer, drawn over the whole window.
// The path is chosen once, at the first frame shown, and holds for every window
// after it.
namespace platform {

enum class PresentPath {
  automatic,       // the cheaper of the two on this machine
  window_surface,  // the window's own surface
  renderer,        // SDL's accelerated renderer, waiting for the display's refresh where its driver can
};

// The path the first frame is to choose ("screen/@present" in the user's
// configuration); automatic unless set. Later calls change nothing once a
// frame was shown.
void set_present_path_wish(PresentPath wish);

// The path the windows show by and, in words, what it runs on and why it was
// taken; path automatic and no words until the first frame on a window system.
struct PresentChoice {
  PresentPath path = PresentPath::automatic;
  std::string reason;
};
PresentChoice present_choice();

// Whether this thread may call SDL (the windowing runs and this is its thread).
bool on_screen_thread();

// Fills a width × height picture of the window with 0xAARRGGBB pixels (rows
// `pitch` bytes apart) and shows it over the whole window; false when the
// window has no SDL window or SDL refuses. On a window system a frame is shown
// at most once a refresh of the display (60 a second where it does not say),
// as a present that waits for the display would: by the driver's own wait
// where the renderer has one, else by waiting here. Main thread only.
bool show_in_window(WindowHandle window, int width, int height,
                    const std::function<void(std::uint32_t* argb, int pitch)>& fill);

// Shows the picture last shown in the window again, when the window still
// holds it, at the same pace; false when it must be filled anew.
bool show_again_in_window(WindowHandle window, int width, int height);

// Shows a picture that differs from the one last shown in the window only
// inside the rectangles `changed` (inside the picture, not overlapping): only
// they are written, `fill` being given each one, where its first pixel goes
// and the pitch, and only they are sent to the display, at the same pace.
// False, having shown nothing, when the window may no longer hold the last
// picture whole (it was exposed, resized or restored since, or its surface
// was remade): the picture must then be shown whole.
bool show_changes_in_window(WindowHandle window, int width, int height, const std::vector<ScreenRect>& changed,
                            const std::function<void(const ScreenRect& rect, std::uint32_t* argb, int pitch)>& fill);

// Shows the primaries that other threads changed since (the message pass calls it).
void show_pending_screens();

}  // namespace platform
