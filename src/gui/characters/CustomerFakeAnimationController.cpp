/*
 * Lets a customer who is lying in a lounge play its idle action from time to time. Game events do
 * no more than restart or stop the base class's timer; wants_fake makes its own check against the
 * router and the pictures shown at that moment, so it does not rely on the event that started the
 * timer.
 */
#include "gui/characters/CustomerFakeAnimationController.hpp"

#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/CustomerAnimationController.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

bool is_lounge(const std::shared_ptr<logic::Building>& building) {
  return building && building->kind() == logic::building_lounge;
}

}  // namespace

CustomerFakeAnimationController::CustomerFakeAnimationController(SubjectActionController& action_controller,
                                                                 const std::shared_ptr<logic::Customer>& customer)
    : TimedFakeAnimationController(action_controller, customer, customer_action_fake,
                                   logic::config_keys::game_customer_fake_animation_random_time_min,
                                   logic::config_keys::game_customer_fake_animation_random_time_max) {}

CustomerFakeAnimationController::~CustomerFakeAnimationController() = default;

void CustomerFakeAnimationController::on_game_action(const logic::GameAction& action) {
  if (action.kind() == logic::customer_visit_building) {
    const auto& visit = action.data<logic::GameActionCustomerVisitBuilding>();
    // Visits by other customers, or to another kind of building, leave the timer as it is.
    if (visit.customer == subject() && is_lounge(visit.building)) restart_timer();
  } else if (action.kind() == logic::customer_left_building) {
    stop_timer();
  }
}

bool CustomerFakeAnimationController::wants_fake(const std::shared_ptr<logic::Subject>& subject) const {
  const auto customer = std::dynamic_pointer_cast<logic::Customer>(subject);
  // Without a game there is no router to ask, and the next line would go through a null pointer.
  if (!customer || customer->game() == nullptr) return false;
  if (!is_lounge(customer->game()->customer_router().visited_building(customer))) return false;
  // Being in the lounge is not enough: a customer there whose current action is not lying is
  // refused.
  return customer_animation_controller(customer)->action() == customer_action_lie;
}

}  // namespace corva::tidewell::gui
