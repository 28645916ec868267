#pragma once

#include <memory>

#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::core {
class SpriteDescriptor;
}

namespace corva::tidewell::gui {

// One decorative sprite of a beach. It finishes when the sprite is gone or
// its list dropped it.
class SpriteRenderer : public BasicRenderer {
 public:
  explicit SpriteRenderer(const std::shared_ptr<core::SpriteDescriptor>& sprite);
  ~SpriteRenderer() override;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  // The sprite's absolute base position when set, else its position.
  math::Point2<int> sort_point() const override;
  math::Rectangle2<int> bounds() const override;

 private:
  std::weak_ptr<core::SpriteDescriptor> sprite_;
};

}  // namespace corva::tidewell::gui
