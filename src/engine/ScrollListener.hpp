#pragma once

namespace Kite {

// Hears a scroll bar's position, with the bar's id.
class ScrollListener {
 public:
  virtual ~ScrollListener() = default;
  virtual void ScrollPositionChanged(int id, double position) {
    (void)id;
    (void)position;
  }
};

}  // namespace Kite
