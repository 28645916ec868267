/*
 * Ties a decor to the visual editor: the holder joins on construction, leaves on destruction, and
 * reports the decor's render box as its frame while it has a decor.
 */
#include "core/DecorPropertyHolder.hpp"

#include "core/DecorDescriptor.hpp"

namespace corva::tidewell::core {

DecorPropertyHolder::DecorPropertyHolder(DecorDescriptor& decor, const std::string& holder_name,
                                         const std::string& manager_id)
    : RectanglePropertyHolderBase(holder_name, manager_id), decor_(&decor) {
  join_editor();
}

DecorPropertyHolder::~DecorPropertyHolder() { leave_editor(); }

math::Dimensions2<int> DecorPropertyHolder::dimensions() const {
  return decor_ != nullptr ? decor_->animation_box().dimensions() : math::Dimensions2<int>();
}

math::Point2<int> DecorPropertyHolder::screen_position() const {
  return decor_ != nullptr ? decor_->animation_box().position() : math::Point2<int>();
}

// Copies share this holder and release it too; the address check lets just the decor it was made
// for detach it.
void DecorPropertyHolder::release_decor(const DecorDescriptor& decor) {
  if (decor_ == &decor) decor_ = nullptr;
}

}  // namespace corva::tidewell::core
