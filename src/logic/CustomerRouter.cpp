/*
 * Keeps track of where customers are: in the waiting line, walking to a building, visiting one or
 * holding a lounge. Welcoming a customer assigns a lounge and queues a walk to a cloakroom;
 * processing a walk action makes the customer a follower, visit_building turns the follower into a
 * visitor, and leave_building ends the visit. Changes are announced as game actions. A leaving
 * customer's walk and visit end while the actions are processed, but the lounge is emptied in the
 * next update.
 */
#include "logic/CustomerRouter.hpp"

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/enum_arithmetics.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/OrdersController.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerRouter", corva::log_channel_info, 0);

namespace {

using CustomerSet = std::set<std::shared_ptr<Customer>, ObjIdentityLess>;
using BuildingSet = std::set<std::shared_ptr<Building>, ObjIdentityLess>;

// Allows each pair first and then takes out the forbidden ones, so a kind that is not named below
// may use the building. The playground, for example, forbids nine of the eleven customer kinds and
// leaves the girl and the boy. The loops rely on both enums having consecutive values.
CustomerBuildingCompatibility make_compatibility() {
  CustomerBuildingCompatibility table;
  for (CustomerKind customer = customer_muscularman; customer < customer_kind_count; corva::increment_enum(customer))
    for (BuildingKind building = building_cloakroom; building <= building_tower; corva::increment_enum(building))
      table[{customer, building}] = true;
  const auto forbid = [&table](BuildingKind building, std::initializer_list<CustomerKind> customers) {
    for (CustomerKind customer : customers) table[{customer, building}] = false;
  };
  forbid(building_rolling, {customer_boy, customer_girl});
  forbid(building_aquapark, {customer_afroteen, customer_woman, customer_sportsman, customer_indus});
  forbid(building_playground, {customer_muscularman, customer_woman, customer_fatman, customer_glamour, customer_oldman,
                               customer_indus, customer_afroteen, customer_sportsman, customer_macho});
  return table;
}

// Items that serve the customer the moment they are taken; the activity
// items (rubber rings, slides, the playground...) and cream do not.
bool serves_when_taken(ItemKind kind) {
  // A kind missing from this list falls to the default, and taking it does not queue a served
  // action.
  switch (kind) {
    case item_mineral_water:
    case item_sandwich:
    case item_ice_cream:
    case item_juice:
    case item_cocktail:
    case item_toy:
    case item_souvenir:
    case item_trash:
    case item_umbrella_open:
    case item_umbrella_close:
      return true;
    default:
      return false;
  }
}

// The customers of each building (its visitors, or those walking to it),
// with their number per building kind kept as the sets change: the interface
// asks for those numbers every frame. The buildings of each customer are kept
// too, so that what one customer does costs the same whatever the crowd. A
// building's kind never changes.
class BuildingCustomers {
 public:
  using Sets = std::map<std::shared_ptr<Building>, CustomerSet, ObjIdentityLess>;

  // False when the building has the customer already.
  bool insert(const std::shared_ptr<Building>& building, const std::shared_ptr<Customer>& customer) {
    // Asking for a building not seen before adds an empty set for it. A duplicate returns before
    // the reverse index and the count are touched, so the three containers keep agreeing.
    if (!sets_[building].insert(customer).second) return false;
    of_customer_[customer->serial()].insert(building);
    ++of_kind_[building->kind()];
    return true;
  }

  void erase(const std::shared_ptr<Building>& building, const std::shared_ptr<Customer>& customer) {
    const auto customers = sets_.find(building);
    if (customers == sets_.end() || customers->second.erase(customer) == 0) return;
    --of_kind_[building->kind()];
    const auto buildings = of_customer_.find(customer->serial());
    buildings->second.erase(building);
    if (buildings->second.empty()) of_customer_.erase(buildings);
  }

  // Goes from the customer to the buildings through the reverse index, so other buildings' sets
  // are not searched. A customer who is in none is left alone.
  void erase_everywhere(const std::shared_ptr<Customer>& customer) {
    const auto found = of_customer_.find(customer->serial());
    if (found == of_customer_.end()) return;
    for (const auto& building : found->second) {
      // Only the building's set shrinks here. The customer's own set is being walked through, so
      // it is dropped as a whole after the loop.
      sets_[building].erase(customer);
      --of_kind_[building->kind()];
    }
    of_customer_.erase(found);
  }

  void clear(const std::shared_ptr<Building>& building) {
    CustomerSet& customers = sets_[building];
    for (const auto& customer : customers) {
      // This lookup finds an entry because insert records each pair in both directions.
      const auto buildings = of_customer_.find(customer->serial());
      buildings->second.erase(building);
      if (buildings->second.empty()) of_customer_.erase(buildings);
    }
    // Must come before the set is emptied, as its size is what gets subtracted: with 5 customers
    // in buildings of this kind and 3 of them here, 2 remain.
    of_kind_[building->kind()] -= static_cast<int>(customers.size());
    customers.clear();
  }

  int count(const std::shared_ptr<Building>& building) const {
    const auto found = sets_.find(building);
    return found == sets_.end() ? 0 : static_cast<int>(found->second.size());
  }

  int count_of_kind(BuildingKind kind) const {
    const auto found = of_kind_.find(kind);
    return found == of_kind_.end() ? 0 : found->second;
  }

  // The first of the customer's buildings in the order of the sets.
  std::shared_ptr<Building> first_of(const Customer& customer) const {
    const auto found = of_customer_.find(customer.serial());
    // An entry goes away with its last building, so a set that is found has a first element to
    // read.
    return found == of_customer_.end() ? nullptr : *found->second.begin();
  }

  const Sets& sets() const { return sets_; }

 private:
  // An emptied set keeps its place, so a building listed here may have no customers.
  Sets sets_;
  // By customer serial.
  std::unordered_map<std::uint64_t, BuildingSet> of_customer_;
  // For each kind, the sum of the sizes of its buildings' sets; each change to a set must adjust
  // it.
  std::map<BuildingKind, int> of_kind_;
};

// Lounge to occupant, in the lounges' order; an empty occupant is a lounge
// nobody holds. Looked through every frame for a free lounge, so kept in one
// block; lounges are only added when a game starts.
class LoungeOccupants {
 public:
  using Entry = std::pair<std::shared_ptr<Building>, std::shared_ptr<Customer>>;

  // The lounge's occupant, the lounge added when new.
  std::shared_ptr<Customer>& operator[](const std::shared_ptr<Building>& lounge) {
    // The place is either the lounge's own entry or the spot where it belongs. Inserting there
    // keeps the entries sorted, which the binary search needs. An insertion can move entries, so a
    // reference returned earlier must not be used after a new lounge is added.
    const auto place = place_of(entries_, lounge);
    if (place != entries_.end() && place->first == lounge) return place->second;
    return entries_.insert(place, Entry(lounge, nullptr))->second;
  }

  // Null means an unknown lounge; a pointer to an empty occupant means a known lounge that nobody
  // holds.
  const std::shared_ptr<Customer>* find(const std::shared_ptr<Building>& lounge) const {
    const auto place = place_of(entries_, lounge);
    return place != entries_.end() && place->first == lounge ? &place->second : nullptr;
  }

  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  // A template, so that the same search gives a changeable iterator for operator[] and a constant
  // one for find.
  template <class Entries>
  static auto place_of(Entries& entries, const std::shared_ptr<Building>& lounge) -> decltype(entries.begin()) {
    return std::lower_bound(entries.begin(), entries.end(), lounge,
                            [](const Entry& entry, const std::shared_ptr<Building>& key) {
                              return ObjIdentityLess()(entry.first, key);
                            });
  }

  std::vector<Entry> entries_;
};

}  // namespace

struct CustomerRouter::Impl {
  explicit Impl(Game* game) : game(game) {}

  void add(BuildingCustomers& sets, const std::shared_ptr<Customer>& customer,
           const std::shared_ptr<Building>& building, const char* duplicate_message) {
    // A walk or a visit to no building has nobody to count it.
    if (!building || !customer->in_game()) return;
    // Raised when the customer is already counted for this same building; being counted for
    // another one is no error.
    if (!sets.insert(building, customer)) corva::raise_runtime_error(CORVA_HERE, duplicate_message);
  }
  void add_follower(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building) {
    add(followers, customer, building, "Attempt to add an existent customer to the building followers");
  }
  void add_visitor(const std::shared_ptr<Customer>& customer, const std::shared_ptr<Building>& building) {
    add(visitors, customer, building, "Attempt to add an existent customer to the building visitors");
  }

  void erase_visitor(const std::shared_ptr<Customer>& customer) {
    if (customer) visitors.erase_everywhere(customer);
  }

  // The served and planned orders are asked for when the action is queued, not when it is handled.
  void queue_served(const std::shared_ptr<Customer>& customer) {
    OrdersController& orders = game->orders_controller();
    game->add_action(
        make_game_action_customer_served(customer, orders.served_orders(customer), orders.planned_orders(customer)));
  }

  // Both conditions count: a lounge without an occupant is still unavailable until it is ready,
  // and a ready one is unavailable while someone holds it.
  bool is_free(const std::shared_ptr<Building>& lounge, const std::shared_ptr<Customer>& occupant) const {
    return !occupant && lounge->is_ready();
  }

  std::shared_ptr<Building> first_free_lounge() const {
    for (const auto& [lounge, occupant] : lounges)
      if (is_free(lounge, occupant)) return lounge;
    return {};
  }

  // A ready cloakroom that nobody visits or walks to, in the game's order.
  std::shared_ptr<Building> free_cloakroom() const {
    // Followers are checked as well as visitors, so a cloakroom is taken as soon as someone is
    // counted as walking to it, before they arrive.
    for (const auto& building : game->buildings().of_kind(building_cloakroom))
      if (building->is_ready() && visitors.count(building) == 0 && followers.count(building) == 0)
        return building;
    return {};
  }

  void on_game_started() {
    for (const std::shared_ptr<Building>& building : game->buildings()) {
      visitors.clear(building);
      followers.clear(building);
    }
    // Besides emptying the lounges, this is what adds them to the list; the searches for a free
    // lounge see no others.
    for (const auto& lounge : game->buildings().of_kind(building_lounge)) lounges[lounge].reset();
  }

  void on_customer_wants_to_leave(const std::shared_ptr<Customer>& customer) {
    erase_visitor(customer);
    followers.erase_everywhere(customer);
    // The lounge stays occupied for the rest of the batch: later readers of
    // the same actions still find it.
    for (const auto& [lounge, occupant] : lounges)
      if (occupant == customer) lounges_to_free.push_back(lounge);
  }

  void on_customer_took_item(const GameActionCustomerTookItem& took) {
    // For other items nothing is queued here; finish_special_action is another way to the served
    // action.
    if (serves_when_taken(item_kind_type_of(took.item->name()))) queue_served(took.customer);
  }

  void process_action(const GameAction& action) {
    switch (action.kind()) {
      case game_started:
        on_game_started();
        break;
      case customer_appeared:
        waiting_line.push_back(action.data<GameActionCustomerAppeared>().customer);
        break;
      case customer_disappeared:
        // Does nothing for a customer whom welcome_customer has already taken out of the line.
        waiting_line.remove(action.data<GameActionCustomerDisappeared>().customer);
        break;
      case customer_wants_to_leave:
        on_customer_wants_to_leave(action.data<GameActionCustomerWantsToLeave>().customer);
        break;
      case customer_wants_to_building: {
        const auto& wants = action.data<GameActionCustomerWantsToBuilding>();
        // Followers are added here alone, so a walk queued by welcome_customer is counted once its
        // action is processed.
        add_follower(wants.customer, wants.building);
        break;
      }
      case customer_took_item:
        on_customer_took_item(action.data<GameActionCustomerTookItem>());
        break;
      default:
        break;
    }
  }

  Game* game;
  // In order of appearance.
  std::list<std::shared_ptr<Customer>> waiting_line;
  // A visit moves the customer from the followers to the visitors; see visit_building.
  BuildingCustomers visitors;
  BuildingCustomers followers;
  LoungeOccupants lounges;
  // Cleared at the next update.
  std::vector<std::shared_ptr<Building>> lounges_to_free;
  // Customers between begin_special_action and finish_special_action. Beginning twice has no
  // further effect, and one finish ends it.
  CustomerSet special_action_customers;
};

CustomerRouter::CustomerRouter(Game* game) : impl_(std::make_unique<Impl>(game)) {}
CustomerRouter::~CustomerRouter() = default;

// The table is built on the first call and then shared by all routers.
const CustomerBuildingCompatibility& CustomerRouter::customer_building_compatibility() {
  static const CustomerBuildingCompatibility table = make_compatibility();
  return table;
}

// A pair outside the table counts as not allowed. For example, the boy is refused at
// building_rolling, while the macho is let in.
bool CustomerRouter::can_use_building(CustomerKind customer_kind, BuildingKind building_kind) {
  const CustomerBuildingCompatibility& table = customer_building_compatibility();
  const auto found = table.find({customer_kind, building_kind});
  return found != table.end() && found->second;
}

// The order of the checks matters: the customer is used only after the null check. A customer who
// is out of the game may use nothing.
bool CustomerRouter::can_customer_use_building(const std::shared_ptr<Customer>& customer, BuildingKind building_kind) {
  return customer && customer->in_game() && can_use_building(customer->kind(), building_kind);
}

// Starts a waiting customer's stay. The start action is queued and the customer leaves the waiting
// line whether or not places are free; the walk needs both a lounge and a cloakroom.
void CustomerRouter::welcome_customer(const std::shared_ptr<Customer>& customer) {
  const std::shared_ptr<Building> lounge = impl_->first_free_lounge();
  // Recorded at once, so the next search for a free lounge passes over this one.
  if (lounge) impl_->lounges[lounge] = customer;
  impl_->game->add_action(make_game_action_customer_start_operate(customer));
  impl_->waiting_line.remove(customer);
  const std::shared_ptr<Building> cloakroom = impl_->free_cloakroom();
  // Without a cloakroom, a lounge that was found is already held but keeps its ready state.
  if (!lounge || !cloakroom) return;
  lounge->clear_ready();
  impl_->game->add_action(make_game_action_customer_wants_to_building(customer, cloakroom));
}

void CustomerRouter::visit_building(const std::shared_ptr<Customer>& customer,
                                    const std::shared_ptr<Building>& building) {
  // This raises an error if the customer already visits the building. Coming first, it then leaves
  // the followers unchanged and queues no action.
  impl_->add_visitor(customer, building);
  impl_->followers.erase_everywhere(customer);
  impl_->game->add_action(make_game_action_customer_visit_building(customer, building));
}

void CustomerRouter::leave_building(const std::shared_ptr<Customer>& customer) {
  const std::shared_ptr<Building> building = visited_building(customer);
  // With no visit to end, no action is queued, so a second call in a row does nothing.
  if (!building) return;
  // The building was looked up beforehand, because after the erasure below it could no longer be
  // found.
  impl_->game->add_action(make_game_action_customer_left_building(customer, building));
  impl_->erase_visitor(customer);
}

void CustomerRouter::begin_special_action(const std::shared_ptr<Customer>& customer) {
  impl_->special_action_customers.insert(customer);
}

bool CustomerRouter::in_special_action(const std::shared_ptr<Customer>& customer) const {
  return impl_->special_action_customers.count(customer) != 0;
}

// The served action is queued even for a customer who was not in a special action; erasing such a
// customer changes nothing.
void CustomerRouter::finish_special_action(const std::shared_ptr<Customer>& customer) {
  impl_->queue_served(customer);
  impl_->special_action_customers.erase(customer);
}

// The first building, in the visitors' order, whose visitors hold the customer.
std::shared_ptr<Building> CustomerRouter::visited_building(const std::shared_ptr<Customer>& customer) const {
  return customer ? impl_->visitors.first_of(*customer) : nullptr;
}

// Follows the walk, not the visit: null before the walk action is processed and again after
// visit_building. A null customer gives null too.
std::shared_ptr<Building> CustomerRouter::followed_building(const std::shared_ptr<Customer>& customer) const {
  return customer ? impl_->followers.first_of(*customer) : nullptr;
}

// Searches all entries, as they are sorted by lounge and not by occupant. A customer who wants to
// leave is still found until the next update.
std::shared_ptr<Building> CustomerRouter::lounge_of(const std::shared_ptr<Customer>& customer) const {
  if (!customer) return {};
  for (const auto& [lounge, occupant] : impl_->lounges)
    if (occupant == customer) return lounge;
  return {};
}

// Null both for a lounge that nobody holds and for a building that is not a known lounge.
std::shared_ptr<Customer> CustomerRouter::occupant_of(const std::shared_ptr<Building>& lounge) const {
  const std::shared_ptr<Customer>* occupant = impl_->lounges.find(lounge);
  return occupant ? *occupant : nullptr;
}

bool CustomerRouter::has_free_lounge() const { return impl_->first_free_lounge() != nullptr; }

// Appends to the vector without clearing it, in the lounges' order.
void CustomerRouter::free_lounges(std::vector<std::shared_ptr<Building>>& out) const {
  for (const auto& [lounge, occupant] : impl_->lounges)
    if (impl_->is_free(lounge, occupant)) out.push_back(lounge);
}

// The complement of free_lounges: each known lounge, at any one moment, belongs to exactly one of
// the two lists.
void CustomerRouter::unavailable_lounges(std::vector<std::shared_ptr<Building>>& out) const {
  for (const auto& [lounge, occupant] : impl_->lounges)
    if (!impl_->is_free(lounge, occupant)) out.push_back(lounge);
}

int CustomerRouter::visitors_count(const std::shared_ptr<Building>& building) const {
  return impl_->visitors.count(building);
}

int CustomerRouter::followers_count(const std::shared_ptr<Building>& building) const {
  return impl_->followers.count(building);
}

int CustomerRouter::visitors_of_kind_count(BuildingKind kind) const { return impl_->visitors.count_of_kind(kind); }

int CustomerRouter::followers_of_kind_count(BuildingKind kind) const { return impl_->followers.count_of_kind(kind); }

// Ordered by building kind, then by building, then by customer within it. The sets are sorted by
// building and not by kind, hence one pass over them for each kind. Customers whose requests are
// all served, or who have none, are left out.
void CustomerRouter::visitors_with_orders(std::vector<std::shared_ptr<Customer>>& out) const {
  for (BuildingKind kind = building_cloakroom; kind <= building_tower; corva::increment_enum(kind))
    for (const auto& [building, customers] : impl_->visitors.sets())
      if (building->kind() == kind)
        for (const std::shared_ptr<Customer>& customer : customers)
          if (customer->order().unserved_count() > 0) out.push_back(customer);
}

int CustomerRouter::waiting_line(std::shared_ptr<Customer>* out, int n) const {
  // Limits the count to what is there and to no less than zero: n = 5 with 3 waiting copies 3, and
  // n = -2 copies none. The array needs room for the copied customers only.
  const int count = std::min(std::max(n, 0), static_cast<int>(impl_->waiting_line.size()));
  std::copy_n(impl_->waiting_line.begin(), count, out);
  return count;
}

void CustomerRouter::update(float) {
  // Empties the occupant but does not touch the ready state, so the lounge counts as free only if
  // it is ready too.
  for (const auto& lounge : impl_->lounges_to_free) impl_->lounges[lounge].reset();
  // Without this, the next update would empty the same lounges again, even if new customers hold
  // them by then.
  impl_->lounges_to_free.clear();
}

// The order of the actions matters: a walk followed by a wish to leave ends with no follower,
// while the reverse would leave one counted. Nothing happens when n is zero or negative.
void CustomerRouter::process_actions(const GameAction* actions, int n) {
  for (int i = 0; i < n; ++i) impl_->process_action(actions[i]);
}

}  // namespace corva::tidewell::logic
