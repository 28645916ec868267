/*
 * Builds the events of the simulation and prints their kinds. The factories go through make(),
 * which allocates the payload class named in its template argument, stores copies of the factory's
 * arguments in it and wraps it in a GameAction together with the kind. Only the pair written in
 * each factory ties a kind to its payload class, and readers later cast by kind, so a wrong pair
 * here would compile and then be misread. The stream operator turns a kind back into text through
 * a table that follows the order of the enum.
 */
#include "logic/GameAction.hpp"

#include <ostream>

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.GameAction", corva::log_channel_info, 0);

namespace {

// Indexed by the kind's number, so entry 7 is the name of game_over. Kinds without a payload need
// their entries too, or the names after them would shift.
const char* const kind_names[] = {
    "game_action_game_started",
    "game_action_customer_appeared",
    "game_action_customer_disappeared",
    "game_action_customer_start_operate",
    "game_action_customer_finish_operate",
    "game_action_customer_wants_to_leave",
    "game_action_customer_make_payment",
    "game_action_game_over",
    "game_action_new_customer_generated",
    "game_action_customer_served",
    "game_action_bonus_appeared",
    "game_action_bonus_disappeared",
    "game_action_mission_almost_over",
    "game_action_mission_time_over",
    "game_action_customer_took_bonus",
    "game_action_customer_visit_building",
    "game_action_customer_left_building",
    "game_action_seller_target_changed",
    "game_action_customer_wants_to_building",
    "game_action_customer_took_item",
    "game_action_customer_reject_item",
    "game_action_shark_wants_to_dive",
    "game_action_shark_select_customer",
    "game_action_shark_reset_customer",
    "game_action_customer_generate_order",
};
// Catches a kind added without a name, or the reverse, but not two names in the wrong order: only
// the counts are compared.
static_assert(std::size(kind_names) == game_action_kind_count);

// Payload has to be spelled out by the caller; Fields follow from the arguments and must fit a
// constructor of Payload in number and order.
template <class Payload, class... Fields>
GameAction make(GameActionKind kind, const Fields&... fields) {
  // The shared_ptr to Payload converts to the base pointer that GameAction takes. The fields
  // arrive as const references, so each object pointer is copied and the payload becomes one more
  // owner.
  return GameAction(kind, std::make_shared<Payload>(fields...));
}

}  // namespace

GameActionData::~GameActionData() = default;

// -1 names no kind but fits the enum's underlying type int, so the cast is well defined. payload_
// starts empty.
GameAction::GameAction() : kind_(static_cast<GameActionKind>(-1)) {}

// The payload comes in by value and is moved on, so the temporary from make() is handed over
// without another change of the reference count.
GameAction::GameAction(GameActionKind kind, std::shared_ptr<GameActionData> payload)
    : payload_(std::move(payload)), kind_(kind) {}

std::ostream& operator<<(std::ostream& stream, const GameAction& action) {
  // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295 and 25 stays 25,
  // and neither is below the 25 names.
  const unsigned kind = static_cast<unsigned>(action.kind());
  return stream << (kind < std::size(kind_names) ? kind_names[kind] : "invalid_game_action");
}

// Even an event without fields gets a payload object, so payload() is not empty for an action from
// a factory.
GameAction make_game_action_game_started() { return make<GameActionGameStarted>(game_started); }

GameAction make_game_action_customer_appeared(const std::shared_ptr<Customer>& customer) {
  return make<GameActionCustomerAppeared>(customer_appeared, customer);
}

GameAction make_game_action_customer_disappeared(const std::shared_ptr<Customer>& customer) {
  return make<GameActionCustomerDisappeared>(customer_disappeared, customer);
}

GameAction make_game_action_customer_start_operate(const std::shared_ptr<Customer>& customer) {
  return make<GameActionCustomerStartOperate>(customer_start_operate, customer);
}

GameAction make_game_action_customer_finish_operate(const std::shared_ptr<Customer>& customer) {
  return make<GameActionCustomerFinishOperate>(customer_finish_operate, customer);
}

GameAction make_game_action_customer_wants_to_leave(const std::shared_ptr<Customer>& customer,
                                                    const std::shared_ptr<Building>& building,
                                                    const std::shared_ptr<Building>& lounge, int orders_served,
                                                    int orders_planned) {
  // Arguments reach the payload by position alone, so this list and the payload's constructor must
  // keep the same order.
  return make<GameActionCustomerWantsToLeave>(customer_wants_to_leave, customer, building, lounge, orders_served,
                                              orders_planned);
}

// The one factory whose name differs from its kind: the action prints as "game_action_game_over".
GameAction make_game_action_mission_over() { return make<GameActionMissionOver>(game_over); }

GameAction make_game_action_customer_served(const std::shared_ptr<Customer>& customer, int orders_served,
                                            int orders_planned) {
  // With 2 orders served of 3 planned, the result is kind 9 with the customer, 2 and 3 in its
  // payload.
  return make<GameActionCustomerServed>(customer_served, customer, orders_served, orders_planned);
}

GameAction make_game_action_bonus_appeared(const std::shared_ptr<BonusBase>& bonus) {
  return make<GameActionBonusAppeared>(bonus_appeared, bonus);
}

GameAction make_game_action_bonus_disappeared(const std::shared_ptr<BonusBase>& bonus) {
  return make<GameActionBonusDisappeared>(bonus_disappeared, bonus);
}

GameAction make_game_action_customer_visit_building(const std::shared_ptr<Customer>& customer,
                                                    const std::shared_ptr<Building>& building) {
  return make<GameActionCustomerVisitBuilding>(customer_visit_building, customer, building);
}

GameAction make_game_action_customer_left_building(const std::shared_ptr<Customer>& customer,
                                                   const std::shared_ptr<Building>& building) {
  return make<GameActionCustomerLeftBuilding>(customer_left_building, customer, building);
}

GameAction make_game_action_seller_target_changed() {
  return make<GameActionSellerTargetChanged>(seller_target_changed);
}

GameAction make_game_action_customer_wants_to_building(const std::shared_ptr<Customer>& customer,
                                                       const std::shared_ptr<Building>& building) {
  return make<GameActionCustomerWantsToBuilding>(customer_wants_to_building, customer, building);
}

GameAction make_game_action_customer_took_item(const std::shared_ptr<Customer>& customer,
                                               const std::shared_ptr<Building>& building,
                                               const std::shared_ptr<Item>& item) {
  return make<GameActionCustomerTookItem>(customer_took_item, customer, building, item);
}

GameAction make_game_action_customer_reject_item(const std::shared_ptr<Customer>& customer) {
  return make<GameActionCustomerRejectItem>(customer_reject_item, customer);
}

GameAction make_game_action_shark_wants_to_dive(const std::shared_ptr<Shark>& shark) {
  return make<GameActionSharkWantsToDive>(shark_wants_to_dive, shark);
}

GameAction make_game_action_shark_select_customer(const std::shared_ptr<SharkBonus>& shark_bonus,
                                                  const std::shared_ptr<Customer>& customer, float fright_time) {
  return make<GameActionSharkSelectCustomer>(shark_select_customer, shark_bonus, customer, fright_time);
}

GameAction make_game_action_shark_reset_customer(const std::shared_ptr<SharkBonus>& shark_bonus,
                                                 const std::shared_ptr<Customer>& customer) {
  // Carries the same two pointers as shark_select_customer, but no duration.
  return make<GameActionSharkResetCustomer>(shark_reset_customer, shark_bonus, customer);
}

GameAction make_game_action_customer_generate_order(const std::shared_ptr<Customer>& customer) {
  // The payload holds only the customer; no order data travels with it.
  return make<GameActionCustomerGenerateOrder>(customer_generate_order, customer);
}

}  // namespace corva::tidewell::logic
