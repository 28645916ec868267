/*
 * Builds a rectangle holder in two steps: the base constructor takes the group's name and manager,
 * then init_properties() joins the visual editor and makes sure both properties exist. The
 * constructors differ in how the manager and the starting rectangle are given, and the destructor
 * takes the holder out of the editor again.
 */
#include "corva/kite/RectanglePropertyHolder.hpp"

namespace corva::kite {

namespace {

const math::Point2<int> default_position(0, 0);
const math::Dimensions2<int> default_dimensions(50, 50);

// An empty rectangle could not be seen or picked in the editor.
math::Dimensions2<int> visible_dimensions(const math::Dimensions2<int>& dimensions) {
  // Each side is judged alone: 0 by 30 becomes 50 by 30.
  return {dimensions.width > 0 ? dimensions.width : default_dimensions.width,
          dimensions.height > 0 ? dimensions.height : default_dimensions.height};
}

}  // namespace

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, bool common)
    : RectanglePropertyHolderBase(name, common) {
  init_properties(default_position, default_dimensions);
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, const std::string& manager_id)
    : RectanglePropertyHolderBase(name, manager_id) {
  init_properties(default_position, default_dimensions);
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, const math::Point2<int>& position,
                                                 const math::Dimensions2<int>& dimensions, bool common)
    : RectanglePropertyHolderBase(name, common) {
  init_properties(position, visible_dimensions(dimensions));
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, const math::Point2<int>& position,
                                                 const math::Dimensions2<int>& dimensions,
                                                 const std::string& manager_id)
    : RectanglePropertyHolderBase(name, manager_id) {
  init_properties(position, visible_dimensions(dimensions));
}

RectanglePropertyHolder::~RectanglePropertyHolder() { leave_editor(); }

void RectanglePropertyHolder::init_properties(const math::Point2<int>& position,
                                              const math::Dimensions2<int>& dimensions) {
  // The editor knows the holder before its properties are created; until then a new group reads as
  // (0, 0) for both.
  join_editor();
  // Called for the effect, not the result: a missing property is created with the given default,
  // while a stored one keeps its text.
  get_point("position", position);
  get_dimensions("dimensions", dimensions);
}

}  // namespace corva::kite
