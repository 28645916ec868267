/*
 * Keeps a list of numbered waiting slots for each building and answers where customers and the
 * seller should stand. Game actions are what change the lists: the start of the game sizes them, a
 * wish for a building takes a slot, and leaving or disappearing frees it. The position questions
 * only read them. Asking for a place and taking a slot both search for the first free one from
 * slot 0, which is why the place announced matches the slot then taken.
 */
#include "gui/controllers/BuildingsParkingController.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/Session.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

using Position = BuildingsParkingController::Position;
// Slot n stands at the building's n-th customer parking offset; an empty
// pointer is a free slot.
using Slots = std::vector<std::shared_ptr<logic::Customer>>;

Position offset_from(const Position& origin, const Position& offset) {
  return {origin.x + offset.x, origin.y + offset.y};
}

// Resetting the pointer instead of erasing it keeps the list's length, so the other customers keep
// their slot numbers and places. A customer without a slot here changes nothing.
void free_slot_of(Slots& slots, const std::shared_ptr<logic::Customer>& customer) {
  const auto held = std::find(slots.begin(), slots.end(), customer);
  if (held != slots.end()) held->reset();
}

}  // namespace

// The map's keys are shared pointers and entries are not erased, so each building in it stays
// alive as long as the controller does.
struct BuildingsParkingController::Impl {
  Impl(logic::Game& game, core::Session& session, const PositionsNavigator& navigator)
      : game(game), session(session), navigator(navigator) {}

  void on_game_started() {
    // A name with three parking offsets gives slots 0 to 2, all free. A name with none gets an
    // empty list, and its customers are sent to the building itself.
    for (const std::shared_ptr<logic::Building>& building : game.buildings())
      parking[building].resize(navigator.positions_count(building->name()));
  }

  void take_slot(const std::shared_ptr<logic::Customer>& customer, const std::shared_ptr<logic::Building>& building) {
    // A building that was not there at the start gets an empty list here, so its customers hold no
    // slot.
    Slots& slots = parking[building];
    // A repeated wish for the same building must not take a second slot, as free_slot_of gives
    // back only one.
    if (std::find(slots.begin(), slots.end(), customer) != slots.end()) return;
    // With slots 0 and 2 held, the newcomer gets slot 1. When all are held the customer simply
    // goes without, and nothing records that it waits.
    const auto free = std::find(slots.begin(), slots.end(), nullptr);
    if (free != slots.end()) *free = customer;
  }

  void free_slot(const std::shared_ptr<logic::Customer>& customer, const std::shared_ptr<logic::Building>& building) {
    free_slot_of(parking[building], customer);
  }

  // A customer taken out of the game without leaving its building first
  // must not keep its slot, nor be kept alive by it.
  void free_every_slot(const std::shared_ptr<logic::Customer>& customer) {
    // Every building is searched because taking a slot at one building does not free a slot held
    // at another.
    for (auto& [building, slots] : parking) free_slot_of(slots, customer);
  }

  const Slots* slots_of(const std::shared_ptr<logic::Building>& building) const {
    // Uses find rather than the index operator, so that a question about an unknown building adds
    // no entry for it.
    const auto found = parking.find(building);
    return found == parking.end() ? nullptr : &found->second;
  }

  logic::Game& game;
  core::Session& session;
  const PositionsNavigator& navigator;
  // Ordered by the buildings' serials, never by address.
  std::map<std::shared_ptr<logic::Building>, Slots, logic::ObjIdentityLess> parking;
};

BuildingsParkingController::BuildingsParkingController(logic::Game& game, core::Session& session,
                                                       const PositionsNavigator& navigator)
    : impl_(std::make_unique<Impl>(game, session, navigator)) {}

BuildingsParkingController::~BuildingsParkingController() = default;

void BuildingsParkingController::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::game_started:
      impl_->on_game_started();
      break;
    case logic::customer_wants_to_building: {
      const auto& wish = action.data<logic::GameActionCustomerWantsToBuilding>();
      // A wish that names no building takes no slot and must not become a null key in the map.
      if (wish.building) impl_->take_slot(wish.customer, wish.building);
      break;
    }
    case logic::customer_left_building: {
      const auto& left = action.data<logic::GameActionCustomerLeftBuilding>();
      if (left.building) impl_->free_slot(left.customer, left.building);
      break;
    }
    // A leaving customer needs no place at any building: one scared away on
    // its way to a building kept that building's place until it was gone.
    case logic::customer_wants_to_leave:
      impl_->free_every_slot(action.data<logic::GameActionCustomerWantsToLeave>().customer);
      break;
    case logic::customer_disappeared:
      impl_->free_every_slot(action.data<logic::GameActionCustomerDisappeared>().customer);
      break;
    default:
      break;
  }
}

bool BuildingsParkingController::is_finished() { return false; }

Position BuildingsParkingController::customer_parking_position(
    const std::shared_ptr<logic::Building>& building) const {
  const Slots* slots = impl_->slots_of(building);
  if (slots == nullptr) return building->position();
  const auto free = std::find(slots->begin(), slots->end(), nullptr);
  // A full list and an empty one end here alike, with the building's own position.
  if (free == slots->end()) return building->position();
  // The index in the list is the number of the parking offset: with only slot 0 held, this gives
  // 1. Nothing is reserved, so two customers asking before either takes a slot get the same place.
  const auto slot = static_cast<unsigned>(free - slots->begin());
  return offset_from(building->position(), impl_->navigator.customer_parking_offset(building->name(), slot));
}

Position BuildingsParkingController::seller_parking_position(const std::shared_ptr<logic::Building>& building) const {
  // The seller's place has no slot and is not tracked; it depends only on the building's position
  // and name.
  return offset_from(building->position(), impl_->navigator.seller_parking_offset(building->name()));
}

Position BuildingsParkingController::goodbye_position(const std::shared_ptr<logic::Customer>& customer) const {
  const std::shared_ptr<logic::Building> lounge = impl_->game.customer_router().lounge_of(customer);
  if (!lounge) return customer->position();
  // The offset belongs to the lounge's name, so lounges of one name share it. It is in whole
  // numbers and is converted to match the float positions.
  const math::Vector2<int> offset = impl_->session.building_descriptor(lounge->name())->goodbye_offset();
  return offset_from(lounge->position(), {static_cast<float>(offset.x), static_cast<float>(offset.y)});
}

std::shared_ptr<logic::Customer> BuildingsParkingController::slot_holder(
    const std::shared_ptr<logic::Building>& building, unsigned slot) const {
  const Slots* slots = impl_->slots_of(building);
  // The range check has to come before the indexing below, which does no check of its own.
  if (slots == nullptr || slot >= slots->size()) return {};
  return (*slots)[slot];
}

}  // namespace corva::tidewell::gui
