#pragma once

#include <memory>

#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::core {
class DecorDescriptor;
}

namespace corva::tidewell::gui {

// One decor of the level: its animation at its position. It follows the
// decor weakly and finishes once the decor is gone.
class DecorRenderer : public BasicRenderer {
 public:
  explicit DecorRenderer(const std::shared_ptr<core::DecorDescriptor>& decor);
  ~DecorRenderer() override;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  // A hidden decor is still advanced.
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  math::Point2<int> sort_point() const override;
  math::Rectangle2<int> bounds() const override;
  // The decor drawn; empty once it has gone.
  std::shared_ptr<core::DecorDescriptor> decor() const;

 private:
  std::weak_ptr<core::DecorDescriptor> decor_;
};

}  // namespace corva::tidewell::gui
