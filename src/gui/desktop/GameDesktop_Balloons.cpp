// Where the balloons over the beach go. An order balloon never covers a
// building's item buttons, and rather covers no other balloon; a balloon over
// litter covers neither the item buttons nor an order balloon, and rather no
// other balloon over litter. The balloons over litter lie under both, so that
// where nothing is clear they still never hide what the player clicks.
#include "gui/common/clear_place.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

namespace {

using Box = math::Rectangle2<int>;

Box moved_by(const Box& box, const math::Point2<int>& by) {
  return {box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
}

// Where the balloon shows, in the coordinates of the desktop at the origin.
void add_shown(std::vector<Box>& boxes, const CustomerOrderControl* balloon, const CustomerOrderControl* except,
               const math::Point2<int>& origin) {
  if (balloon == nullptr || balloon == except || !balloon->is_visible()) return;
  const math::Point2<int> at = balloon->absolute_position();
  boxes.push_back(moved_by(Box(at, balloon->dimensions()), {-origin.x, -origin.y}));
}

std::vector<Box> joined(std::vector<Box> boxes, const std::vector<Box>& more) {
  boxes.insert(boxes.end(), more.begin(), more.end());
  return boxes;
}

}  // namespace

void GameDesktop::Impl_::set_up_balloon_places() {
  litter_balloons_layer.set_position({0, 0});
  litter_balloons_layer.set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
  items_balloon_controller.set_place_finder(
      [this](const CustomerOrderControl& balloon, const Box& wanted) { return litter_balloon_place(balloon, wanted); });
}

void GameDesktop::Impl_::attach_litter_balloons() { desktop.add_child(litter_balloons_layer); }

math::Point2<int> GameDesktop::Impl_::order_balloon_place(const CustomerOrderControl& balloon,
                                                          const Box& wanted) const {
  const Keepouts keepouts{item_button_boxes(), joined(order_balloon_boxes(&balloon), litter_balloon_boxes(nullptr))};
  return clear_place(wanted, keepouts, scene_room());
}

math::Point2<int> GameDesktop::Impl_::litter_balloon_place(const CustomerOrderControl& balloon,
                                                           const Box& wanted) const {
  const Keepouts keepouts{joined(item_button_boxes(), order_balloon_boxes(nullptr)), litter_balloon_boxes(&balloon)};
  return clear_place(wanted, keepouts, scene_room());
}

std::vector<Box> GameDesktop::Impl_::item_button_boxes() const {
  if (!building_items_selector_manager) return {};
  std::vector<Box> boxes = building_items_selector_manager->button_boxes();
  const math::Point2<int> origin = desktop.absolute_position();
  for (Box& box : boxes) box = moved_by(box, {-origin.x, -origin.y});
  return boxes;
}

// The guests' balloons are the desktop's own children; those over litter
// lie on their layer.
std::vector<Box> GameDesktop::Impl_::order_balloon_boxes(const CustomerOrderControl* except) const {
  std::vector<Box> boxes;
  for (Kite::Widget* widget : desktop.widget().children)
    add_shown(boxes, dynamic_cast<const CustomerOrderControl*>(kite::Control::control_of_widget(widget)), except,
              desktop.absolute_position());
  return boxes;
}

std::vector<Box> GameDesktop::Impl_::litter_balloon_boxes(const CustomerOrderControl* except) const {
  std::vector<Box> boxes;
  for (const std::shared_ptr<logic::Item>& litter : *item_system)
    add_shown(boxes, items_balloon_controller.balloon_of(litter).get(), except, desktop.absolute_position());
  return boxes;
}

}  // namespace corva::tidewell::gui
