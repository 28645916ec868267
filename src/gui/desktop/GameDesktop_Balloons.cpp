// Where the balloons over the beach go. No balloon covers a building's item
// buttons or an element of the panel (the money, a task slot, a bar, the menu
// button). An order balloon rather covers no other balloon; a balloon over
// litter covers no order balloon either, leaves the seller and the guests in
// view where it can, and rather covers no other balloon over litter; the
// balloon of what the seller carries leaves the guests in view where it can
// and rather covers no order balloon. The balloons over litter lie under the
// item buttons and the order balloons, so that where nothing is clear they
// still never hide what the player clicks.
#include "gui/common/clear_place.hpp"
#include "gui/common/gui_utils.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/Customer.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

using Box = math::Rectangle2<int>;

// Where the balloon shows, in the coordinates of the desktop at the origin.
void add_shown(std::vector<Box>& boxes, const CustomerOrderControl* balloon, const CustomerOrderControl* except,
               const math::Point2<int>& origin) {
  if (balloon == nullptr || balloon == except || !balloon->is_visible()) return;
  const math::Point2<int> at = balloon->absolute_position();
  boxes.push_back(moved_box(Box(at, balloon->dimensions()), {-origin.x, -origin.y}));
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
  const Keepouts keepouts{balloon_must_keepouts(),
                          joined(order_balloon_boxes(&balloon), litter_balloon_boxes(nullptr))};
  return clear_place(wanted, keepouts, scene_room());
}

// A balloon moved off its place keeps its side while that stays clear.
math::Point2<int> GameDesktop::Impl_::litter_balloon_place(const CustomerOrderControl& balloon,
                                                           const Box& wanted) const {
  const Keepouts keepouts{joined(balloon_must_keepouts(), order_balloon_boxes(nullptr)), litter_balloon_boxes(&balloon),
                          figure_boxes(nullptr)};
  const math::Point2<int> at = balloon.position();
  return clear_place(wanted, keepouts, scene_room(), {at.x - wanted.left, at.y - wanted.top});
}

math::Point2<int> GameDesktop::Impl_::carried_items_balloon_place(const Box& wanted,
                                                                  const math::Vector2<int>& kept) const {
  const Keepouts keepouts{balloon_must_keepouts(), order_balloon_boxes(nullptr), figure_boxes(game.seller().get())};
  return clear_place(wanted, keepouts, scene_room(), kept);
}

std::vector<Box> GameDesktop::Impl_::on_desktop(std::vector<Box> on_screen) const {
  const math::Point2<int> origin = desktop.absolute_position();
  for (Box& box : on_screen) box = moved_box(box, {-origin.x, -origin.y});
  return on_screen;
}

std::vector<Box> GameDesktop::Impl_::item_button_boxes() const {
  return building_items_selector_manager ? on_desktop(building_items_selector_manager->button_boxes())
                                         : std::vector<Box>{};
}

std::vector<Box> GameDesktop::Impl_::balloon_must_keepouts() const {
  std::vector<Box> panel;
  if (interface)
    for (const Interface::Element& element : interface->elements()) panel.push_back(element.box);
  return joined(item_button_boxes(), on_desktop(panel));
}

// The screen system keeps its tooltips off the same balloons.
std::vector<Box> GameDesktop::Impl_::hint_balloon_boxes() const {
  return on_desktop(screen_system.tooltip_free_areas());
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

// The seller and the guests (waiting, walking or lying) as they are drawn
// now; the renderers' own coordinates are the desktop's.
std::vector<Box> GameDesktop::Impl_::figure_boxes(const logic::Obj* except) const {
  std::vector<Box> boxes;
  for (unsigned i = 0; i < renderer_manager.count(); ++i) {
    const auto* figure = dynamic_cast<const SubjectRenderer*>(renderer_manager.renderer(i).get());
    if (figure == nullptr || figure->is_finished()) continue;
    const std::shared_ptr<logic::Obj> subject = figure->subject();
    if (subject.get() == except) continue;
    if (dynamic_cast<const logic::Customer*>(subject.get()) != nullptr || subject == game.seller())
      boxes.push_back(figure->bounds());
  }
  return boxes;
}

}  // namespace corva::tidewell::gui
