#pragma once

#include <string>

#include "corva/kite/RectanglePropertyHolderBase.hpp"

namespace corva::tidewell::core {

class SpriteDescriptor;

// Lets the visual property editor pick and drag a sprite: the holder stands
// over the sprite's own node, so dragging stores a new "position" text, whose
// updater moves the sprite. The frame is the sprite's render box (empty
// without render); a sprite is moved, never resized. Only a sprite that is
// not static, and only while its owner lets it be edited, can be picked.
class SpritePropertyHolder : public kite::RectanglePropertyHolderBase {
 public:
  // Registers with the visual editor when one is installed; reads nothing.
  // Editable until told otherwise.
  SpritePropertyHolder(SpriteDescriptor& sprite, const std::string& holder_name, const std::string& manager_id);
  ~SpritePropertyHolder() override;

  // "position" as stored, without the list's offset; (0, 0) while it holds none.
  math::Point2<int> position() const override { return stored_point("position"); }
  math::Dimensions2<int> dimensions() const override;
  void set_position(const math::Point2<int>& position) override { store_point("position", position); }
  void set_dimensions(const math::Dimensions2<int>&) override {}
  math::Point2<int> screen_position() const override;
  // "static" is the text "false" and the sprite is editable.
  bool is_selectable() const override;

  void set_editable(bool editable) { editable_ = editable; }
  void clear_editable() { editable_ = false; }

 private:
  const SpriteDescriptor& sprite_;
  bool editable_ = true;
};

}  // namespace corva::tidewell::core
