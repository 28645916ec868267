/*
 * Keeps shared choosers in a two-level map, holder name first and property name second, and owns
 * the one global registry built on it.
 */
#include "corva/kite/ValueSelecterRegistry.hpp"

namespace corva::kite {

namespace {
std::unique_ptr<ValueSelecterRegistry> global_selecters;
}

void ValueSelecterRegistry::set(const std::string& holder_name, const std::string& property_name,
                                Selecter selecter) {
  // Adds the holder's inner map on first use; a second set for the same pair replaces the earlier
  // chooser.
  selecters_[holder_name][property_name] = std::move(selecter);
}

ValueSelecterRegistry::Selecter ValueSelecterRegistry::find(const std::string& holder_name,
                                                            const std::string& property_name) const {
  // Uses find rather than operator[], so a lookup adds no empty entries.
  auto holder = selecters_.find(holder_name);
  if (holder == selecters_.end()) {
    return nullptr;
  }
  auto selecter = holder->second.find(property_name);
  return selecter == holder->second.end() ? nullptr : selecter->second;
}

void create_value_selecter_registry() { global_selecters = std::make_unique<ValueSelecterRegistry>(); }

ValueSelecterRegistry* value_selecter_registry() { return global_selecters.get(); }

}  // namespace corva::kite
