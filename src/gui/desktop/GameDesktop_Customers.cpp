/*
 * Leads customers over the beach from their entry to their exit. create_customer_views gives a new
 * customer its controllers, renderer and links and sends it along the walkway. Later the game's
 * actions move it on: requests raise hints, served orders bring a short celebration, and leaving
 * runs through goodbye, shower and exit, or straight off the beach after a fright. Each stage is a
 * walk or a timed action whose end starts the next one through for_customer, which drops the step
 * if the customer is gone. Whether waiting customers can be selected is one shared flag that also
 * sets how opaque they are.
 */
#include <algorithm>
#include <vector>

#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/PerkModifiers.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Timer.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/math/random.hpp"
#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/CustomerAnimationController.hpp"
#include "gui/characters/CustomerFakeAnimationController.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/SubjectTrajectoryPathController.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/desktop/nearest_position.hpp"
#include "gui/desktop/current_level.hpp"
#include "gui/renderers/Animation3DRenderer.hpp"
#include "gui/renderers/CustomerBonusRendererLink.hpp"
#include "gui/renderers/CustomerMoodRendererLink.hpp"
#include "gui/renderers/CustomerOrderRendererLink.hpp"
#include "gui/renderers/CustomerScareRendererLink.hpp"
#include "gui/renderers/CustomerUndressingRendererLink.hpp"
#include "gui/renderers/RendererLinks.hpp"
#include "gui/renderers/SharkDebugRendererLink.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerMoodKind.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/GameAction.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkBonusDebugProperty.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel customers_channel("Main.GameDesktop_Customers", log_channel_info, 0);

// Holds one speed range for each kind of customer, under the kind's name.
constexpr const char* walking_speeds_path = "root/game/customers/walking-speeds";
constexpr const char* shower_effect_path = "root/effects/shower";
constexpr float shower_stand_time = 1.0f;

// Where a customer comes onto the beach and where the walkway takes it off.
struct CustomerEntry {
  math::Point2<int> entry;
  math::Point2<int> exit;
  // The way the figure faces as it comes in; it has to agree with the order of entry and exit.
  SubjectAnimationDirectionId direction;
};

// Index 0 walks from the first position to the last, facing right; any other index walks the same
// way back, facing left.
CustomerEntry customer_entry(const PositionsMap& walkway, int index) {
  const math::Point2<int> first{walkway.first_position().x, walkway.first_position().y};
  const math::Point2<int> last{walkway.last_position().x, walkway.last_position().y};
  if (index == 0) return {first, last, direction_right};
  return {last, first, direction_left};
}

// Either end of the walkway with an even chance.
int draw_entry_index() { return static_cast<int>(std::min(2.0f * math::random_unit(), 1.0f)); }

void set_customer_alpha(const std::shared_ptr<logic::Customer>& customer, float alpha) {
  if (const auto animation = customer_animation_controller(customer)) animation->set_alpha(alpha);
}

void reset_customer_action(const std::shared_ptr<logic::Customer>& customer) {
  if (const auto animation = subject_animation_controller(*customer)) animation->reset_action();
}

// A customer without views or without an order control is passed over, so this can be called for
// any customer.
void hide_order_balloon(const std::shared_ptr<logic::Customer>& customer) {
  if (const auto property = customer_common_property(*customer))
    if (property->order_control()) property->order_control()->set_visible(false);
}

bool is_dissatisfied(const logic::Customer& customer) {
  return customer.mood_kind() == logic::mood_dissatisfied;
}

// The tutorial hint that a customer's first request raises, if any.
const char* request_tutorial_action(int item_kind) {
  switch (item_kind) {
    case logic::item_ski:
      return "customer-request-ski";
    case logic::item_parachute:
      return "customer-request-parachute";
    case logic::item_playground:
      return "customer-request-playground";
    case logic::item_cream:
      return "customer-request-cream";
    case logic::item_umbrella_open:
      return "customer-request-umbrella-open";
    case logic::item_umbrella_close:
      return "customer-request-umbrella-close";
    default:
      return nullptr;
  }
}

// Plays the action once, showing the direction whatever the walk's.
void play_once_facing(CustomerActionController& actions, const std::shared_ptr<logic::Customer>& customer, int action,
                      int direction, CustomerActionController::Callback on_end) {
  // The direction is fixed before the action starts, so that the action does not begin with the
  // direction of the walk. Without an animation controller the action is still started, and its
  // end still calls on_end.
  if (const auto animation = customer_animation_controller(customer)) animation->fix_direction(action, direction);
  actions.start_action(customer, action, std::move(on_end));
}

}  // namespace

// Copies the router's line into a vector without knowing its length beforehand.
std::vector<std::shared_ptr<logic::Customer>> waiting_customers(const logic::CustomerRouter& router) {
  std::vector<std::shared_ptr<logic::Customer>> line(16);
  int copied = 0;
  // A completely filled buffer may have cut the line short, so it is doubled and the line is read
  // again. With 20 waiting, the first read fills all 16 places and the second puts 20 into 32,
  // which ends the loop. Exactly 16 waiting also costs a second read.
  while ((copied = router.waiting_line(line.data(), static_cast<int>(line.size()))) == static_cast<int>(line.size()))
    line.resize(2 * line.size());
  // Cuts off the unused null places, so callers can use each entry as the router gave it. A
  // negative count would become an empty line.
  line.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return line;
}

// Wraps a step into a callback that holds the customer weakly. Walks and actions can outlast a
// customer; the step then does nothing, and a pending callback does not keep the customer alive.
GameDesktop::Impl_::Arrival GameDesktop::Impl_::for_customer(const std::shared_ptr<logic::Customer>& customer,
                                                             CustomerStep step) {
  return [weak = std::weak_ptr<logic::Customer>(customer), step = std::move(step)] {
    if (const auto alive = weak.lock()) step(alive);
  };
}

// The order generator fills the logic's orders; it, the parking places and
// the order flags follow the game's actions from the first one on.
void GameDesktop::Impl_::register_serving_listeners() {
  add_listener(order_generator);
  add_listener(buildings_parking_controller);
  register_click_chain();
  register_bonus_effects();
  // The callback shares ownership of the generator, so the game can ask for orders without relying
  // on the desktop's own pointer to it.
  game.set_order_callback([generator = order_generator](const std::shared_ptr<logic::Customer>& customer,
                                                        const std::shared_ptr<logic::Building>& building,
                                                        logic::CustomerOrder& order, int) {
    return generator->generate_orders(customer, building, order);
  });
  // The matching controller only decides which customers match; their balloons are reached through
  // the common property, and a customer without one is ignored.
  order_matching_controller->set_matched_callback([](const std::shared_ptr<logic::Customer>& customer, bool ready) {
    if (const auto property = customer_common_property(*customer))
      if (property->order_control()) property->order_control()->set_matched(ready);
  });
  add_listener(order_matching_controller);
}

void GameDesktop::Impl_::create_customers_selection_controller() {
  customers_selection_controller = std::make_shared<CustomersSelectionController>(game);
  customers_selection_controller->set_selectable_callback(
      [this](bool selectable) { on_customers_selection_changed(selectable); });
  add_listener(customers_selection_controller);
}

void GameDesktop::Impl_::update_serving_controllers(float dt) {
  // The selection controller is created by a separate call, so updates may come before it exists.
  // The other two have to be there from the start.
  if (customers_selection_controller) customers_selection_controller->update(dt);
  order_matching_controller->update(dt);
  click_chain_controller->update(dt);
}

float GameDesktop::Impl_::customer_selection_alpha() const {
  return customers_selectable ? 1.0f : logic::config_keys::game_customer_selection_disabled_alpha.value();
}

// The pieces depend on each other: the trajectory and the animation are made from the customer,
// the renderer from the animation, and the links hang on the renderer. The first walk starts only
// after the controllers are in the common property and the click and hover callbacks are set.
void GameDesktop::Impl_::create_customer_views(const std::shared_ptr<logic::Customer>& customer) {
  Timer timer;
  const CustomerEntry entry = customer_entry(level_maps.customer_positions_map(), draw_entry_index());
  // The customer is put on its entry before the trajectory is made for it, so that the walk starts
  // at the right end of the walkway.
  customer->set_position(float_point(entry.entry));

  const auto trajectory =
      std::make_shared<SubjectTrajectoryPathController>(customer, &level_maps.customer_positions_map());
  trajectory->set_direction(entry.direction);
  const std::shared_ptr<SubjectCommonProperty> common = add_subject_common_property(customer);
  // This speed lasts until the cloakroom, where on_customer_reached_cloakroom replaces it.
  common->set_speed(kite::properties_skin()->float_variator(walking_speeds_path, logic::name_of(customer->kind())));

  const auto animation = std::make_shared<CustomerAnimationController>(customer);
  // The idle animation is built on the first of the subject action controllers, so that one must
  // exist before any customer comes.
  const auto fake = std::make_shared<CustomerFakeAnimationController>(subject_action_controllers[0], customer);
  // The idle play runs with the customer's other actions, which show the
  // lying pose again when it ends.
  fake->set_starter([this](const std::shared_ptr<logic::Subject>& subject, int action) {
    if (const auto lying = std::dynamic_pointer_cast<logic::Customer>(subject))
      customer_action_controller.start_action(lying, action, true, {});
  });
  add_listener(fake);
  common->set_fake_animation_controller(fake);
  common->set_trajectory_controller(trajectory);
  common->set_animation_controller(animation);
  animation->fix_direction(customer_action_move, entry.direction);

  const auto renderer = std::make_shared<SubjectRenderer>(desktop, customer, animation);
  add_renderer(renderer);
  renderer->set_shadow_enabled(true);

  const auto order = std::make_shared<CustomerOrderRendererLink>(desktop, customer);
  order->set_on_order_click([this](const std::weak_ptr<logic::Customer>& clicked) {
    if (const auto alive = clicked.lock()) on_order_selected(alive);
  });
  // The link asks the desktop for a free place, since only the desktop knows the other balloons,
  // the item buttons and the panel.
  order->set_place_finder([this](const CustomerOrderControl& balloon, const math::Rectangle2<int>& wanted) {
    return order_balloon_place(balloon, wanted);
  });
  // Uses the same delay as the stand in the cloakroom, so that the undressing lasts as long as the
  // customer stands there.
  const auto undressing =
      std::make_shared<CustomerUndressingRendererLink>(customer, building_visit_delay(logic::building_cloakroom));
  const auto bonus = std::make_shared<CustomerBonusRendererLink>(customer);
  const auto mood = std::make_shared<CustomerMoodRendererLink>(desktop, customer);
  const auto scare = std::make_shared<CustomerScareRendererLink>(desktop, customer);
  const std::shared_ptr<CustomerCommonProperty> customer_views = add_customer_common_property(customer);
  // The links are also kept in the customer's property, because later steps find them there: order
  // matching and the goodbyes use the order control, on_customer_goodbye the mood and
  // on_customer_wants_to_leave the fright.
  customer_views->set_order_control(order->order_control());
  customer_views->set_mood_link(mood);
  customer_views->set_scare_link(scare);
  for (const std::shared_ptr<RendererLink>& link : std::initializer_list<std::shared_ptr<RendererLink>>{
           order, undressing, bonus, mood, scare})
    renderer->add_link(link, RendererLinks::over);
  add_listener(order);
  add_listener(undressing);
  add_listener(bonus);
  add_listener(mood);

  common->set_renderer(renderer);
  add_obj_renderer_property(customer, renderer);
  const std::shared_ptr<ObjSelectorProperty> selector = add_obj_selector_property(customer);
  // The selector passes the clicked point, which is of no use here; only the customer goes on to
  // on_customer_selected.
  selector->set_select_callback(
      [step = for_customer(customer, [this](const auto& c) { on_customer_selected(c); })](
          const math::Point2<int>&) { step(); });
  selector->set_hover_callback([this, weak = std::weak_ptr<logic::Customer>(customer)](bool hovered) {
    if (const auto alive = weak.lock()) on_waiting_customer_hover(hovered, alive);
  });
  object_selector.add(customer, logic::config_keys::game_customer_selection_box_scale.value());

  // The current level must be a normal one, because its settings are read without a check. The
  // perks may then change the waiting time of the level.
  const float waiting_time = current_normal_level(session)->settings().customer_waiting_time();
  customer->set_waiting_time(session.perk_modifiers().waiting_time(waiting_time));
  // The walk already aims at the far end of the walkway, so a customer whom nobody seats leaves by
  // itself on arrival.
  trajectory->move_to(entry.exit, for_customer(customer, [this](const auto& c) { on_customer_reached_exit(c); }));
  // A customer who comes while selection is off must look like the ones already waiting.
  animation->set_alpha(customer_selection_alpha());

  // The property and the link that draws it are added together, and only when the debug setting is
  // on.
  if (kite::config_keys::debug_shark_debug_enabled.value()) {
    logic::add_property<logic::SharkBonusDebugProperty>(customer);
    renderer->add_link(std::make_shared<SharkDebugRendererLink>(customer), RendererLinks::over);
  }
  customers_channel << "Customer initialized within " << static_cast<std::int64_t>(timer.elapsed_ms())
                    << " ms" << std::endl;
}

void GameDesktop::Impl_::on_customers_selection_changed(bool enabled) {
  // A press made while selection was off must not count once it comes on. This compares the new
  // state with the old flag, so it has to stand before the assignment.
  if (enabled && !customers_selectable) object_selector.clear_pressed();
  // The flag is set before the loop because customer_selection_alpha reads it; the other way round
  // the customers would get the opacity of the old state.
  customers_selectable = enabled;
  // Only the waiting line is repainted, not the customers who have already been seated.
  for (const std::shared_ptr<logic::Customer>& customer : waiting_customers(game.customer_router()))
    set_customer_alpha(customer, customer_selection_alpha());
  refresh_seating_explanation();
}

void GameDesktop::Impl_::on_customer_request(const logic::GameAction& action) {
  if (!action.payload()) return;
  const std::shared_ptr<logic::Customer>& customer = action.data<logic::GameActionCustomerGenerateOrder>().customer;
  if (!customer) return;
  // Only the first item of the order decides the hint. The kinds with a tutorial of their own come
  // first; water and sandwiches share the hint about the items of buildings, and other kinds raise
  // nothing.
  const int kind = customer->order().first_item_kind();
  if (const char* tutorial = request_tutorial_action(kind)) {
    ask_tutorial_for(tutorial, customer);
  } else if (kind == logic::item_mineral_water || kind == logic::item_sandwich) {
    ask_building_items_hint();
  }
}

// A scared customer was frozen by its fright: it is let go before it runs,
// or it would stand on the sand for good.
void GameDesktop::Impl_::on_customer_wants_to_leave(const logic::GameAction& action) {
  if (!action.payload()) return;
  // The payload is held by a shared pointer, not by reference, because it is needed long after
  // this action has been handled: it travels with the callbacks until trash_step at the end of the
  // goodbye.
  const Leaving leaving = std::static_pointer_cast<const logic::GameActionCustomerWantsToLeave>(action.payload());
  const std::shared_ptr<logic::Customer>& customer = leaving->customer;
  if (!customer) return;
  // Whatever the customer was doing is stopped first, so that the end of an old action cannot
  // start its next step in the middle of the leaving.
  customer_action_controller.remove_action(customer);
  reset_customer_action(customer);
  if (const auto common = subject_common_property(*customer)) {
    common->unfreeze();
    if (common->trajectory_controller()) common->trajectory_controller()->stop();
  }
  if (customer->is_scared()) {
    send_scared_customer_away(customer);
    // A scared customer has no goodbye, so trash_step is called at once instead of in
    // on_customer_goodbye_end.
    trash_step(*leaving);
    if (const auto property = customer_common_property(*customer))
      if (property->scare_link()) property->scare_link()->show();
    // The hint points at the shark that frightened the customer, or at nothing when the customer
    // has no shark.
    show_tutorial_hint_about("customer-scared", customer->shark() ? customer->shark()->shark() : nullptr);
    play_sound("customer-scared/" + logic::name_of(customer->kind()));
    return;
  }
  // The router has already forgotten the building the guest was at, so the
  // walk away reports no leaving: a guest getting up from a lounger is told
  // here.
  if (leaving->building && leaving->building->kind() == logic::building_lounge)
    show_customer_left_lounge_hint(customer);
  move_subject(customer, buildings_parking_controller->goodbye_position(customer),
               for_customer(customer, [this, leaving](const auto& c) { on_customer_goodbye(c, leaving); }));
}

void GameDesktop::Impl_::on_customer_served(const logic::GameAction& action) {
  // The sound comes before the checks, so it is played for a last order too and for an action
  // without a payload.
  play_sound("customer-served");
  if (!action.payload()) return;
  const auto& served = action.data<logic::GameActionCustomerServed>();
  // Only a customer with orders still to come celebrates here: 1 of 3 goes on, 3 of 3 returns, and
  // so does an action without a customer.
  if (!served.customer || served.orders_served >= served.orders_planned) return;
  const std::shared_ptr<logic::Building> building = game.customer_router().visited_building(served.customer);
  if (building && building->kind() == logic::building_lounge) {
    // A guest in a lounge celebrates lying where it is. Any other customer first walks to the
    // goodbye position and celebrates there standing.
    play_once_facing(
        customer_action_controller, served.customer, customer_action_satisfied_lie, direction_left,
        for_customer(served.customer, [this](const auto& c) { on_customer_satisfied_stand_end(c); }));
    return;
  }
  move_subject(served.customer, buildings_parking_controller->goodbye_position(served.customer),
               for_customer(served.customer, [this](const auto& c) { play_customer_satisfied_stand(c); }));
}

void GameDesktop::Impl_::play_customer_satisfied_stand(const std::shared_ptr<logic::Customer>& customer) {
  const auto animation = subject_animation_controller(*customer);
  play_once_facing(customer_action_controller, customer, customer_action_satisfied_stand,
                   animation ? animation->direction() : direction_down,
                   for_customer(customer, [this](const auto& c) { on_customer_satisfied_stand_end(c); }));
}

void GameDesktop::Impl_::on_customer_satisfied_stand_end(const std::shared_ptr<logic::Customer>& customer) {
  const std::shared_ptr<logic::Building> visited = game.customer_router().visited_building(customer);
  // Both celebrations end here. A guest visiting a lounge is left as it is, since a reset belongs
  // to one who stands; the building is asked again because it may have changed meanwhile.
  if (!visited || visited->kind() != logic::building_lounge) reset_customer_action(customer);
}

void GameDesktop::Impl_::on_customer_goodbye(const std::shared_ptr<logic::Customer>& customer,
                                             const Leaving& leaving) {
  // The mood is read once, so the wave, the tutorial and the sound agree with each other.
  const bool unhappy = is_dissatisfied(*customer);
  const int action = unhappy ? customer_action_goodbye_not_happy : customer_action_goodbye_happy;
  // The leaving goes along to the end of the wave, where trash_step needs it.
  play_once_facing(customer_action_controller, customer, action, direction_up,
                   for_customer(customer, [this, leaving](const auto& c) { on_customer_goodbye_end(c, leaving); }));
  // The mood is shown with either wave, not only with the unhappy one.
  if (const auto property = customer_common_property(*customer))
    if (property->mood_link()) property->mood_link()->show_mood();
  if (unhappy) ask_tutorial_for("customer-left-dissatisfied", customer);
  play_sound((unhappy ? "customer-goodbye-not-happy/" : "customer-goodbye-happy/") + logic::name_of(customer->kind()));
}

void GameDesktop::Impl_::on_customer_goodbye_end(const std::shared_ptr<logic::Customer>& customer,
                                                 const Leaving& leaving) {
  reset_customer_action(customer);
  // The order is goodbye, shower, exit; each arrival starts the next part.
  move_subject(customer, float_point(positions_navigator.customer_shower_position()),
               for_customer(customer, [this](const auto& c) { on_customer_reached_shower(c); }));
  trash_step(*leaving);
}

void GameDesktop::Impl_::on_customer_reached_shower(const std::shared_ptr<logic::Customer>& customer) {
  if (const auto animation = customer_animation_controller(customer))
    animation->fix_direction(customer_action_stand, direction_down);
  // The stand lasts for shower_stand_time, and its end sends the customer to the exit. The effect
  // and the sound below are only decoration: the way out does not wait for them.
  customer_action_controller.start_action_for(
      customer, customer_action_stand, shower_stand_time,
      for_customer(customer, [this](const auto& c) { send_customer_to_exit(c); }));
  show_shower_effect(customer);
  play_sound("customer-reached-shower");
}

// A beach without a shower effect shows nothing there.
void GameDesktop::Impl_::show_shower_effect(const std::shared_ptr<logic::Customer>& customer) {
  kite::Skin& skin = *kite::properties_skin();
  if (skin.value(shower_effect_path, "path", "").empty()) return;
  const auto effect = std::make_shared<Animation3DRenderer>(skin.path(shower_effect_path));
  const math::Vector2<int> offset = skin.offset(shower_effect_path);
  // The effect stays at the place where the customer stood when it was made and does not follow
  // it.
  const math::Point2<int> at = rounded_point(customer->position());
  effect->animation().set_position(static_cast<float>(at.x + offset.x), static_cast<float>(at.y + offset.y));
  add_renderer(effect);
}

void GameDesktop::Impl_::send_customer_to_exit(const std::shared_ptr<logic::Customer>& customer) {
  // The exit is chosen from where the customer is now, after the shower, and not from the end of
  // the walkway it came in by.
  move_subject(customer, float_point(nearest_customer_exit(customer)),
               for_customer(customer, [this](const auto& c) { on_customer_reached_exit(c); }));
}

math::Point2<int> GameDesktop::Impl_::nearest_customer_exit(const std::shared_ptr<logic::Customer>& customer) const {
  std::vector<math::Point2<int>> exits;
  for (unsigned i = 0; i < positions_navigator.customer_exit_positions_count(); ++i)
    exits.push_back(positions_navigator.customer_exit_position(i));
  return nearest_position(rounded_point(customer->position()), exits, {0, 0});
}

void GameDesktop::Impl_::on_customer_reached_exit(const std::shared_ptr<logic::Customer>& customer) {
  // Every walk off the beach ends here, be it a customer never seated, one who has showered or one
  // who fled. Marking it as left is all the desktop does at this point.
  customer->set_left();
}

void GameDesktop::Impl_::send_scared_customer_away(const std::shared_ptr<logic::Customer>& customer) {
  reset_customer_action(customer);
  if (const auto trajectory = subject_trajectory_controller(*customer))
    trajectory->set_speed(2.0f * trajectory->speed());
  // The flight goes to an exit of its own, not to the nearest one, and skips the goodbye and the
  // shower.
  move_subject(customer, float_point(positions_navigator.customer_scared_exit_position()),
               for_customer(customer, [this](const auto& c) { on_customer_reached_exit(c); }));
}

// Sorts the customers who hold a lounge by where they are, lets them wave, and sends the seller
// back to his default place.
void GameDesktop::Impl_::say_goodbye_to_customers() {
  logic::CustomerRouter& router = game.customer_router();
  // The customers are all sorted before the first one is stopped or moved, so that acting on one
  // cannot change what the router answers about the next.
  std::vector<std::shared_ptr<logic::Customer>> in_lounges, at_buildings, idle;
  for (const std::shared_ptr<logic::Building>& lounge : game.buildings().of_kind(logic::building_lounge)) {
    const std::shared_ptr<logic::Customer> customer = router.occupant_of(lounge);
    // Empty lounges are skipped, and so are dissatisfied customers, who get no happy wave.
    if (!customer || is_dissatisfied(*customer)) continue;
    const std::shared_ptr<logic::Building> visited = router.visited_building(customer);
    if (visited && visited->kind() == logic::building_lounge)
      in_lounges.push_back(customer);
    else if (visited)
      at_buildings.push_back(customer);
    else if (!router.followed_building(customer))
      idle.push_back(customer);
  }
  // These customers stand in the open, so they stop and wave on the spot. Their balloons are
  // hidden first, as the orders will not be served any more.
  for (const auto* group : {&at_buildings, &idle}) {
    for (const std::shared_ptr<logic::Customer>& customer : *group) {
      if (const auto trajectory = subject_trajectory_controller(*customer)) trajectory->stop();
      hide_order_balloon(customer);
      play_customer_goodbye(customer);
    }
  }
  for (const std::shared_ptr<logic::Customer>& customer : in_lounges) {
    // A special action goes on running; any other is removed and reset, so the guest gets up
    // before it walks.
    if (!customer_action_controller.runs_special_action(customer)) {
      customer_action_controller.remove_action(customer);
      reset_customer_action(customer);
    }
    hide_order_balloon(customer);
    // Guests in lounges first walk to the goodbye position and wave on arrival, unlike the two
    // groups above.
    move_subject(customer, buildings_parking_controller->goodbye_position(customer),
                 for_customer(customer, [this](const auto& c) { play_customer_goodbye(c); }));
  }
  if (const std::shared_ptr<logic::Seller>& seller = game.seller()) {
    // The seller's present walk is broken off before the new one is given to him.
    if (const auto trajectory = subject_trajectory_controller(*seller)) trajectory->stop();
    move_subject(seller, float_point(positions_navigator.seller_default_position()));
  }
}

// Waves for two plays of the goodbye, facing the beach. A customer out on
// a ride shows the ride's pictures and has no goodbye to wave.
void GameDesktop::Impl_::play_customer_goodbye(const std::shared_ptr<logic::Customer>& customer) {
  const auto animation =
      std::dynamic_pointer_cast<CustomerAnimationController>(subject_animation_controller(*customer));
  if (!animation) return;
  animation->fix_direction(customer_action_goodbye_happy, direction_up);
  const float play_time = animation->play_time(customer_action_goodbye_happy, direction_down);
  // A play of 1.5 makes the action last 3.0. No step follows it, so the customer does not go on to
  // the shower as it does after on_customer_goodbye.
  customer_action_controller.start_action_for(customer, customer_action_goodbye_happy, 2.0f * play_time, nullptr);
}

}  // namespace corva::tidewell::gui
