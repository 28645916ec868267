#pragma once

#include <memory>

#include "corva/math/Vector2.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::logic {
class Item;
}

namespace corva::tidewell::gui {

// The picture of a taken item flying off ("speed", "accel") and fading
// ("alpha_speed" per second) by the settings of "root/game/item-taken-renderer".
// It finishes when faded out, or at the latest after a few seconds or once
// far off the screen, so that settings that never fade do not keep it.
class ItemTakenRenderer : public BasicRenderer {
 public:
  explicit ItemTakenRenderer(const std::shared_ptr<logic::Item>& item);
  ~ItemTakenRenderer() override;

  const math::Vector2<float>& position() const;
  float alpha() const;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  math::Point2<int> sort_point() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
