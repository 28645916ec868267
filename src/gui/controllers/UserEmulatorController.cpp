#include "gui/controllers/UserEmulatorController.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/PersonPace.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CleanerKind.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/ServedCustomersKindMission.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

namespace {

bool is_trash(const logic::Item& item) { return item.name() == logic::name_of(logic::item_trash); }

bool is_permanent(const logic::Item& item) {
  const auto normal = logic::property<logic::ItemNormalProperty>(item);
  return normal && normal->retained();
}

bool holds_trash(const logic::ItemSystem& items) {
  return std::any_of(items.begin(), items.end(), [](const auto& item) { return is_trash(*item); });
}

bool has_room(const logic::ItemSystem& items) {
  return items.capacity() < 0 || static_cast<int>(items.size()) < items.capacity();
}

// Room in the hands, or an item the desktop drops to make room (neither
// permanent nor trash).
bool can_take_an_item(const logic::ItemSystem& items) {
  return has_room(items) || std::any_of(items.begin(), items.end(), [](const auto& item) {
           return !is_permanent(*item) && !is_trash(*item);
         });
}

// The first request of the order still to serve; null when all are served.
const logic::CustomerRequest* first_unserved(const logic::CustomerOrder& order) {
  for (const logic::CustomerRequest& request : order)
    if (!request.is_served()) return &request;
  return nullptr;
}

bool holds_one_that_does(const logic::ItemSystem& items, const logic::CustomerRequest& request) {
  return std::any_of(items.begin(), items.end(),
                     [&request](const auto& item) { return request.requirement().accepts(*item); });
}

bool walks(const logic::Subject& subject) {
  const auto walk = subject_trajectory_controller(subject);
  return walk && !walk->targets_empty();
}

// Neither walking, nor queued somewhere, nor held by an action of his own.
bool stands_idle(const logic::Subject& subject) {
  const auto common = subject_common_property(subject);
  const auto walk = common ? common->trajectory_controller() : nullptr;
  if (!walk || !walk->targets_empty() || common->is_frozen()) return false;
  const auto* seller = dynamic_cast<const logic::Seller*>(&subject);
  return !seller || !seller->is_held();
}

// The customer kinds the mission still asks to serve, found through every
// part of a composite mission.
void add_wanted_kinds(const logic::MissionBase& mission, std::vector<logic::CustomerKind>& wanted) {
  if (const auto* composite = dynamic_cast<const logic::CompositeMission*>(&mission))
    for (int i = 0; i < composite->mission_count(); ++i) add_wanted_kinds(*composite->mission(i), wanted);
  if (const auto* one_kind = dynamic_cast<const logic::ServedCustomerKindMission*>(&mission))
    if (one_kind->served() < one_kind->target()) wanted.push_back(one_kind->customer_kind());
  if (const auto* kinds = dynamic_cast<const logic::ServedCustomersKindMission*>(&mission))
    for (int i = 0; i < kinds->task_slot_count(); ++i)
      if (kinds->task(i).count < kinds->task(i).target)
        wanted.push_back(static_cast<logic::CustomerKind>(kinds->task(i).kind));
}

// What the paced player may do; the order is its preference.
enum PacedMove { move_shark_hit, move_seat, move_serve, move_fetch, move_trash, move_recycle };

}  // namespace

struct UserEmulatorController::Impl {
  Impl(logic::Game& game, Pace pace) : game(game), pace(pace), person(pace) {}

  // A seated customer walks to a cloakroom first, and the cloakroom takes
  // nobody else until he has changed: the customer nearest to one walks
  // the least and holds it the shortest. The first in the line wins a tie.
  // Lounges are few, so a customer of a kind the mission still counts goes
  // before the others, as a player reading the task would seat him.
  void pick_waiting_customer() {
    std::vector<std::shared_ptr<logic::Customer>> line = waiting_line();
    if (line.empty() || !select_customer) return;
    select_customer(in_seating_order(std::move(line)).front());
  }

  // The wanted kinds first, then by the distance to the cloakroom, the line's
  // order kept between equals.
  std::vector<std::shared_ptr<logic::Customer>> in_seating_order(
      std::vector<std::shared_ptr<logic::Customer>> line) const {
    std::vector<logic::CustomerKind> wanted;
    if (const std::shared_ptr<logic::MissionBase>& mission = game.mission()) add_wanted_kinds(*mission, wanted);
    const auto is_wanted = [&wanted](const logic::Customer& customer) {
      return std::ranges::find(wanted, customer.kind()) != wanted.end();
    };
    std::ranges::stable_sort(line, [&](const auto& a, const auto& b) {
      if (is_wanted(*a) != is_wanted(*b)) return is_wanted(*a);
      return squared_distance_to_cloakroom(*a) < squared_distance_to_cloakroom(*b);
    });
    return line;
  }

  // 0 on a beach without cloakrooms, where nobody can be seated anyway.
  float squared_distance_to_cloakroom(const logic::Customer& customer) const {
    float nearest = 0;
    bool found = false;
    for (const std::shared_ptr<logic::Building>& cloakroom : game.buildings().of_kind(logic::building_cloakroom)) {
      const float dx = cloakroom->position().x - customer.position().x;
      const float dy = cloakroom->position().y - customer.position().y;
      const float squared = dx * dx + dy * dy;
      if (!found || squared < nearest) nearest = squared;
      found = true;
    }
    return nearest;
  }

  // The router copies a line of at most the room given, so the room grows
  // until the whole line fits. A customer who has walked off the beach stays
  // in the line until its departure is dispatched, a frame later: seated
  // then, it held a lounge and a cloakroom place for nobody.
  std::vector<std::shared_ptr<logic::Customer>> waiting_line() const {
    std::vector<std::shared_ptr<logic::Customer>> line(8);
    for (;;) {
      const int room = static_cast<int>(line.size());
      const int copied = game.customer_router().waiting_line(line.data(), room);
      if (copied < room) {
        line.resize(static_cast<std::size_t>(copied));
        std::erase_if(line, [](const std::shared_ptr<logic::Customer>& customer) { return customer->has_left(); });
        return line;
      }
      line.resize(line.size() * 2);
    }
  }

  void clean_beach() {
    if (!select_trash) return;
    for (const std::shared_ptr<logic::Item>& trash : trash_to_select()) select(trash);
  }

  // Trash not selected yet, and trash left lying while the cleaner stands
  // idle; none on a level without a cleaner.
  std::vector<std::shared_ptr<logic::Item>> trash_to_select() {
    std::vector<std::shared_ptr<logic::Item>> out;
    const std::shared_ptr<logic::ItemSystem> items = beach_items.lock();
    const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
    if (!items || !cleaner) return out;
    std::erase_if(selected_trash, [](const std::weak_ptr<logic::Item>& trash) { return trash.expired(); });
    const bool cleaner_idle = stands_idle(*cleaner);
    for (const std::shared_ptr<logic::Item>& item : *items)
      if (is_trash(*item) && (cleaner_idle || !was_selected(item))) out.push_back(item);
    return out;
  }

  bool was_selected(const std::shared_ptr<logic::Item>& item) const {
    return std::any_of(selected_trash.begin(), selected_trash.end(),
                       [&](const std::weak_ptr<logic::Item>& trash) { return trash.lock() == item; });
  }

  void select(const std::shared_ptr<logic::Item>& trash) {
    if (!was_selected(trash)) selected_trash.push_back(trash);
    select_trash(trash);
  }

  void empty_sellers_hands() {
    const std::shared_ptr<logic::Seller>& seller = game.seller();
    if (!seller || !recycle_bin || !stands_idle(*seller)) return;
    if (holds_trash(seller->items())) recycle_bin();
  }

  // Each click is one hit; the shark dives once its hits are full.
  void drive_off(const std::shared_ptr<logic::Shark>& shark) {
    if (!select_shark || !shark || shark->has_dived()) return;
    for (int hit = shark->hits(); hit < shark->max_hits(); ++hit) select_shark(shark);
  }

  // ---- At a person's or a beginner's pace ----

  struct Move {
    PersonPace::Chance chance;
    bool sends_seller;
    std::function<void()> make;
  };

  // What could be done now is looked at every frame, so that each chance
  // opens when it comes; the first one seen to for long enough is taken
  // once the pace allows an action.
  void play_at_person_pace(float dt) {
    const std::shared_ptr<logic::Seller>& seller = game.seller();
    if (!seller) return;
    person.advance(dt);
    std::vector<Move> moves;
    add_shark_hits(moves);
    add_seatings(moves);
    add_orders(*seller, moves);
    add_trash(*seller, moves);
    add_recycling(*seller, moves);
    std::vector<PersonPace::Chance> open;
    for (const Move& move : moves) open.push_back(move.chance);
    person.look(open);
    if (!person.may_act(walks(*seller))) return;
    for (const Move& move : moves) {
      if (!person.has_reacted_to(move.chance)) continue;
      person.acted(move.sends_seller);
      move.make();
      return;
    }
  }

  void note_frightening(const std::shared_ptr<logic::Shark>& shark) {
    if (shark && std::ranges::none_of(frightening, [&](const auto& noted) { return noted.lock() == shark; }))
      frightening.push_back(shark);
  }

  void add_shark_hits(std::vector<Move>& moves) {
    std::erase_if(frightening, [](const std::weak_ptr<logic::Shark>& shark) {
      const auto alive = shark.lock();
      return !alive || alive->has_dived() || alive->hits() >= alive->max_hits();
    });
    if (!select_shark) return;
    for (const std::weak_ptr<logic::Shark>& shark : frightening)
      moves.push_back({{move_shark_hit, shark.lock()->serial()}, false, [this, shark] { select_shark(shark); }});
  }

  void add_seatings(std::vector<Move>& moves) {
    if (!select_customer || !can_seat) return;
    for (const std::shared_ptr<logic::Customer>& customer : in_seating_order(waiting_line()))
      if (can_seat(customer))
        moves.push_back({{move_seat, customer->serial()}, false, [this, customer] { select_customer(customer); }});
  }

  // An order the seller holds an item for is handed over; for another, the
  // item is fetched from the first building that offers it.
  void add_orders(const logic::Seller& seller, std::vector<Move>& moves) {
    std::vector<std::shared_ptr<logic::Customer>> ordering;
    game.customer_router().visitors_with_orders(ordering);
    for (const std::shared_ptr<logic::Customer>& customer : ordering) {
      const logic::CustomerRequest* request = first_unserved(customer->order());
      if (!request) continue;
      if (holds_one_that_does(seller.items(), *request)) {
        if (select_order)
          moves.push_back({{move_serve, customer->serial()}, true, [this, customer] { select_order(customer); }});
        continue;
      }
      if (!select_building_item || !can_take_an_item(seller.items())) continue;
      auto [building, item] = offer_for(*request);
      if (building)
        moves.push_back({{move_fetch, customer->serial()}, true,
                         [this, building = std::move(building), item = std::move(item)] {
                           select_building_item(building, item);
                         }});
    }
  }

  std::pair<std::shared_ptr<logic::Building>, std::shared_ptr<logic::Item>> offer_for(
      const logic::CustomerRequest& request) const {
    for (const std::shared_ptr<logic::Building>& building : game.buildings())
      for (const std::shared_ptr<logic::Item>& item : building->items())
        if (request.requirement().accepts(*item)) return {building, item};
    return {};
  }

  // The seller cleaning picks trash up only with room in his hands.
  void add_trash(const logic::Seller& seller, std::vector<Move>& moves) {
    const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
    if (!select_trash || !cleaner) return;
    const bool seller_cleans = cleaner->kind() == logic::cleaner_seller;
    if (seller_cleans && !has_room(seller.items())) return;
    for (const std::shared_ptr<logic::Item>& trash : trash_to_select())
      moves.push_back({{move_trash, trash->serial()}, seller_cleans, [this, trash] { select(trash); }});
  }

  void add_recycling(const logic::Seller& seller, std::vector<Move>& moves) {
    if (recycle_bin && holds_trash(seller.items()))
      moves.push_back({{move_recycle, seller.serial()}, true, [this] { recycle_bin(); }});
  }

  logic::Game& game;
  const Pace pace;
  CustomerCallback select_customer;
  CustomerCallback select_order;
  std::weak_ptr<logic::ItemSystem> beach_items;
  TrashCallback select_trash;
  Callback recycle_bin;
  SharkCallback select_shark;
  BuildingItemCallback select_building_item;
  SeatingTest can_seat;
  std::vector<std::weak_ptr<logic::Item>> selected_trash;
  float pick_timer = first_pick_delay;
  PersonPace person;
  // Sharks that picked a customer to frighten, in the order they did.
  std::vector<std::weak_ptr<logic::Shark>> frightening;
};

UserEmulatorController::UserEmulatorController(logic::Game& game, Pace pace)
    : impl_(std::make_unique<Impl>(game, pace)) {}

UserEmulatorController::~UserEmulatorController() = default;

void UserEmulatorController::set_select_customer_callback(CustomerCallback callback) {
  impl_->select_customer = std::move(callback);
}

void UserEmulatorController::set_select_order_callback(CustomerCallback callback) {
  impl_->select_order = std::move(callback);
}

void UserEmulatorController::set_beach_items(std::weak_ptr<logic::ItemSystem> items) {
  impl_->beach_items = std::move(items);
}

void UserEmulatorController::set_select_trash_callback(TrashCallback callback) {
  impl_->select_trash = std::move(callback);
}

void UserEmulatorController::set_recycle_bin_callback(Callback callback) { impl_->recycle_bin = std::move(callback); }

void UserEmulatorController::set_select_shark_callback(SharkCallback callback) {
  impl_->select_shark = std::move(callback);
}

void UserEmulatorController::set_select_building_item_callback(BuildingItemCallback callback) {
  impl_->select_building_item = std::move(callback);
}

void UserEmulatorController::set_seating_test(SeatingTest test) { impl_->can_seat = std::move(test); }

void UserEmulatorController::update(float dt) {
  if (impl_->pace != Pace::unpaced) return impl_->play_at_person_pace(dt);
  if (impl_->pick_timer <= 0) return;
  impl_->pick_timer -= dt;
  if (impl_->pick_timer > 0) return;
  impl_->pick_timer = pick_interval;
  impl_->pick_waiting_customer();
  impl_->clean_beach();
  impl_->empty_sellers_hands();
}

// At a pace the seller keeps his speed, orders wait for their turn and a
// shark is hit once per action.
void UserEmulatorController::on_game_action(const logic::GameAction& action) {
  const bool paced = impl_->pace != Pace::unpaced;
  switch (action.kind()) {
    case logic::game_started:
      if (paced) break;
      if (const std::shared_ptr<logic::Seller>& seller = impl_->game.seller())
        if (const auto common = subject_common_property(*seller)) common->set_speed(seller_speed);
      break;
    case logic::customer_generate_order:
      if (!paced && action.payload() && impl_->select_order)
        impl_->select_order(action.data<logic::GameActionCustomerGenerateOrder>().customer);
      break;
    case logic::shark_select_customer:
      if (action.payload())
        if (const auto& bonus = action.data<logic::GameActionSharkSelectCustomer>().shark_bonus) {
          if (paced)
            impl_->note_frightening(bonus->shark());
          else
            impl_->drive_off(bonus->shark());
        }
      break;
    default:
      break;
  }
}

bool UserEmulatorController::is_finished() { return false; }

}  // namespace corva::tidewell::gui
