#include "logic/TookItemMission.hpp"

#include "corva/LogChannel.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/mission_actions.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.TookItemMission", corva::log_channel_info, 0);

TookItemMission::TookItemMission(int item_kind, unsigned target)
    : CountMission(mission_took_item, target), item_kind_(static_cast<ItemKind>(item_kind)) {}

TookItemMission::~TookItemMission() = default;

void TookItemMission::process_actions(const GameAction* actions, int n) {
  for (int i = 0; i < n; ++i) {
    const auto item = taken_item_of(actions[i]);
    // name_of raises for a kind outside the item kinds (the level data gives
    // -1 when the mission names no item).
    if (item && item->name() == name_of(item_kind_) && taken() < target()) add_one();
  }
}

ItemKind TookItemMission::item_kind() const { return item_kind_; }

}  // namespace corva::tidewell::logic
