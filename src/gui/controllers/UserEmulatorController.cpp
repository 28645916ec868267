#include "gui/controllers/UserEmulatorController.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/ServedCustomersKindMission.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

namespace {

bool is_trash(const logic::Item& item) { return item.name() == logic::name_of(logic::item_trash); }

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

}  // namespace

struct UserEmulatorController::Impl {
  explicit Impl(logic::Game& game) : game(game) {}

  // A seated customer walks to a cloakroom first, and the cloakroom takes
  // nobody else until he has changed: the customer nearest to one walks
  // the least and holds it the shortest. The first in the line wins a tie.
  // Lounges are few, so a customer of a kind the mission still counts goes
  // before the others, as a player reading the task would seat him.
  void pick_waiting_customer() {
    std::vector<std::shared_ptr<logic::Customer>> line = waiting_line();
    if (line.empty() || !select_customer) return;
    keep_wanted_kinds(line);
    const auto nearest = std::min_element(line.begin(), line.end(), [this](const auto& a, const auto& b) {
      return squared_distance_to_cloakroom(*a) < squared_distance_to_cloakroom(*b);
    });
    select_customer(*nearest);
  }

  // Leaves the line whole when nobody in it is of a wanted kind.
  void keep_wanted_kinds(std::vector<std::shared_ptr<logic::Customer>>& line) const {
    std::vector<logic::CustomerKind> wanted;
    if (const std::shared_ptr<logic::MissionBase>& mission = game.mission()) add_wanted_kinds(*mission, wanted);
    const auto unwanted = [&wanted](const std::shared_ptr<logic::Customer>& customer) {
      return std::ranges::find(wanted, customer->kind()) == wanted.end();
    };
    if (std::ranges::all_of(line, unwanted)) return;
    std::erase_if(line, unwanted);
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
    const std::shared_ptr<logic::ItemSystem> items = beach_items.lock();
    const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
    if (!items || !cleaner || !select_trash) return;
    std::erase_if(selected_trash, [](const std::weak_ptr<logic::Item>& trash) { return trash.expired(); });
    const bool cleaner_idle = stands_idle(*cleaner);
    for (const std::shared_ptr<logic::Item>& item : *items) {
      if (!is_trash(*item)) continue;
      const bool selected = std::any_of(selected_trash.begin(), selected_trash.end(),
                                        [&](const std::weak_ptr<logic::Item>& trash) { return trash.lock() == item; });
      if (selected && !cleaner_idle) continue;
      if (!selected) selected_trash.push_back(item);
      select_trash(item);
    }
  }

  void empty_sellers_hands() {
    const std::shared_ptr<logic::Seller>& seller = game.seller();
    if (!seller || !recycle_bin || !stands_idle(*seller)) return;
    const logic::ItemSystem& carried = seller->items();
    if (std::any_of(carried.begin(), carried.end(), [](const auto& item) { return is_trash(*item); })) recycle_bin();
  }

  // Each click is one hit; the shark dives once its hits are full.
  void drive_off(const std::shared_ptr<logic::Shark>& shark) {
    if (!select_shark || !shark || shark->has_dived()) return;
    for (int hit = shark->hits(); hit < shark->max_hits(); ++hit) select_shark(shark);
  }

  logic::Game& game;
  CustomerCallback select_customer;
  CustomerCallback select_order;
  std::weak_ptr<logic::ItemSystem> beach_items;
  TrashCallback select_trash;
  Callback recycle_bin;
  SharkCallback select_shark;
  std::vector<std::weak_ptr<logic::Item>> selected_trash;
  float pick_timer = first_pick_delay;
};

UserEmulatorController::UserEmulatorController(logic::Game& game) : impl_(std::make_unique<Impl>(game)) {}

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

void UserEmulatorController::update(float dt) {
  if (impl_->pick_timer <= 0) return;
  impl_->pick_timer -= dt;
  if (impl_->pick_timer > 0) return;
  impl_->pick_timer = pick_interval;
  impl_->pick_waiting_customer();
  impl_->clean_beach();
  impl_->empty_sellers_hands();
}

void UserEmulatorController::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::game_started:
      if (const std::shared_ptr<logic::Seller>& seller = impl_->game.seller())
        if (const auto common = subject_common_property(*seller)) common->set_speed(seller_speed);
      break;
    case logic::customer_generate_order:
      if (action.payload() && impl_->select_order)
        impl_->select_order(action.data<logic::GameActionCustomerGenerateOrder>().customer);
      break;
    case logic::shark_select_customer:
      if (action.payload())
        if (const auto& bonus = action.data<logic::GameActionSharkSelectCustomer>().shark_bonus)
          impl_->drive_off(bonus->shark());
      break;
    default:
      break;
  }
}

bool UserEmulatorController::is_finished() { return false; }

}  // namespace corva::tidewell::gui
