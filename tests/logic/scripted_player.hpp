#pragma once

// The interface side of a level played headless: what the desktop, the
// controllers and the views would do with the game actions of each frame,
// with fixed delays in place of walking and animation. The level driver test
// and the level benchmark play their levels with it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/Obj.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace level_script {

namespace logic = corva::tidewell::logic;

inline bool is_ride(const std::shared_ptr<logic::Building>& building) {
  return building && (building->kind() == logic::building_playground || building->kind() == logic::building_aquapark);
}

// The items whose taking the router does not count as service: the
// interface plays them (a bath, a ride, the cream) and ends them as service.
inline bool is_activity(const std::string& item) {
  const logic::ItemKind kind = logic::item_kind_type_of(item);
  return kind <= logic::item_parachute || kind == logic::item_cream || kind == logic::item_aquapark ||
         kind == logic::item_playground;
}

// What the interface would do: it seats customers, walks them with fixed
// delays, fills their orders, fetches the items, runs the rides and hits the
// shark.
class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(logic::Game& game) : game_(game) {
    game_.set_order_callback([](const std::shared_ptr<logic::Customer>&,
                                const std::shared_ptr<logic::Building>& building, logic::CustomerOrder& order, int) {
      // The item of the building that the customer has taken least often is
      // not known here; the first one does for a script.
      logic::CustomerRequestTags wanted;
      wanted.add_tag((*building->items().begin())->name());
      order = logic::CustomerOrder(building->kind());
      order.add_request(logic::CustomerRequest(wanted));
      return 1;
    });
  }

  void see(const logic::GameAction& action) {
    switch (action.kind()) {
      case logic::customer_appeared:
        action.data<logic::GameActionCustomerAppeared>().customer->set_waiting_time(24);
        break;
      case logic::customer_wants_to_building: {
        const auto& wish = action.data<logic::GameActionCustomerWantsToBuilding>();
        if (!wish.building) break;
        game_.customer_router().leave_building(wish.customer);
        later(2, wish.customer, [this, wish] { game_.customer_router().visit_building(wish.customer, wish.building); });
        break;
      }
      case logic::customer_visit_building: {
        const auto& visit = action.data<logic::GameActionCustomerVisitBuilding>();
        if (visit.building->kind() == logic::building_cloakroom) walk_to_lounge(visit.customer);
        if (visit.building->kind() == logic::building_lounge) visit.building->set_ready();
        if (is_ride(visit.building)) play_activity(visit.customer);
        break;
      }
      case logic::customer_generate_order: {
        const auto customer = action.data<logic::GameActionCustomerGenerateOrder>().customer;
        later(3, customer, [this, customer] { deliver(customer); });
        break;
      }
      case logic::customer_took_item: {
        const auto& took = action.data<logic::GameActionCustomerTookItem>();
        const std::string item = took.item->name();
        if (is_activity(item) && item != "aquapark" && item != "playground") play_activity(took.customer);
        break;
      }
      case logic::customer_wants_to_leave: {
        const auto customer = action.data<logic::GameActionCustomerWantsToLeave>().customer;
        leaving_.insert(customer);
        later(3, nullptr, [customer] { customer->set_left(); });
        break;
      }
      case logic::bonus_appeared: {
        const auto shark =
            std::dynamic_pointer_cast<logic::SharkBonus>(action.data<logic::GameActionBonusAppeared>().bonus);
        if (shark) approach(shark);
        break;
      }
      case logic::shark_wants_to_dive: {
        const auto shark = action.data<logic::GameActionSharkWantsToDive>().shark;
        later(1.5f, nullptr, [shark] { shark->set_dived(); });
        break;
      }
      default:
        break;
    }
  }

  // The interface's own step: due script events, then seating.
  void step(float now) {
    now_ = now;
    while (!events_.empty() && events_.begin()->first.first <= now) {
      const auto event = events_.begin()->second;
      events_.erase(events_.begin());
      event();
    }
    seat_next_customer();
  }

 private:
  using Event = std::function<void()>;

  // Runs the event after `seconds`, unless the customer has begun to leave.
  void later(float seconds, const std::shared_ptr<logic::Customer>& customer, Event event) {
    if (customer) {
      event = [this, customer, event] {
        if (!leaving_.count(customer)) event();
      };
    }
    events_.emplace(std::make_pair(now_ + seconds, ++sequence_), std::move(event));
  }

  void seat_next_customer() {
    std::shared_ptr<logic::Customer> first;
    logic::CustomerRouter& router = game_.customer_router();
    const int cloakrooms = game_.buildings().count_of_kind(logic::building_cloakroom);
    const int busy = router.followers_of_kind_count(logic::building_cloakroom) +
                     router.visitors_of_kind_count(logic::building_cloakroom);
    if (router.has_free_lounge() && busy < cloakrooms && router.waiting_line(&first, 1) == 1)
      router.welcome_customer(first);
  }

  void walk_to_lounge(const std::shared_ptr<logic::Customer>& customer) {
    later(1.5f, customer, [this, customer] {
      logic::CustomerRouter& router = game_.customer_router();
      router.leave_building(customer);
      const auto lounge = router.lounge_of(customer);
      later(2, customer, [this, customer, lounge] { game_.customer_router().visit_building(customer, lounge); });
    });
  }

  void play_activity(const std::shared_ptr<logic::Customer>& customer) {
    game_.customer_router().begin_special_action(customer);
    later(4, customer, [this, customer] { game_.customer_router().finish_special_action(customer); });
  }

  // The seller fetches the wanted item and offers it; what is refused goes back.
  void deliver(const std::shared_ptr<logic::Customer>& customer) {
    if (customer->order().unserved_count() == 0) return;
    const auto item = std::make_shared<logic::Item>(customer->order().wanted_tag());
    logic::add_property<logic::ItemNormalProperty>(*item);
    game_.seller()->items().add(item);
    game_.give_items(game_.seller(), customer);
    game_.seller()->items().remove(item);
  }

  // The shark swims in, starts hunting, and is hit every few seconds.
  void approach(const std::shared_ptr<logic::SharkBonus>& shark) {
    shark->suspend();
    later(2, nullptr, [this, shark] {
      shark->resume();
      shark->restart_scare_timer();
      hit_later(shark);
    });
  }

  void hit_later(const std::shared_ptr<logic::SharkBonus>& shark) {
    later(6, nullptr, [this, shark] {
      if (shark->shark()->hits() == shark->shark()->max_hits()) return;
      shark->shark()->add_hit();
      hit_later(shark);
    });
  }

  logic::Game& game_;
  float now_ = 0;
  int sequence_ = 0;
  std::map<std::pair<float, int>, Event> events_;
  std::set<std::shared_ptr<logic::Customer>, logic::ObjIdentityLess> leaving_;
};

}  // namespace level_script
