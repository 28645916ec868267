#include "gui/controllers/OrderGenerator.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/math/random.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/OrdersController.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel channel("Main.OrderGenerator", corva::log_channel_info, 0);
corva::LogChannel generation_channel("Main.OrderGenerator_GenerateOrders", corva::log_channel_info, 0);

using Offer = std::vector<std::shared_ptr<logic::Item>>;

const std::string& umbrella_open() {
  static const std::string name = logic::name_of(logic::item_umbrella_open);
  return name;
}

const std::string& umbrella_close() {
  static const std::string name = logic::name_of(logic::item_umbrella_close);
  return name;
}

// A plain list rather than an item system: the building's goods are
// retained items, which an item system never lets go of.
Offer offer_of(const logic::Building& building) {
  return Offer(building.items().begin(), building.items().end());
}

void filter_out(Offer& offer, const std::string& name) {
  const auto found = std::find_if(offer.begin(), offer.end(),
                                  [&](const std::shared_ptr<logic::Item>& item) { return item->name() == name; });
  if (found == offer.end()) return;
  offer.erase(found);
  channel << name << " filtered" << std::endl;
}

int random_index(const Offer& offer) { return corva::math::random_int(0, static_cast<int>(offer.size()) - 1); }

logic::CustomerOrder order_for(const logic::Item& item) {
  logic::CustomerRequestTags wanted;
  wanted.add_tag(item.name());
  wanted.set_item_id(item.id());
  logic::CustomerOrder order(logic::order_kind_by_image);
  order.add_request(logic::CustomerRequest(wanted));
  return order;
}

void log_offer(const Offer& offer) {
  std::string names;
  for (const auto& item : offer) names += item->name() + '\n';
  generation_channel << "Item system for generation order of the customer: " << names << std::endl;
}

}  // namespace

struct OrderGenerator::Impl {
  explicit Impl(logic::Game& game) : game(game) {}

  // Entered closed on first lookup.
  bool& umbrella_open_at(const std::shared_ptr<logic::Building>& building) { return umbrellas[building]; }

  void on_game_started() {
    for (const auto& lounge : game.buildings().of_kind(logic::building_lounge)) umbrellas[lounge] = false;
  }

  void on_customer_took_item(const logic::GameActionCustomerTookItem& took) {
    if (!took.building) return;
    if (took.item->name() == umbrella_open()) umbrella_open_at(took.building) = true;
    if (took.item->name() == umbrella_close()) umbrella_open_at(took.building) = false;
  }

  bool is_last_order(const std::shared_ptr<logic::Customer>& customer) {
    logic::OrdersController& orders = game.orders_controller();
    return orders.served_orders(customer) + 1 == orders.planned_orders(customer);
  }

  // A lounge never asks to open an open umbrella or to close a closed one,
  // and a customer about to leave does not open it.
  int lounge_choice(const std::shared_ptr<logic::Customer>& customer,
                    const std::shared_ptr<logic::Building>& lounge, Offer& offer) {
    const bool open = umbrella_open_at(lounge);
    if (open) filter_out(offer, umbrella_open());
    if (!open) filter_out(offer, umbrella_close());
    if (is_last_order(customer)) filter_out(offer, umbrella_open());
    if (offer.empty()) return -1;
    return choices[lounge->name()] = random_index(offer);
  }

  // Buildings of one name take their offer in turn, from a random start.
  int next_in_turn(const std::shared_ptr<logic::Building>& building, const Offer& offer) {
    if (offer.empty()) return -1;
    const auto [choice, made] = choices.try_emplace(building->name(), 0);
    if (made) return choice->second = random_index(offer);
    const int next = choice->second + 1;
    return choice->second = next < static_cast<int>(offer.size()) ? next : 0;
  }

  void check_umbrella_rule(const std::shared_ptr<logic::Building>& building, const logic::Item& chosen) {
    const bool open = umbrella_open_at(building);
    if ((!open && chosen.name() == umbrella_close()) || (open && chosen.name() == umbrella_open()))
      corva::raise_runtime_error(CORVA_HERE, "Umbrella invariant failed.");
  }

  logic::Game& game;
  // Whether each building's umbrella is open, by the buildings' serials.
  std::map<std::shared_ptr<logic::Building>, bool, logic::ObjIdentityLess> umbrellas;
  // The index chosen last at each building name.
  std::map<std::string, int> choices;
  bool disabled = false;
};

// The session is not needed to choose an item; the level view hands it to
// every controller alike.
OrderGenerator::OrderGenerator(logic::Game& game, core::Session&) : impl_(std::make_unique<Impl>(game)) {}

OrderGenerator::~OrderGenerator() = default;

int OrderGenerator::generate_orders(const std::shared_ptr<logic::Customer>& customer,
                                    const std::shared_ptr<logic::Building>& building, logic::CustomerOrder& order) {
  if (impl_->disabled) return 0;
  Offer offer = offer_of(*building);
  const int index = building->kind() == logic::building_lounge ? impl_->lounge_choice(customer, building, offer)
                                                                : impl_->next_in_turn(building, offer);
  // Nothing to choose is a state normal play reaches (a lounge offering
  // only its umbrella): the customer simply orders nothing now.
  if (index < 0) {
    generation_channel << "Cannot generate order from empty item system" << std::endl;
    return 0;
  }
  const std::shared_ptr<logic::Item> chosen = offer[static_cast<std::size_t>(index)];
  log_offer(offer);
  generation_channel << "OrderGenerator_Impl::generate_orders. Tags: " << chosen->name() << std::endl;
  impl_->check_umbrella_rule(building, *chosen);
  order = order_for(*chosen);
  return 1;
}

void OrderGenerator::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::game_started:
      impl_->on_game_started();
      break;
    case logic::customer_took_item:
      impl_->on_customer_took_item(action.data<logic::GameActionCustomerTookItem>());
      break;
    case logic::customer_wants_to_leave: {
      const auto& leave = action.data<logic::GameActionCustomerWantsToLeave>();
      if (leave.building) impl_->umbrella_open_at(leave.building) = false;
      break;
    }
    case logic::game_over:
      impl_->disabled = true;
      break;
    default:
      break;
  }
}

bool OrderGenerator::is_finished() { return false; }

}  // namespace corva::tidewell::gui
