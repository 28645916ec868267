/*
 * Does its whole job once, on attaching: the customers that the router lists as visitors with
 * orders get their patience back. A customer who joins that list later gets nothing from this
 * bonus, because apply is empty.
 */
#include "logic/RiseMoodBonus.hpp"

#include <vector>

#include "corva/LogChannel.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.RiseMoodBonus", corva::log_channel_info, 0);

RiseMoodBonus::RiseMoodBonus(const std::shared_ptr<CustomerBonusProperty>& property)
    : CustomerBonusBase(bonus::bonus_rise_mood, *property) {}

RiseMoodBonus::~RiseMoodBonus() = default;

void RiseMoodBonus::on_attach() {
  std::vector<std::shared_ptr<Customer>> visitors;
  game()->customer_router().visitors_with_orders(visitors);
  for (const auto& customer : visitors) customer->restore_patience();
}

void RiseMoodBonus::apply(BonusManager*) {}

}  // namespace corva::tidewell::logic
