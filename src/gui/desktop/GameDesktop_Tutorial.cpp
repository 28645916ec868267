// The tutorial on a resort level: the hints tied to the level's events, the
// tutorial viewer's switch of the highlight of the buildings' items, what the
// balloons over the level point their arrows at and keep clear of, and the
// hints taken back once what they ask for can no longer be done.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/Session.hpp"
#include "core/TutorialAction.hpp"
#include "core/TutorialManager.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/CustomerOrderMatchingController.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/TutorialActionsController.hpp"
#include "gui/controllers/TutorialRequests.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/Interface.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/RecycleBinControl.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/desktop/nearest_position.hpp"
#include "engine/Widget.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/HighlightBuildingsItemsRenderer.hpp"
#include "gui/renderers/ProgressBarSpot.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

using Box = math::Rectangle2<int>;

// A hint's reason that holds while the object is in the game.
TutorialRequests::Reason while_in_game(const std::shared_ptr<logic::Obj>& object) {
  return [about = std::weak_ptr<logic::Obj>(object)] {
    const std::shared_ptr<logic::Obj> alive = about.lock();
    return alive && alive->in_game();
  };
}

const char* const building_items_action = "building-items-appeared";
const char* const hand_over_action = "seller-take-building-item";
const char* const customer_left_lounge_action = "customer-left-lounge";
const char* const recycle_bin_action = "seller-take-trash";
// The hints of the bonuses: "bonus-<kind>-activated".
const char* const bonus_action_prefix = "bonus-";

// The box grown to take in the control where it shows.
void take_in(std::optional<Box>& box, const kite::Control* control) {
  if (control == nullptr || !control->is_visible()) return;
  const math::Point2<int> at = control->absolute_position();
  const kite::Control::Dimensions size = control->dimensions();
  const Box shown(at, size);
  if (!box) {
    box = shown;
    return;
  }
  box->extend(shown.position());
  box->extend({shown.right, shown.bottom});
}

std::optional<Box> shown_box(const kite::Control* control) {
  std::optional<Box> box;
  take_in(box, control);
  return box;
}

// An order balloon with the bars under it, which reach below its own box.
void take_in_order(std::optional<Box>& box, const CustomerOrderControl* order) {
  if (order == nullptr || !order->is_visible()) return;
  take_in(box, order);
  for (const kite::Control* bar : {&order->waiting_progress(), &order->fear_progress()})
    if (bar->parent() == order) take_in(box, bar);
}

std::optional<Box> order_box(const CustomerOrderControl* order) {
  std::optional<Box> box;
  take_in_order(box, order);
  return box;
}

void add_shown(std::vector<Box>& boxes, const kite::Control* control) {
  if (const std::optional<Box> box = shown_box(control)) boxes.push_back(*box);
}

// Each control among the children of the control that shows.
void add_shown_children(std::vector<Box>& boxes, const kite::Control& control) {
  for (Kite::Widget* child : control.widget().children) add_shown(boxes, kite::Control::control_of_widget(child));
}

bool is_among(const std::vector<std::shared_ptr<logic::Customer>>& customers, const logic::Customer* customer) {
  return std::any_of(customers.begin(), customers.end(), [customer](const auto& c) { return c.get() == customer; });
}

}  // namespace

// Heard after the customers selection controller.
void GameDesktop::Impl_::start_tutorial() {
  tutorial_actions = std::make_shared<TutorialActionsController>(session);
  tutorial_actions->requests().set_presence([this](const logic::Obj& object) { return is_tutorial_subject(object); });
  add_listener(tutorial_actions);
  const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager());
  if (!viewer) return;
  viewer->set_highlight_callback([this](bool value) { on_tutorial_highlight(value); });
  TutorialSubjects subjects;
  subjects.box = [this](const logic::Obj& object) { return tutorial_subject_box(object); };
  subjects.figure = [this](const logic::Obj& object) { return tutorial_figure_box(object); };
  subjects.present = [this](const logic::Obj& object) { return is_tutorial_subject(object); };
  subjects.subject = [this](const std::string& action, const logic::Obj* object) {
    return TutorialSubjects::one(tutorial_arrow_subject(action, object));
  };
  subjects.room = scene_room();
  subjects.targets = [this] { return tutorial_targets(); };
  subjects.speaking = [this] { return running_minigame_boxes(); };
  subjects.owner = &desktop;
  viewer->set_subjects(subjects);
}

// The screen below the panel.
math::Rectangle2<int> GameDesktop::Impl_::scene_room() const {
  const int panel_bottom = interface ? interface->position().y + interface->dimensions().height : 0;
  return {0, panel_bottom, screen_system.screen_width(), screen_system.screen_height()};
}

void GameDesktop::Impl_::update_tutorial(float dt) {
  if (tutorial_actions) tutorial_actions->update(dt);
  withdraw_impossible_tutorial_action();
}

// The viewer outlives the level: it must not keep a hold on this desktop.
void GameDesktop::Impl_::stop_tutorial() {
  const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager());
  if (!viewer) return;
  viewer->set_highlight_callback(nullptr);
  viewer->set_subjects({});
}

// A character as the player sees it, what else has a renderer as that draws
// it, or an item as its picture shows.
std::optional<math::Rectangle2<int>> GameDesktop::Impl_::tutorial_figure_box(const logic::Obj& object) const {
  if (const auto common = subject_common_property(object))
    if (const std::shared_ptr<SubjectAnimationControllerBase>& animation = common->animation_controller())
      if (const Box drawn = animation->drawn_rect(); drawn.right > drawn.left && drawn.bottom > drawn.top) return drawn;
  if (const auto renderer = obj_renderer(object).lock()) return renderer->bounds();
  if (const auto visual = item_visual_property(object)) return visual->bounds();
  return std::nullopt;
}

// A guest with its order balloon, litter with the balloon over it, anyone
// else as drawn.
std::optional<math::Rectangle2<int>> GameDesktop::Impl_::tutorial_subject_box(const logic::Obj& object) const {
  std::optional<Box> box = tutorial_figure_box(object);
  if (const auto customer = customer_common_property(object)) take_in_order(box, customer->order_control().get());
  if (const std::shared_ptr<logic::Item> litter = litter_of(object))
    take_in(box, items_balloon_controller.balloon_of(litter).get());
  return box;
}

// A guest's hint points at the guest's order balloon while it shows, else at
// the guest; litter's at the balloon over it that the player clicks, else at
// the litter; a hint at a fixed place at what it speaks of: the item buttons
// the orders ask for, the bonus slot with its time, the recycle bin, the
// money, the figure it was shown about. None when that needs nothing now.
std::optional<math::Rectangle2<int>> GameDesktop::Impl_::tutorial_arrow_subject(const std::string& action,
                                                                               const logic::Obj* object) {
  if (object != nullptr) {
    if (const auto customer = customer_common_property(*object))
      if (const std::optional<Box> order = order_box(customer->order_control().get())) return order;
    if (const std::shared_ptr<logic::Item> litter = litter_of(*object))
      if (const std::optional<Box> balloon = shown_box(items_balloon_controller.balloon_of(litter).get()))
        return balloon;
    return tutorial_subject_box(*object);
  }
  if (action == building_items_action) return wanted_item_button();
  if (action.starts_with(bonus_action_prefix) && interface) {
    std::optional<Box> slot = shown_box(&interface->bonus_slot());
    if (slot) take_in(slot, &interface->bonus_progress());
    return slot;
  }
  if (action == recycle_bin_action && recycle_bin) return recycle_bin->bounds();
  if (action == customer_left_lounge_action && interface) return shown_box(&interface->money_background());
  const auto about = tutorial_hint_objects.find(action);
  if (about == tutorial_hint_objects.end()) return std::nullopt;
  const std::shared_ptr<logic::Obj> alive = about->second.lock();
  if (!alive || !alive->in_game()) return std::nullopt;
  return tutorial_figure_box(*alive);
}

// The button of an item some order asks for now, as the highlight rings it.
std::optional<math::Rectangle2<int>> GameDesktop::Impl_::wanted_item_button() const {
  if (!highlight_renderer || !building_items_selector_manager || !highlight_renderer->finds_wanted_item())
    return std::nullopt;
  const std::vector<math::Point2<int>>& rings = highlight_renderer->positions();
  if (rings.empty()) return std::nullopt;
  const math::Point2<int> origin = building_items_selector_manager->absolute_position();
  const math::Point2<int> ring{origin.x + rings.front().x, origin.y + rings.front().y};
  for (const Box& button : building_items_selector_manager->button_boxes())
    if (button.contains(ring)) return button;
  return std::nullopt;
}

void GameDesktop::Impl_::ask_tutorial(const std::string& action, std::function<bool()> reason) {
  if (tutorial_actions) tutorial_actions->requests().ask(action, std::move(reason));
}

void GameDesktop::Impl_::ask_tutorial_for(const std::string& action, const std::shared_ptr<logic::Obj>& object) {
  if (tutorial_actions) tutorial_actions->requests().ask_for(action, object);
}

void GameDesktop::Impl_::ask_building_items_hint() {
  ask_tutorial(building_items_action,
               [this] { return highlight_renderer && highlight_renderer->finds_wanted_item(); });
}

// A hint at a fixed place about something of the level: its arrow follows
// that while it is in the game.
void GameDesktop::Impl_::show_tutorial_hint_about(const std::string& action,
                                                  const std::shared_ptr<logic::Obj>& object) {
  if (!object) return ask_tutorial(action);
  tutorial_hint_objects[action] = object;
  ask_tutorial(action, while_in_game(object));
}

// What may be clicked next, or must stay in sight: the running mini-games,
// the order balloons over the guests, the balloons over litter, the
// buildings' item buttons, the seller with the bar over him while a job
// holds him (the clicks wait for it) and the panel's counters, where they
// show.
std::vector<math::Rectangle2<int>> GameDesktop::Impl_::tutorial_targets() {
  std::vector<Box> targets = running_minigame_boxes();
  std::vector<std::shared_ptr<logic::Customer>> ordering;
  game.customer_router().visitors_with_orders(ordering);
  for (const std::shared_ptr<logic::Customer>& customer : ordering)
    if (const auto property = customer_common_property(*customer))
      if (const std::optional<Box> order = order_box(property->order_control().get())) targets.push_back(*order);
  for (const std::shared_ptr<logic::Item>& litter : *item_system)
    add_shown(targets, items_balloon_controller.balloon_of(litter).get());
  if (building_items_selector_manager) {
    const std::vector<Box> buttons = building_items_selector_manager->button_boxes();
    targets.insert(targets.end(), buttons.begin(), buttons.end());
  }
  if (seller_busy_bar) add_shown(targets, &seller_busy_bar->bar());
  if (const std::shared_ptr<logic::Seller>& seller = game.seller())
    if (const auto common = subject_common_property(*seller))
      if (const auto renderer = common->renderer().lock()) targets.push_back(renderer->bounds());
  if (interface) {
    add_shown(targets, &interface->money_background());
    add_shown(targets, &interface->bonus_slot());
    if (const std::shared_ptr<MissionViewBase> mission = interface->mission_view())
      add_shown_children(targets, *mission);
  }
  return targets;
}

// A guest is what a hint is about while waiting to be seated or waiting for
// an order; litter while it lies on the beach.
bool GameDesktop::Impl_::is_tutorial_subject(const logic::Obj& object) {
  if (const auto* customer = dynamic_cast<const logic::Customer*>(&object)) {
    if (customer->has_left() || !customer->in_game()) return false;
    const logic::CustomerRouter& router = game.customer_router();
    std::vector<std::shared_ptr<logic::Customer>> ordering;
    router.visitors_with_orders(ordering);
    return is_among(waiting_customers(router), customer) || is_among(ordering, customer);
  }
  if (dynamic_cast<const logic::Item*>(&object) != nullptr) return litter_of(object) != nullptr;
  return object.in_game();
}

std::shared_ptr<logic::Item> GameDesktop::Impl_::litter_of(const logic::Obj& object) const {
  for (const std::shared_ptr<logic::Item>& litter : *item_system)
    if (litter.get() == &object) return litter;
  return nullptr;
}

// The drinks hint keeps the mouse to the cart: once no order asks for what a
// building holds (the guest left), it lets the player go.
void GameDesktop::Impl_::withdraw_impossible_tutorial_action() {
  core::TutorialManager& tutorial = session.tutorial_manager();
  const std::shared_ptr<core::TutorialAction> open = tutorial.active_action();
  if (!open || open->id() != building_items_action) return;
  if (!highlight_renderer || !highlight_renderer->finds_wanted_item()) tutorial.withdraw_action(open->id());
}

// The hint points at the guest whose order the item just taken serves;
// when nobody's does, there is nobody to hand it over to.
void GameDesktop::Impl_::show_hand_over_hint(const logic::Item& taken) {
  std::vector<std::shared_ptr<logic::Customer>> ordering;
  game.customer_router().visitors_with_orders(ordering);
  for (const std::shared_ptr<logic::Customer>& customer : ordering)
    if (CustomerOrderMatchingController::asks_for(customer->order(), taken)) {
      ask_tutorial_for(hand_over_action, customer);
      return;
    }
}

// The balloon is asked for where the guest gets up, and points at the money
// the order paid, which stays: asked while another shows, it waits while
// the day runs. Never once the day is over.
void GameDesktop::Impl_::show_customer_left_lounge_hint(const std::shared_ptr<logic::Customer>& customer) {
  if (mission_over || !tutorial_actions) return;
  tutorial_actions->requests().ask_at(customer_left_lounge_action, rounded_point(customer->position()),
                                      [this] { return !mission_over; });
}

}  // namespace corva::tidewell::gui
