#include "gui/renderers/DesktopItemsRenderer.hpp"

#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

DesktopItemsRenderer::DesktopItemsRenderer(const std::shared_ptr<logic::ItemSystem>& items, int layer)
    : BasicRenderer(layer), items_(items) {}

DesktopItemsRenderer::~DesktopItemsRenderer() = default;

// Every depth key is the same, so the item system's order is the drawing
// order; an item without a picture property is skipped.
void DesktopItemsRenderer::draw(Kite::Graphics& g) {
  if (!items_) return;
  for (const auto& item : *items_) draw_item_picture(g, *item);
}

void draw_item_picture(Kite::Graphics& g, const logic::Item& item) {
  const auto visual = item_visual_property(item);
  if (!visual || !visual->is_visible() || !visual->image()) return;
  g.DrawImageF(visual->image().get(), item.position().x, item.position().y);
}

}  // namespace corva::tidewell::gui
