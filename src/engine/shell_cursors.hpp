#pragma once

#include "platform/cursor.hpp"

namespace Kite {

// The engine's own system cursors, 32 by 32 with a black outline and a white
// fill: a pointing hand (hot spot 11, 4) and an open hand (hot spot 15, 10).
platform::CursorHandle CreateHandCursor();
platform::CursorHandle CreateDragCursor();

}  // namespace Kite
