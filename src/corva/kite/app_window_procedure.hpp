#pragma once

#include <cstdint>

#include "platform/window.hpp"

// The application layer's window procedure, in front of the engine's: it asks
// the application before a close, keeps hover tracking armed, offers the
// developer keys (F9 the property window, Ctrl+H the visual editor) and
// queues the input messages for the next step of the screen stack. The
// window's position can be kept in the registry.
namespace corva::kite {

platform::LRESULT app_window_procedure(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wparam,
                                       platform::LPARAM lparam);

class App;

// Queues a played demo's input message for the next step of the screen stack,
// in place of the window's own input, which the procedure leaves while a demo plays.
void queue_demo_input(App& app, std::uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);

// The window's left and top edges in the registry value
// "Software\Corvalen07\CommonParam\AppPos", written as "left; top".
void save_window_position(platform::WindowHandle window);
// Moves the window to the stored edges, keeping its size; a missing value or
// one without two integers leaves the window where it is.
void restore_window_position(platform::WindowHandle window);

// The window rectangle centred in the work area, first narrowed and then
// lowered to fit it, the other side following the client area's proportions
// (a side whose client extent is 0 has none to follow and stays).
platform::ScreenRect centred_window_rect(const platform::ScreenRect& work_area, const platform::ScreenRect& window,
                                         const platform::ScreenRect& client);

}  // namespace corva::kite
