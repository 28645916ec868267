#pragma once

#include <cstdint>

// Mouse cursors: the system's own, ones made from pixels, and hiding.
namespace platform {

struct CursorObject;
using CursorHandle = CursorObject*;

// System cursor identifiers.
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;

// The system cursor of an identifier (made once, kept for the process); null
// for an unknown identifier or without a display.
CursorHandle load_cursor(int identifier);
// A cursor of 32-bit ARGB pixels with its hot spot; null without a display.
CursorHandle create_cursor(const std::uint32_t* argb, int width, int height, int hot_x, int hot_y);
void destroy_cursor(CursorHandle cursor);
// Shows the cursor over our windows; null hides it.
void set_cursor(CursorHandle cursor);
// Whether the cursor shows over our windows; false without a display.
bool cursor_showing();
// Shows or hides the cursor that is set.
void show_cursor(bool show);

}  // namespace platform
