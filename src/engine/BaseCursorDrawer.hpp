#pragma once

namespace Kite {

// A software cursor drawer of the display, held through shared references.
class BaseCursorDrawer {
 public:
  virtual ~BaseCursorDrawer() = default;
};

}  // namespace Kite
