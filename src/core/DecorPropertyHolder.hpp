#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::tidewell::core {

class DecorDescriptor;

// Lets the visual property editor pick and drag a decor: the holder stands
// over the decor's own node, so dragging stores a new "position" text, whose
// updater moves the decor. The frame is the decor's render box (the render is
// made when the decor has none); a decor is moved, never resized.
class DecorPropertyHolder : public kite::RectanglePropertyHolderBase {
 public:
  // Registers with the visual editor when one is installed; reads nothing.
  DecorPropertyHolder(DecorDescriptor& decor, const std::string& holder_name, const std::string& manager_id);
  ~DecorPropertyHolder() override;

  // "position"; (0, 0) while it holds none.
  math::Point2<int> position() const override { return stored_point("position"); }
  math::Dimensions2<int> dimensions() const override;
  void set_position(const math::Point2<int>& position) override { store_point("position", position); }
  void set_dimensions(const math::Dimensions2<int>&) override {}
  math::Point2<int> screen_position() const override;
  // Always, while the holder serves its decor.
  bool is_selectable() const override { return decor_ != nullptr; }

  // Records copied from the decor share its holder and may outlive it: the
  // decor lets go of the holder when it is destroyed or takes another's
  // values, and a holder without its decor has an empty frame that the
  // editor cannot pick.
  void release_decor(const DecorDescriptor& decor);

 private:
  DecorDescriptor* decor_;
};

}  // namespace corva::tidewell::core
