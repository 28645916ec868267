#include "logic/FreezeMoodBonus.hpp"

#include <cstdint>
#include <set>
#include <vector>

#include "corva/LogChannel.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerWavesManager.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.FreezeMoodBonus", corva::log_channel_info, 0);

struct FreezeMoodBonus::Impl {
  // The customers this bonus froze, by identity: a customer that appears in
  // the step in which the bonus becomes active is present at on_attach and
  // still reported by its customer_appeared a frame later, and must not be
  // frozen twice, or it would stay frozen after the bonus.
  std::set<std::uint64_t> frozen;

  static std::vector<std::shared_ptr<Customer>> present_customers(Game& game) {
    const CustomerWavesManager& waves = game.customer_waves_manager();
    std::vector<std::shared_ptr<Customer>> customers(static_cast<std::size_t>(waves.present_count()));
    customers.resize(static_cast<std::size_t>(waves.copy_present_customers(customers.data(), waves.present_count())));
    return customers;
  }

  void freeze(Customer& customer) {
    if (frozen.insert(customer.serial()).second) customer.freeze_mood();
  }
};

FreezeMoodBonus::FreezeMoodBonus(const std::shared_ptr<CustomerBonusProperty>& property)
    : CustomerBonusBase(bonus::bonus_freeze_mood, *property), impl(std::make_unique<Impl>()) {}

FreezeMoodBonus::~FreezeMoodBonus() = default;

void FreezeMoodBonus::on_attach() {
  for (const auto& customer : Impl::present_customers(*game())) impl->freeze(*customer);
}

void FreezeMoodBonus::on_detach() {
  for (const auto& customer : Impl::present_customers(*game()))
    if (impl->frozen.erase(customer->serial()) > 0) customer->unfreeze_mood();
  impl->frozen.clear();
}

void FreezeMoodBonus::apply(BonusManager*) {}

void FreezeMoodBonus::on_customer_appeared(const GameAction& action) {
  impl->freeze(*action.data<GameActionCustomerAppeared>().customer);
}

}  // namespace corva::tidewell::logic
