#pragma once

#include "core/TutorialCloseEventData.hpp"
#include "core/TutorialCloseEventId.hpp"

namespace corva::tidewell::core {

// The data of the close events about one item kind (an ItemKind; -1 = any):
// an action waiting for one kind closes only on that kind.
template <TutorialCloseEventId Kind>
class TutorialCloseEventOfItem : public TutorialCloseEventData {
 public:
  explicit TutorialCloseEventOfItem(int item_kind = -1) : item_kind_(item_kind) {}

  // Data of another class (an event raised with the wrong data) never matches.
  bool matches(const TutorialCloseEventData& other) const override;
  // "item_id": an item name, empty for any; an unknown name raises.
  bool load(kite::KitePropertyHolder& holder) override;

  int item_kind() const { return item_kind_; }

 private:
  int item_kind_;
};

using TutorialCloseEventCustomerOrderSelected = TutorialCloseEventOfItem<close_event_customer_order_selected>;
using TutorialCloseEventBuildingItemSelected = TutorialCloseEventOfItem<close_event_building_item_selected>;

extern template class TutorialCloseEventOfItem<close_event_customer_order_selected>;
extern template class TutorialCloseEventOfItem<close_event_building_item_selected>;

}  // namespace corva::tidewell::core
