/*
 * Looks up a view class by two keys, the view kind and then the mission's kind, and builds it.
 * Constructing a creator fills the one shared table if it is still empty, and create only reads
 * it, so a creator object has no state of its own. A wrong view kind is reported before the
 * mission is looked at.
 */
#include "gui/controls/MissionViewCreator.hpp"

#include <functional>
#include <map>

#include "corva/Exception.hpp"
#include "gui/controls/CompositeMissionView.hpp"
#include "gui/controls/ItemsCountMissionView.hpp"
#include "gui/controls/ItemsCountMissionViewShort.hpp"
#include "gui/controls/MoneyMissionView.hpp"
#include "gui/controls/ServedCustomerKindMissionView.hpp"
#include "gui/controls/ServedCustomersKindMissionView.hpp"
#include "gui/controls/ServedCustomersMissionView.hpp"
#include "gui/controls/TookItemMissionView.hpp"
#include "gui/controls/TookItemsMissionView.hpp"
#include "logic/MissionBase.hpp"

namespace corva::tidewell::gui {

namespace {

using Creator = std::function<std::shared_ptr<MissionViewBase>(int, kite::Control*, core::Session*,
                                                               const std::shared_ptr<logic::MissionBase>&)>;
using CreatorsByMission = std::map<int, Creator>;

// View needs a constructor taking these four arguments, and its shared pointer must convert to
// that of MissionViewBase; a class that lacks either fails to compile.
template <class View>
Creator creator_of() {
  return [](int view_kind, kite::Control* parent, core::Session* session,
            const std::shared_ptr<logic::MissionBase>& mission) {
    return std::make_shared<View>(view_kind, parent, session, mission);
  };
}

// The mission kinds shown by the same class in each view kind.
CreatorsByMission resort_views() {
  return {
      {logic::mission_money, creator_of<MoneyMissionView>()},
      {logic::mission_served_customers, creator_of<ServedCustomersMissionView>()},
      {logic::mission_served_customer_kind, creator_of<ServedCustomerKindMissionView>()},
      {logic::mission_served_customers_kind, creator_of<ServedCustomersKindMissionView>()},
      {logic::mission_took_item, creator_of<TookItemMissionView>()},
      {logic::mission_took_items, creator_of<TookItemsMissionView>()},
      {logic::mission_composite, creator_of<CompositeMissionView>()},
  };
}

std::map<int, CreatorsByMission>& creator_table() {
  static std::map<int, CreatorsByMission> table;
  return table;
}

void fill_creator_table() {
  auto& table = creator_table();
  // A filled table is not filled again, so later creators cost only this check.
  if (!table.empty()) return;
  // Each view kind gets its own copy, so the entries added below can differ: the items count
  // mission gets the short view for the two cards and the full view for the panel.
  for (const int view_kind : {mission_view_level_task, mission_view_level_complete, mission_view_panel}) {
    table[view_kind] = resort_views();
  }
  // The search levels' panel counts every task; their cards say only what
  // the level asks and whether it was done.
  table[mission_view_level_task][logic::mission_items_count] = creator_of<ItemsCountMissionViewShort>();
  table[mission_view_level_complete][logic::mission_items_count] = creator_of<ItemsCountMissionViewShort>();
  table[mission_view_panel][logic::mission_items_count] = creator_of<ItemsCountMissionView>();
}

}  // namespace

MissionViewCreator::MissionViewCreator() { fill_creator_table(); }

MissionViewCreator::~MissionViewCreator() = default;

std::shared_ptr<MissionViewBase> MissionViewCreator::create(int view_kind, kite::Control* parent,
                                                            core::Session* session,
                                                            const std::shared_ptr<logic::MissionBase>& mission) const {
  const auto& table = creator_table();
  const auto views = table.find(view_kind);
  if (views == table.end()) raise_runtime_error(CORVA_HERE, "Attempt to create mission view by invalid view kind");
  // A level without a mission has no kind to look up.
  const auto creator = mission ? views->second.find(mission->kind()) : views->second.end();
  // Nothing but this raise guards the dereference below, so the raise must not return.
  if (creator == views->second.end()) {
    raise_runtime_error(CORVA_HERE, "Attempt to create mission view by non-existent mission kind");
  }
  return creator->second(view_kind, parent, session, mission);
}

}  // namespace corva::tidewell::gui
