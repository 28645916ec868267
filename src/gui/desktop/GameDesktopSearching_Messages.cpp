// The words a search level floats over the scene: a click on a find that
// waits for another item in hand (the night's finds wait for the storm
// lantern) says what to take first, over the find, instead of doing nothing
// without a word.
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

using Box = math::Rectangle2<int>;

// The language text of each item that other finds need in hand, and its look.
const std::string fit_item_needed = "root/game-searching/messages/fit-item-needed/";
// The word rises from above the find, clear of its picture.
constexpr int word_start_above = 52;
constexpr int word_rise = 20;

}  // namespace

// Made with the level's renderers, so that a level started again shows none
// of the last one's words. The hints' balloons are drawn over the scene: a
// word keeps clear of them and of the panel.
void GameDesktopSearching::Impl::create_text_renderer() {
  if (text_renderer) text_renderer->remove_from_parent();
  text_renderer = std::make_shared<MovableTextRenderer>(owner);
  text_renderer->attach_to_parent();
  text_renderer->set_position({0, 0});
  text_renderer->set_dimensions({screen_width(), screen_height()});
  text_renderer->keep_clear_of(
      [this] {
        std::vector<Box> boxes = screen_system.tooltip_free_areas();
        const math::Point2<int> at = owner.absolute_position();
        for (Box& box : boxes) box = moved_box(box, {-at.x, -at.y});
        return boxes;
      },
      [this] { return Box{0, panel_bottom(), screen_width(), screen_height()}; });
  add_renderer(text_renderer);
}

void GameDesktopSearching::Impl::tell_missing_fit_item(const logic::Item& item) {
  if (!text_renderer || mission_over) return;
  const std::string needed = missing_fit_item(item);
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(item);
  if (needed.empty() || !visual) return;
  const Box bounds = visual->bounds();
  const int centre = (bounds.left + bounds.right) / 2;
  const int start = bounds.top - word_start_above;
  const std::string path = fit_item_needed + needed;
  text_renderer->show_text(path, kite::skin()->text(path), {centre, start}, {centre, start - word_rise});
}

}  // namespace corva::tidewell::gui
