#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gui/controls/SearchingMissionViewBase.hpp"

namespace corva::tidewell::gui {

class ItemsCountControl;

// The items-count mission on the search level's panel: a row of counters,
// one ItemsCountControl per task, "delta_x" of
// "root/game-searching/interface/mission/items-count-mission/slot" apart and
// each of that node's "dimensions". It has no task slots. Main thread only.
class ItemsCountMissionView : public SearchingMissionViewBase {
 public:
  // A mission that is not an items-count mission raises "An attempt to
  // create a view of the mission with the invalid mission".
  ItemsCountMissionView(int view_kind, kite::Control* parent, core::Session* session,
                        std::shared_ptr<logic::MissionBase> mission);
  ~ItemsCountMissionView() override;

  // The counters change only when told of a taken item.
  void refresh(float dt) override;
  int task_slots_count() const override;
  // There are no task slots: always empty.
  std::shared_ptr<kite::Control> task_slot(int index) const override;
  void complete_tasks() override;

  // Every counter is told, in task order; each decides whether the item is
  // one of its task's.
  void on_item_taken(const std::string& item_id) override;
  std::optional<math::Rectangle2<int>> item_toolbar_bounds(const std::string& item_id) const override;

  // The counters by task index.
  const std::map<int, std::shared_ptr<ItemsCountControl>>& counters() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
