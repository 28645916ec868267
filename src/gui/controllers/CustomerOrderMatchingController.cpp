/*
 * Works out, for the customers the router lists as having orders, whether the seller's items cover
 * the order's first request, and passes each result to one callback. A refresh starts in two ways:
 * update sees that the change count of the seller's items has moved, or a newly generated order is
 * announced. Both end in Impl::refresh, which reports the whole list and not just the results that
 * differ. Without a seller neither does anything. asks_for stands apart: it tests a single item
 * and uses no state.
 */
#include "gui/controllers/CustomerOrderMatchingController.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

bool carries(const logic::ItemSystem& carried, const std::string& wanted,
             const std::string& (logic::Item::*field)() const) {
  return std::any_of(carried.begin(), carried.end(),
                     [&](const std::shared_ptr<logic::Item>& item) { return ((*item).*field)() == wanted; });
}

// The order's first request can be served from what the seller carries: an
// item of its name and, when it names one, an item of its id. The two need
// not be one item.
bool is_ready(const logic::CustomerOrder& order, const logic::ItemSystem& carried) {
  const logic::CustomerRequest* request = order.first_request();
  // An order without a request or with an empty requirement is reported as not ready.
  if (request == nullptr || request->requirement().empty()) return false;
  const logic::CustomerRequestTags& wanted = request->requirement();
  // With items (name A, id 1) and (name B, id 2) carried, a request for name A and id 2 is ready,
  // although asks_for refuses both items.
  return carries(carried, wanted.first_tag(), &logic::Item::name) &&
         (wanted.item_id().empty() || carries(carried, wanted.item_id(), &logic::Item::id));
}

}  // namespace

struct CustomerOrderMatchingController::Impl {
  explicit Impl(logic::Game& game) : game(game) {}

  void refresh(const logic::ItemSystem& carried) {
    // Clearing keeps the vector's capacity, so later refreshes seldom allocate.
    waiting.clear();
    game.customer_router().visitors_with_orders(waiting);
    for (const std::shared_ptr<logic::Customer>& customer : waiting) {
      const bool ready = is_ready(customer->order(), carried);
      if (matched) matched(customer, ready);
    }
  }

  logic::Game& game;
  // The change count handled last; -1 lets the first update with a seller refresh, as long as real
  // counts are not negative.
  int last_change = -1;
  MatchedCallback matched;
  // Reused from one refresh to the next.
  std::vector<std::shared_ptr<logic::Customer>> waiting;
};

CustomerOrderMatchingController::CustomerOrderMatchingController(logic::Game& game)
    : impl_(std::make_unique<Impl>(game)) {}

CustomerOrderMatchingController::~CustomerOrderMatchingController() = default;

void CustomerOrderMatchingController::set_matched_callback(MatchedCallback callback) {
  impl_->matched = std::move(callback);
}

bool CustomerOrderMatchingController::asks_for(const logic::CustomerOrder& order, const logic::Item& item) {
  const logic::CustomerRequest* request = order.first_request();
  if (request == nullptr || request->requirement().empty()) return false;
  const logic::CustomerRequestTags& wanted = request->requirement();
  return wanted.first_tag() == item.name() && (wanted.item_id().empty() || wanted.item_id() == item.id());
}

void CustomerOrderMatchingController::update(float) {
  const std::shared_ptr<logic::Seller>& seller = impl_->game.seller();
  if (!seller || seller->items().change_count() == impl_->last_change) return;
  impl_->refresh(seller->items());
  impl_->last_change = seller->items().change_count();
}

void CustomerOrderMatchingController::on_game_action(const logic::GameAction& action) {
  const std::shared_ptr<logic::Seller>& seller = impl_->game.seller();
  // last_change stays as it is, so an item change still pending causes its own refresh at the next
  // update.
  if (action.kind() == logic::customer_generate_order && seller) impl_->refresh(seller->items());
}

bool CustomerOrderMatchingController::is_finished() { return false; }

}  // namespace corva::tidewell::gui
