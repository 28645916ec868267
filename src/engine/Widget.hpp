#pragma once

namespace Kite {

// A node of the widget tree.
class Widget {
 public:
  virtual ~Widget() = default;
};

}  // namespace Kite
