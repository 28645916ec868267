// The tutorial's highlight of the buildings' item buttons that customers'
// orders ask for.
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/HighlightBuildingsItemsRenderer.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

// One per level, over the level's item selectors (made before the renderers).
void GameDesktop::Impl_::create_highlight_renderer() {
  if (highlight_renderer) highlight_renderer->remove_from_parent();
  highlight_renderer =
      std::make_shared<HighlightBuildingsItemsRenderer>(desktop, building_items_selector_manager.get(), &game);
  highlight_renderer->set_position({0, 0});
  highlight_renderer->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
  add_renderer(highlight_renderer);
}

// Added again so that the highlight lies above everything the level added
// since.
void GameDesktop::Impl_::on_tutorial_highlight(bool value) {
  if (!highlight_renderer) return;
  desktop.add_child(*highlight_renderer);
  highlight_renderer->set_enabled(value);
}

}  // namespace corva::tidewell::gui
