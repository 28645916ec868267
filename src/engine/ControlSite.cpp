/*
 * Records in the Flash widget which area needs a repaint: invalid says that a request is waiting,
 * invalidRect where.
 */
#include "engine/ControlSite.hpp"

#include <algorithm>

#include "engine/FlashWidget.hpp"

namespace Kite {

void ControlSite::GetWindowContext(Rect& position, Rect& clip) {
  position = widget->GetRect();
  clip = position;
}

void ControlSite::InvalidateRect(int left, int top, int right, int bottom) {
  const Rect asked(left, top, right - left, bottom - top);
  if (widget->invalid) {
    // The result is the bounding box of both areas: edges 0, 0, 10, 10 waiting and a request for
    // 5, 5, 20, 8 give 0, 0, 20, 10.
    Rect& area = widget->invalidRect;
    const int areaLeft = std::min(area.x, asked.x);
    const int areaTop = std::min(area.y, asked.y);
    const int areaRight = std::max(area.x + area.width, right);
    const int areaBottom = std::max(area.y + area.height, bottom);
    area = Rect(areaLeft, areaTop, areaRight - areaLeft, areaBottom - areaTop);
  } else {
    widget->invalidRect = asked;
  }
  widget->invalid = true;
}

void ControlSite::InvalidateAll() {
  widget->invalidRect = widget->GetRect();
  widget->invalid = true;
}

}  // namespace Kite
