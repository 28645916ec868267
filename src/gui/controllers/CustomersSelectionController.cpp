/*
 * Combines two facts into one flag for the callback: a lounge is free, and the cloakrooms are not
 * all taken. The lounge is asked for at each report, while the cloakroom half is a stored value,
 * recounted when a customer leaves a cloakroom or wants to go to one. Game actions therefore only
 * change the stored value, and the callback learns of it at the next report from update.
 */
#include "gui/controllers/CustomersSelectionController.hpp"

#include <utility>

#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr float report_interval = 0.2f;

bool is_cloakroom(const std::shared_ptr<logic::Building>& building) {
  return building && building->kind() == logic::building_cloakroom;
}

}  // namespace

struct CustomersSelectionController::Impl {
  explicit Impl(logic::Game& game) : game(game) {}

  // At least as many customers at or heading for the cloakrooms as there
  // are cloakrooms: a queue longer than the cloakrooms counts as full too.
  void count_cloakrooms() {
    const logic::CustomerRouter& router = game.customer_router();
    // With 2 cloakrooms, one customer at a cloakroom and one on the way give 2 >= 2, so they count
    // as taken; a single customer gives 1 >= 2, and one is still open.
    const int customers = router.visitors_of_kind_count(logic::building_cloakroom) +
                          router.followers_of_kind_count(logic::building_cloakroom);
    all_cloakrooms_taken = customers >= game.buildings().count_of_kind(logic::building_cloakroom);
  }

  logic::Game& game;
  float elapsed = 0;
  bool all_cloakrooms_taken = false;
  SelectableCallback selectable;
};

CustomersSelectionController::CustomersSelectionController(logic::Game& game) : impl_(std::make_unique<Impl>(game)) {}

CustomersSelectionController::~CustomersSelectionController() = default;

void CustomersSelectionController::set_selectable_callback(SelectableCallback callback) {
  impl_->selectable = std::move(callback);
}

void CustomersSelectionController::update(float dt) {
  impl_->elapsed += dt;
  if (impl_->elapsed < report_interval) return;
  const bool value = impl_->game.customer_router().has_free_lounge() && !impl_->all_cloakrooms_taken;
  if (impl_->selectable) impl_->selectable(value);
  // Time beyond the interval is dropped: two steps of 0.15 give one report at 0.30 and start again
  // from 0, and a very long step also gives one report, not several.
  impl_->elapsed = 0;
}

void CustomersSelectionController::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::customer_left_building:
      if (is_cloakroom(action.data<logic::GameActionCustomerLeftBuilding>().building)) impl_->count_cloakrooms();
      break;
    case logic::customer_wants_to_building:
      if (is_cloakroom(action.data<logic::GameActionCustomerWantsToBuilding>().building)) impl_->count_cloakrooms();
      break;
    default:
      break;
  }
}

bool CustomersSelectionController::is_finished() { return false; }

}  // namespace corva::tidewell::gui
