#pragma once

#include <functional>

#include "corva/math/Point2.hpp"

namespace corva::kite {
class Control;
}

namespace corva::tidewell::gui {

// The balloon over the seller or a cleaner that lists the items it carries,
// as the subject renderer places and shows it.
class SubjectItemsTooltip {
 public:
  virtual ~SubjectItemsTooltip() = default;

  virtual kite::Control& control() = 0;
  virtual void update(float dt) = 0;
  // Where the balloon's tail lies relative to its top-left corner.
  virtual math::Point2<int> link() const = 0;
  // Told whenever the subject's item list changed.
  virtual void set_change_callback(std::function<void()> callback) = 0;
};

}  // namespace corva::tidewell::gui
