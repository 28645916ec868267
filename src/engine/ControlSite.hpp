#pragma once

#include "engine/Rect.hpp"

namespace Kite {

class FlashWidget;

// The container side that a windowless Flash player talks to: it has no
// window and no device context of its own to lend, and turns the player's
// redraw requests into the widget's invalid area.
class ControlSite {
 public:
  explicit ControlSite(FlashWidget* widget) : widget(widget) {}

  // The player's area in its container: the widget's rectangle, as both the
  // position and the clip.
  void GetWindowContext(Rect& position, Rect& clip);
  // A redraw of left, top, right, bottom; it joins an area already waiting.
  void InvalidateRect(int left, int top, int right, int bottom);
  // A redraw of the whole widget.
  void InvalidateAll();

  FlashWidget* widget;
};

}  // namespace Kite
