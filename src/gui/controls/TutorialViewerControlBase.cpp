/*
 * Keeps the one callback that hears clicks on a balloon, and shifts screen points into the
 * control's own coordinates.
 */
#include "gui/controls/TutorialViewerControlBase.hpp"

namespace corva::tidewell::gui {

TutorialViewerControlBase::~TutorialViewerControlBase() = default;

void TutorialViewerControlBase::set_on_close(CloseFunction on_close) { on_close_ = std::move(on_close); }

void TutorialViewerControlBase::notify_close_clicked() const {
  // Replacing or destroying the member during the call leaves this copy intact; an empty function
  // is skipped.
  const CloseFunction on_close = on_close_;
  if (on_close) on_close();
}

math::Point2<int> TutorialViewerControlBase::local_point(const math::Point2<int>& screen_point) const {
  const math::Point2<int> origin = absolute_position();
  // With the control at (10, 20), screen point (15, 50) becomes (5, 30).
  return {screen_point.x - origin.x, screen_point.y - origin.y};
}

}  // namespace corva::tidewell::gui
