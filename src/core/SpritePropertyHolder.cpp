/*
 * Answers the visual editor's questions about a sprite: the frame comes from its current render
 * box, the right to pick it from the stored text and the editable flag.
 */
#include "core/SpritePropertyHolder.hpp"

#include "core/SpriteDescriptor.hpp"

namespace corva::tidewell::core {

SpritePropertyHolder::SpritePropertyHolder(SpriteDescriptor& sprite, const std::string& holder_name,
                                           const std::string& manager_id)
    : RectanglePropertyHolderBase(holder_name, manager_id), sprite_(sprite) {
  join_editor();
}

// Leaves here because the overrides above the base class are gone once the base destructor runs.
SpritePropertyHolder::~SpritePropertyHolder() { leave_editor(); }

math::Dimensions2<int> SpritePropertyHolder::dimensions() const { return sprite_.animation_box().dimensions(); }
math::Point2<int> SpritePropertyHolder::screen_position() const { return sprite_.animation_box().position(); }
bool SpritePropertyHolder::is_selectable() const { return editable_ && stored_text("static") == "false"; }

}  // namespace corva::tidewell::core
