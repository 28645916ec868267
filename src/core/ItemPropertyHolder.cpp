/*
 * Ties a scene object to its item node for the visual editor, writing a drag to both and drawing
 * the frame from the object.
 */
#include "core/ItemPropertyHolder.hpp"

#include "logic/Obj.hpp"

namespace corva::tidewell::core {

ItemPropertyHolder::ItemPropertyHolder(std::shared_ptr<logic::Obj> object, const math::Dimensions2<int>& dimensions,
                                       const std::string& holder_name, const std::string& manager_id)
    : RectanglePropertyHolderBase(holder_name, manager_id), object_(std::move(object)), dimensions_(dimensions) {
  // Joins only once object_ and dimensions_ are set, since the overrides read them.
  join_editor();
}

// The destructor body runs before the members go, so the editor is left while they still exist.
ItemPropertyHolder::~ItemPropertyHolder() { leave_editor(); }

void ItemPropertyHolder::set_position(const math::Point2<int>& position) {
  store_point("position", position);
  object_->set_position(static_cast<float>(position.x), static_cast<float>(position.y));
}

math::Point2<int> ItemPropertyHolder::screen_position() const {
  const math::Point2<float>& standing = object_->position();
  // An object at (10.5, -10.5) answers (11, -11).
  return math::round_to_point2({standing.x, standing.y});
}

}  // namespace corva::tidewell::core
