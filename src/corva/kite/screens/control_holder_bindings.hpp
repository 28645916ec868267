#pragma once

#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::kite {

class Control;

// What the rectangle holders of controls share: the bindings that move and
// size a control from the holder's "position" and "dimensions" (each applies
// the stored value at once and again after every edit, the control's own
// value being the default), and the editor's test for picking a control.

void bind_control_position(KitePropertyHolder& holder, Control& control);
// Position and dimensions.
void bind_control_rectangle(KitePropertyHolder& holder, Control& control);
// The control wants its layout edited, is visible and lies in the top screen.
bool control_layout_pickable(Control& control);

}  // namespace corva::kite
