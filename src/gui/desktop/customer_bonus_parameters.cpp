/*
 * Picks from a fixed table the loader that builds the parameter object of a bonus kind. The
 * lifetime is read and adjusted in one place for all kinds, and the loader reads from the holder
 * just what its own kind adds. A kind without a loader raises before the holder is read.
 */
#include "gui/desktop/customer_bonus_parameters.hpp"

#include <map>

#include "corva/Exception.hpp"
#include "corva/kite/properties/PropertyHolder.hpp"
#include "logic/DisableTrashBonusParameters.hpp"
#include "logic/FreezeMoodBonusParameters.hpp"
#include "logic/IncMoneyBonusParameters.hpp"
#include "logic/RiseMoodBonusParameters.hpp"
#include "logic/SellerSpeedBonusParameters.hpp"
#include "logic/SharkDontScareBonusParameters.hpp"

namespace corva::tidewell::gui {

namespace {

using Parameters = std::shared_ptr<logic::CustomerBonusParametersBase>;
using Loader = Parameters (*)(properties::PropertyHolder& holder, float lifetime);

constexpr float default_lifetime = 10.0f;

// Serves the kinds whose lifetime is their one setting. The unused holder keeps the signature
// equal to Loader, so that the instances fit in the table.
template <class T>
Parameters lifetime_only(properties::PropertyHolder& /*holder*/, float lifetime) {
  return std::make_shared<T>(lifetime);
}

const std::map<logic::bonus::BonusKind, Loader>& loaders() {
  // Built on the first call and reused afterwards. A new bonus kind needs an entry here before its
  // settings can be read.
  static const std::map<logic::bonus::BonusKind, Loader> table{
      {logic::bonus::bonus_inc_money,
       [](properties::PropertyHolder& holder, float lifetime) -> Parameters {
         return std::make_shared<logic::IncMoneyBonusParameters>(lifetime, holder.get_float("multiplier", 2.0f));
       }},
      {logic::bonus::bonus_seller_speed,
       [](properties::PropertyHolder& holder, float lifetime) -> Parameters {
         return std::make_shared<logic::SellerSpeedBonusParameters>(lifetime, holder.get_float("speed_k", 1.5f));
       }},
      {logic::bonus::bonus_shark_dont_scare, lifetime_only<logic::SharkDontScareBonusParameters>},
      {logic::bonus::bonus_rise_mood, lifetime_only<logic::RiseMoodBonusParameters>},
      {logic::bonus::bonus_freeze_mood, lifetime_only<logic::FreezeMoodBonusParameters>},
      {logic::bonus::bonus_disable_trash, lifetime_only<logic::DisableTrashBonusParameters>},
  };
  return table;
}

}  // namespace

Parameters read_customer_bonus_parameters(logic::bonus::BonusKind kind, properties::PropertyHolder& holder,
                                          const std::function<float(float)>& lifetime) {
  const auto loader = loaders().find(kind);
  if (loader == loaders().end()) {
    const std::string message = "No customer bonus settings for the bonus: " + logic::bonus::name_of(kind);
    raise_runtime_error(CORVA_HERE, message.c_str());
  }
  // The default passes through the function as well: with no stored value, one that doubles its
  // input gives 20, not 10.
  return loader->second(holder, lifetime(holder.get_float("lifetime", default_lifetime)));
}

}  // namespace corva::tidewell::gui
