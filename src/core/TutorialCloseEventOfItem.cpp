/*
 * Matches close events that may be tied to one item kind, where -1, from an empty "item_id",
 * accepts any item.
 */
#include "core/TutorialCloseEventOfItem.hpp"

#include <string>

#include "corva/kite/KitePropertyHolder.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::core {

template <TutorialCloseEventId Kind>
bool TutorialCloseEventOfItem<Kind>::matches(const TutorialCloseEventData& other) const {
  // The cast succeeds only for data of the same Kind, so other data never matches.
  const auto* reported = dynamic_cast<const TutorialCloseEventOfItem*>(&other);
  return reported != nullptr && (item_kind_ == -1 || item_kind_ == reported->item_kind_);
}

template <TutorialCloseEventId Kind>
bool TutorialCloseEventOfItem<Kind>::load(kite::KitePropertyHolder& holder) {
  const std::string item_name = holder.value_text("item_id", "");
  item_kind_ = item_name.empty() ? -1 : logic::item_kind_type_of(item_name);
  return true;
}

// The templates are defined here, so each Kind in use needs its instantiation.
template class TutorialCloseEventOfItem<close_event_customer_order_selected>;
template class TutorialCloseEventOfItem<close_event_building_item_selected>;

}  // namespace corva::tidewell::core
