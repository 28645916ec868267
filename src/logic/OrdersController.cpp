#include "logic/OrdersController.hpp"

#include <array>
#include <map>
#include <set>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/math/random.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/weighted_choice.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.OrdersController", corva::log_channel_info, 0);

namespace {

// A customer resting at its lounge until its next wish.
struct PendingOrder {
  float delay;
  std::shared_ptr<Customer> customer;
  bool done = false;
};

struct CustomerOrdersRecord {
  int planned = 0;
  int served = 0;
  int last_kind = -1;
};

using Candidates = std::vector<std::shared_ptr<Building>>;

// Buildings whose goods the seller brings (and the two slides the customer
// just walks into) give an order at once; the rest are walked to first.
bool orders_on_the_spot(BuildingKind kind) {
  switch (kind) {
    case building_lounge:
    case building_souvenir:
    case building_playground:
    case building_food:
    case building_aquapark:
    case building_toy:
      return true;
    default:
      return false;
  }
}

bool has_customer_capacity(BuildingKind kind) {
  return kind == building_bathing || kind == building_rolling || kind == building_aquapark ||
         kind == building_playground;
}

bool is_always_candidate(BuildingKind kind) {
  return kind == building_lounge || kind == building_souvenir || kind == building_food || kind == building_toy;
}

template <class Map, class Key>
typename Map::mapped_type value_or_zero(const Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? typename Map::mapped_type{} : found->second;
}

// Each candidate kind's running share of the total weight, kinds ascending.
std::map<float, BuildingKind> cumulative_weights(const std::set<BuildingKind>& kinds,
                                                 const std::map<BuildingKind, float>& weights) {
  float total = 0;
  for (BuildingKind kind : kinds) total += value_or_zero(weights, kind);
  std::map<float, BuildingKind> cumulative;
  float running = 0;
  for (BuildingKind kind : kinds) {
    running += value_or_zero(weights, kind);
    cumulative.emplace(running / total, kind);
  }
  return cumulative;
}

}  // namespace

struct OrdersController::Impl {
  explicit Impl(Game* game) : game(game) {}

  const GameParameters& parameters() const { return game->parameters(); }
  CustomerRouter& router() const { return game->customer_router(); }

  float idle_time() const {
    return corva::math::random_float(parameters().customer_idle_time_min, parameters().customer_idle_time_max);
  }

  void on_customer_appeared(const std::shared_ptr<Customer>& customer) {
    const auto [record, made] = records.try_emplace(customer);
    if (made)
      record->second.planned =
          corva::math::random_int(parameters().customer_orders_min, parameters().customer_orders_max);
  }

  void on_arrival(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building) {
    switch (building->kind()) {
      case building_lounge:
        pending.push_back(PendingOrder{idle_time(), customer});
        break;
      case building_aquapark:
      case building_playground:
        break;
      default:
        if (router().visited_building(customer) && !building->items().empty()) customer->generate_order(building);
        break;
    }
  }

  void on_customer_served(const std::shared_ptr<Customer>& customer) {
    CustomerOrdersRecord& record = records[customer];
    ++record.served;
    if (record.served == record.planned) return customer->leave();
    const std::shared_ptr<Building> visited = router().visited_building(customer);
    if (visited && visited->kind() == building_lounge) return on_arrival(customer, visited);
    // A customer that holds no lounge has nowhere to walk back to and no
    // wish will ever come to it: it leaves rather than wait for ever.
    const std::shared_ptr<Building> lounge = router().lounge_of(customer);
    if (!lounge) return customer->leave();
    game->add_action(make_game_action_customer_wants_to_building(customer, lounge));
  }

  // A customer that takes an aquapark or playground ticket goes to the
  // building that sells it. A ticket that no building of this level holds
  // sends the customer nowhere: a walk to no building would reach the other
  // readers of the action with an empty building.
  void on_customer_took_item(const GameActionCustomerTookItem& took) {
    const ItemKind kind = item_kind_type_of(took.item->name());
    if (kind != item_aquapark && kind != item_playground) return;
    const std::shared_ptr<Building> building = game->buildings().find_by_item_name(took.item->name());
    if (building) game->add_action(make_game_action_customer_wants_to_building(took.customer, building));
  }

  void process_action(const GameAction& action) {
    switch (action.kind()) {
      case customer_appeared:
        on_customer_appeared(action.data<GameActionCustomerAppeared>().customer);
        break;
      case customer_disappeared:
        records.erase(action.data<GameActionCustomerDisappeared>().customer);
        break;
      case customer_visit_building: {
        const auto& visit = action.data<GameActionCustomerVisitBuilding>();
        on_arrival(visit.customer, visit.building);
        break;
      }
      case customer_served:
        on_customer_served(action.data<GameActionCustomerServed>().customer);
        break;
      case customer_took_item:
        on_customer_took_item(action.data<GameActionCustomerTookItem>());
        break;
      default:
        break;
    }
  }

  bool is_candidate(const std::shared_ptr<Building>& building) const {
    const BuildingKind kind = building->kind();
    if (is_always_candidate(kind)) return true;
    if (!has_customer_capacity(kind)) return false;
    const int capacity = value_or_zero(parameters().building_customer_capacity, building->name());
    return router().visitors_count(building) + router().followers_count(building) < capacity;
  }

  // The building kinds the customer may use and that have a weight.
  std::array<bool, building_kind_count> eligible_kinds(const std::shared_ptr<Customer>& customer) const {
    std::array<bool, building_kind_count> eligible{};
    for (BuildingKind kind = building_cloakroom; kind < building_kind_count; corva::increment_enum(kind))
      eligible[kind] = CustomerRouter::can_customer_use_building(customer, kind) &&
                       value_or_zero(parameters().building_kind_weights, kind) > 0;
    return eligible;
  }

  // Every building the customer may use and whose kind has a weight, then
  // those that can take it now; the kind it was last sent to is skipped
  // while another kind is possible. A crowded level asks every frame, so the
  // kinds are weighed once a call, not once for every building.
  void collect_candidates(const std::shared_ptr<Customer>& customer) {
    const std::array<bool, building_kind_count> eligible = eligible_kinds(customer);
    int kinds_present = 0;
    for (BuildingKind kind = building_cloakroom; kind < building_kind_count; corva::increment_enum(kind))
      kinds_present += eligible[kind] && game->buildings().count_of_kind(kind) > 0;
    const auto record = records.find(customer);
    const bool avoid_last_kind = kinds_present > 1 && record != records.end();
    candidates.clear();
    for (const std::shared_ptr<Building>& building : game->buildings()) {
      const BuildingKind kind = building->kind();
      if (kind < 0 || kind >= building_kind_count || !eligible[kind]) continue;
      if (avoid_last_kind && kind == record->second.last_kind) continue;
      if (is_candidate(building)) candidates.push_back(building);
    }
  }

  std::shared_ptr<Building> choose_building(const std::shared_ptr<Customer>& customer) {
    collect_candidates(customer);
    if (candidates.empty()) return {};
    std::array<bool, building_kind_count> offered{};
    for (const std::shared_ptr<Building>& building : candidates) offered[building->kind()] = true;
    std::set<BuildingKind> kinds;
    for (BuildingKind kind = building_cloakroom; kind < building_kind_count; corva::increment_enum(kind))
      if (offered[kind]) kinds.insert(kind);
    const auto kind =
        static_cast<BuildingKind>(weighted_choice(cumulative_weights(kinds, parameters().building_kind_weights)));
    channel << "Using random building kind: " << name_of(kind) << std::endl;
    if (kind == building_lounge) return router().lounge_of(customer);
    std::erase_if(candidates, [kind](const std::shared_ptr<Building>& building) { return building->kind() != kind; });
    return candidates[corva::math::random_int(0, static_cast<int>(candidates.size()) - 1)];
  }

  // The first due wish of a customer still in the game becomes an order or a
  // walk; a customer with nowhere to go, or whose order the generator could
  // not make, waits another idle time and wishes again.
  void grant_first_due_wish() {
    for (PendingOrder& wish : pending) {
      if (wish.delay > 0 || !wish.customer->in_game()) continue;
      const std::shared_ptr<Building> building = choose_building(wish.customer);
      if (!building || !grant(wish.customer, building)) {
        wish.delay = idle_time();
        continue;
      }
      wish.done = true;
      return;
    }
  }

  // False when the order on the spot could not be made.
  bool grant(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building) {
    if (orders_on_the_spot(building->kind())) {
      if (!customer->generate_order(building)) return false;
    } else {
      game->add_action(make_game_action_customer_wants_to_building(customer, building));
    }
    records[customer].last_kind = building->kind();
    return true;
  }

  Game* game;
  // In order of creation; walked every frame, so kept in one block.
  std::vector<PendingOrder> pending;
  // The buildings choose_building weighs, kept from one choice to the next.
  Candidates candidates;
  std::map<std::shared_ptr<Customer>, CustomerOrdersRecord, ObjIdentityLess> records;
};

OrdersController::OrdersController(Game* game) : impl_(std::make_unique<Impl>(game)) {}
OrdersController::~OrdersController() = default;

int OrdersController::served_orders(const std::shared_ptr<Customer>& customer) {
  return impl_->records[customer].served;
}

int OrdersController::planned_orders(const std::shared_ptr<Customer>& customer) {
  return impl_->records[customer].planned;
}

void OrdersController::update(float dt) {
  for (PendingOrder& wish : impl_->pending) wish.delay -= dt;
  impl_->grant_first_due_wish();
  std::erase_if(impl_->pending, [this](const PendingOrder& wish) {
    return wish.done || !wish.customer->in_game() || !impl_->router().visited_building(wish.customer);
  });
}

void OrdersController::process_actions(const GameAction* actions, int n) {
  for (int i = 0; i < n; ++i) impl_->process_action(actions[i]);
}

}  // namespace corva::tidewell::logic
