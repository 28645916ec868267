#pragma once

#include <memory>

#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/RendererLinks.hpp"

namespace corva::tidewell::logic {
class Building;
}

namespace corva::tidewell::gui {

// One building of the level: its animation (held by its interface property)
// at its position, with the links drawn under and over it. A building not
// shown yet is still advanced. It finishes when the building is gone.
class BuildingRenderer : public BasicRenderer {
 public:
  explicit BuildingRenderer(const std::shared_ptr<logic::Building>& building);
  ~BuildingRenderer() override;

  // list: RendererLinks::under or RendererLinks::over; others are ignored.
  void add_link(const std::shared_ptr<RendererLink>& link, int list);

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  math::Point2<int> sort_point() const override;
  math::Rectangle2<int> bounds() const override;

 private:
  std::weak_ptr<logic::Building> building_;
  RendererLinks links_;
};

}  // namespace corva::tidewell::gui
