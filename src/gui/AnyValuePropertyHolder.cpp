/*
 * Turns a stored point into the place of an editor frame, and a dragged frame back into the point
 * to store.
 */
#include "gui/AnyValuePropertyHolder.hpp"

namespace corva::tidewell::gui {

AnyValuePropertyHolder::AnyValuePropertyHolder(const std::string& name, const std::string& property_name,
                                               const math::Point2<int>& offset, const math::Dimensions2<int>& size,
                                               const std::string& manager_id)
    : RectanglePropertyHolderBase(name, manager_id), property_name_(property_name), offset_(offset), size_(size) {
  // Last, so that position() already has its property name and offset once the editor can ask for
  // it.
  join_editor();
}

AnyValuePropertyHolder::~AnyValuePropertyHolder() { leave_editor(); }

math::Point2<int> AnyValuePropertyHolder::position() const {
  const math::Point2<int> stored = stored_point(property_name_);
  return {offset_.x + stored.x, offset_.y + stored.y};
}

void AnyValuePropertyHolder::set_position(const math::Point2<int>& position) {
  // Inverse of position(): with offset (10, 5), a frame dragged to (110, 55) stores (100, 50).
  store_point(property_name_, {position.x - offset_.x, position.y - offset_.y});
}

}  // namespace corva::tidewell::gui
