/*
 * Runs a customer's patience, mood and order, and reports events by queuing actions on its game.
 * Each update drains patience while a request is unserved and no freeze is in force; when it runs
 * out, the order is cleared and leave() is called. offer_items() works against that drain: it
 * matches offered items to requests and refills the patience for each one served. The mood level
 * is derived from the patience and the waiting time, so set_waiting_time() has to come before the
 * first update.
 */
#include "logic/Customer.hpp"

#include <algorithm>
#include <iterator>
#include <ostream>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/CustomerWavesManager.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/OrdersController.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Customer", corva::log_channel_info, 0);

namespace {

// The first offered item, in order, that the request's requirement accepts.
std::shared_ptr<Item> find_match(const ItemSystem& offered, const CustomerRequestTags& requirement) {
  const auto match = std::find_if(offered.begin(), offered.end(),
                                  [&](const std::shared_ptr<Item>& item) { return requirement.accepts(*item); });
  return match == offered.end() ? nullptr : *match;
}

// An item without the normal property counts as not retained, so offer_items() moves it instead of
// copying it.
bool is_retained(const Item& item) {
  const auto normal = property<ItemNormalProperty>(item);
  return normal && normal->retained();
}

}  // namespace

struct Customer::Impl {
  explicit Impl(CustomerKind kind) : kind(kind) {}

  // With 5 of 20 seconds left the level is 1 - 5/20 = 0.75. The clamp holds it at 1 when a step
  // has taken the patience below 0.
  void recompute_mood() { mood_level = std::max(std::min(1.0f - patience_left / waiting_time, 1.0f), 0.0f); }

  CustomerKind kind;
  CustomerOrder order;
  float patience_left = 0;
  float waiting_time = 0;
  float mood_level = 0;
  bool has_left = false;
  // Seconds of patience lost per second.
  float patience_rate = 1.0f;
  bool scared = false;
  // A count, not a flag, so that overlapping freezes each need their own unfreeze_mood().
  int freeze_count = 0;
  std::shared_ptr<SharkBonus> shark;
  // Not owned: the manager must outlive this pointer or be taken back with
  // report_departure_to(nullptr).
  CustomerWavesManager* departures = nullptr;
};

Customer::Customer(CustomerKind kind) : impl_(std::make_unique<Impl>(kind)) {}
Customer::~Customer() = default;

CustomerKind Customer::kind() const { return impl_->kind; }
CustomerOrder& Customer::order() { return impl_->order; }
const CustomerOrder& Customer::order() const { return impl_->order; }

void Customer::set_waiting_time(float seconds) {
  // The waiting time is the divisor in recompute_mood().
  if (seconds == 0) corva::raise_runtime_error(CORVA_HERE, "Attempt to set zero waiting time");
  impl_->patience_left = impl_->waiting_time = seconds;
  impl_->recompute_mood();
}

float Customer::mood_level() const { return impl_->mood_level; }

CustomerMoodKind Customer::mood_kind() const {
  // A game without mood thresholds (or a customer outside a game) has no
  // moods to tell apart: every customer counts as satisfied.
  if (!in_game() || game()->parameters().mood_thresholds.empty()) return mood_satisfied;
  const std::vector<float>& thresholds = game()->parameters().mood_thresholds;
  // Finds the first threshold strictly above the level, so the list must be in ascending order.
  // With 0.3, 0.6 and 1.0, a level of 0.3 gives index 1. A level of 1.0 has no threshold above it
  // and falls back to the last index, 2.
  const auto above = std::upper_bound(thresholds.begin(), thresholds.end(), impl_->mood_level);
  const auto index = std::distance(thresholds.begin(), above == thresholds.end() ? above - 1 : above);
  return static_cast<CustomerMoodKind>(index);
}

bool Customer::has_left() const { return impl_->has_left; }
void Customer::set_left() {
  // Set before the manager is told, so has_left() is already true when customer_left() runs.
  impl_->has_left = true;
  if (impl_->departures) impl_->departures->customer_left(*this);
}

void Customer::report_departure_to(CustomerWavesManager* manager) { impl_->departures = manager; }

bool Customer::is_scared() const { return impl_->scared; }

void Customer::scare() {
  impl_->scared = true;
  if (impl_->order.unserved_count() == 0) return leave();
  // Losing the present patience per second empties it in one second: with 8 seconds left the rate
  // becomes 8, and a step of 0.25 takes off 2.
  impl_->patience_rate = impl_->patience_left;
  unfreeze_mood();
}

void Customer::freeze_mood() { ++impl_->freeze_count; }
// Stops at 0 because scare() may unfreeze a customer that was never frozen. update() drains
// patience only at exactly 0, so a count of -1 would hold the patience still.
void Customer::unfreeze_mood() { impl_->freeze_count = std::max(impl_->freeze_count - 1, 0); }

void Customer::add_patience(float seconds) {
  impl_->patience_left = std::max(std::min(impl_->patience_left + seconds, impl_->waiting_time), 0.0f);
  impl_->recompute_mood();
}

// Leans on the cap in add_patience(): 5 seconds left of 20 become 25, cut back to 20.
void Customer::restore_patience() { add_patience(impl_->waiting_time); }

const std::shared_ptr<SharkBonus>& Customer::shark() const { return impl_->shark; }
void Customer::set_shark(const std::shared_ptr<SharkBonus>& shark) { impl_->shark = shark; }
void Customer::reset_shark() { impl_->shark.reset(); }

bool Customer::offer_items(ItemSystem& offered) {
  Game* const game = this->game();
  if (game == nullptr) return false;
  const std::shared_ptr<Customer> self = shared_from_this();
  bool served_any = false;
  for (CustomerRequest& request : impl_->order) {
    if (request.is_served()) continue;
    // Searched afresh for each request, since serving an earlier one may have moved an item away.
    const std::shared_ptr<Item> match = find_match(offered, request.requirement());
    // A retained item is copied, so the original stays on offer; others are moved. A null copy or
    // a failed move counts as not taken, and the request stays unserved.
    const bool taken = match && (is_retained(*match) ? game->copy_item_to(match, *this) != nullptr
                                                     : game->move_item_to(match, *this));
    if (taken) {
      request.set_served();
      served_any = true;
      game->add_action(make_game_action_customer_took_item(self, game->customer_router().visited_building(self), match));
      restore_patience();
    } else if (!served_any) {
      // Once something was taken in this offer, a request left unserved
      // reports nothing: the offer as a whole was not rejected.
      game->add_action(make_game_action_customer_reject_item(self));
    }
  }
  return served_any;
}

void Customer::set_order(const CustomerOrder& order) {
  impl_->order = order;
  // Outside a game the order is still stored, just without an action.
  if (in_game()) game()->add_action(make_game_action_customer_generate_order(shared_from_this()));
  channel << "Set order to customer: " << impl_->order << std::flush;
}

bool Customer::generate_order(const std::shared_ptr<Building>& building) {
  if (!in_game()) return false;
  CustomerOrder order;
  // The generator fills a local order, so any result other than 1 leaves the customer's present
  // order and patience untouched.
  if (game()->generate_order(shared_from_this(), building, order, 1) != 1) return false;
  set_order(order);
  restore_patience();
  return true;
}

void Customer::leave() {
  Game* const game = this->game();
  if (game == nullptr) return;
  // Needs a shared pointer to own the customer already; shared_from_this() throws
  // std::bad_weak_ptr otherwise.
  const std::shared_ptr<Customer> self = shared_from_this();
  game->add_action(make_game_action_customer_finish_operate(self));
  CustomerRouter& router = game->customer_router();
  OrdersController& orders = game->orders_controller();
  game->add_action(make_game_action_customer_wants_to_leave(self, router.visited_building(self), router.lounge_of(self),
                                                            orders.served_orders(self), orders.planned_orders(self)));
}

void Customer::update(float dt) {
  if (impl_->freeze_count == 0 && impl_->order.unserved_count() > 0) {
    // The mood is taken before this step's loss, so it trails the patience
    // by one step.
    impl_->recompute_mood();
    impl_->patience_left -= impl_->patience_rate * dt;
    if (impl_->patience_left <= 0) {
      // With no requests left, unserved_count() is 0 and later updates skip this block, so leave()
      // isn't repeated every step. leave() takes its order lists from the orders controller, not
      // from this order.
      impl_->order.clear();
      leave();
    }
  }
  // Outside the patience block, so it also runs for frozen and fully served customers.
  if (!items().empty()) items().remove_unretained();
}

}  // namespace corva::tidewell::logic
