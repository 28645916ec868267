/*
 * Turns the bonus a customer carries into an active one, in two steps. The handler for a walk to a
 * cloakroom ends the bonus made before and remembers the customer; the next update makes the bonus
 * for the carried kind, activates it and adds it to this controller. The remembered customer is
 * the only link between the steps, so of two who set off before the same update, the later one
 * counts.
 */
#include "logic/CustomerBonusesController.hpp"

#include "corva/LogChannel.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerBonusProperty.hpp"
#include "logic/DisableTrashBonus.hpp"
#include "logic/FreezeMoodBonus.hpp"
#include "logic/GameAction.hpp"
#include "logic/IncMoneyBonus.hpp"
#include "logic/RiseMoodBonus.hpp"
#include "logic/SellerSpeedBonus.hpp"
#include "logic/SharkDontScareBonus.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerBonusesController", corva::log_channel_info, 0);

namespace {

// The bonus class of a carried kind; empty for a kind that no customer
// bonus has.
std::shared_ptr<BonusBase> make_customer_bonus(const std::shared_ptr<CustomerBonusProperty>& property) {
  switch (property->kind()) {
    case bonus::bonus_inc_money: return std::make_shared<IncMoneyBonus>(property);
    case bonus::bonus_seller_speed: return std::make_shared<SellerSpeedBonus>(property);
    case bonus::bonus_shark_dont_scare: return std::make_shared<SharkDontScareBonus>(property);
    case bonus::bonus_rise_mood: return std::make_shared<RiseMoodBonus>(property);
    case bonus::bonus_freeze_mood: return std::make_shared<FreezeMoodBonus>(property);
    case bonus::bonus_disable_trash: return std::make_shared<DisableTrashBonus>(property);
    default: return {};
  }
}

}  // namespace

struct CustomerBonusesController::Impl {
  // Weak, so this controller's own note does not keep an ended bonus alive; lock() then gives null
  // and there is nothing to finish.
  std::weak_ptr<BonusBase> current;
  std::shared_ptr<Customer> customer;
};

CustomerBonusesController::CustomerBonusesController(BonusManager* manager)
    : BonusController(manager), impl(std::make_unique<Impl>()) {}

CustomerBonusesController::~CustomerBonusesController() = default;

void CustomerBonusesController::update(float) {
  if (!impl->customer) return;
  // Moving empties the slot for the next customer.
  const auto customer = std::move(impl->customer);
  const auto carried = property<CustomerBonusProperty>(customer);
  const auto bonus = carried ? make_customer_bonus(carried) : nullptr;
  // Reached without a bonus when the customer no longer has the property or its kind has no class;
  // the customer is forgotten all the same.
  if (!bonus) return;
  bonus->activate(manager());
  add_bonus(bonus);
  impl->current = bonus;
}

void CustomerBonusesController::on_customer_wants_to_building(const GameAction& action) {
  const auto& data = action.data<GameActionCustomerWantsToBuilding>();
  if (!property<CustomerBonusProperty>(data.customer)) return;
  if (!data.building || data.building->kind() != building_cloakroom) return;
  // The old bonus ends here, before the update that makes its successor.
  if (const auto current = impl->current.lock()) current->finish();
  impl->customer = data.customer;
}

}  // namespace corva::tidewell::logic
