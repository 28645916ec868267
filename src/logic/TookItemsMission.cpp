/*
 * Turns each item that customers take into one step of a task. The item's name is mapped to its
 * kind number, and the base class's count finds the task of that kind and stops at its target.
 */
#include "logic/TookItemsMission.hpp"

#include "corva/LogChannel.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/mission_actions.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.TookItemsMission", corva::log_channel_info, 0);

TookItemsMission::TookItemsMission(const MissionTask* tasks, int n)
    : TaskListMission(mission_took_items, tasks, n, "Attempt to take non-existent took items mission task") {}

TookItemsMission::~TookItemsMission() = default;

void TookItemsMission::process_actions(const GameAction* actions, int n) {
  // Actions of other kinds give an empty pointer and are skipped.
  for (int i = 0; i < n; ++i)
    if (const auto item = taken_item_of(actions[i])) count(item_kind_type_of(item->name()));
}

}  // namespace corva::tidewell::logic
