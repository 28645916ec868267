#pragma once

#include <memory>

#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::logic {
class Item;
class ItemSystem;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The items lying on the level (or hidden on a search level), each drawn as
// its picture at its position, in the order of the item system: a later item
// lies over an earlier one. It never finishes by itself.
class DesktopItemsRenderer : public BasicRenderer {
 public:
  explicit DesktopItemsRenderer(const std::shared_ptr<logic::ItemSystem>& items, int layer = scene_layer);
  ~DesktopItemsRenderer() override;

  bool is_finished() const override { return false; }
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float) override {}
  bool visible_when_paused() const override { return true; }
  math::Point2<int> sort_point() const override { return {0, -1}; }

 private:
  std::shared_ptr<logic::ItemSystem> items_;
};

// The item's picture at its position, when it is visible and has one.
void draw_item_picture(Kite::Graphics& g, const logic::Item& item);

}  // namespace corva::tidewell::gui
