#pragma once

#include <memory>

#include "gui/controls/MissionViewBase.hpp"

namespace corva::tidewell::gui {

class MissionTaskSlotControl;

// The items-count mission on the level task and level complete cards: one
// task slot without background that says the items are to be found (the
// task card) or were found (the complete card; hidden when the mission was
// stopped). Its skin is
// "root/game-searching/interface/mission/items-count-mission-short". Fixed
// once built. Main thread only.
class ItemsCountMissionViewShort : public MissionViewBase {
 public:
  ItemsCountMissionViewShort(int view_kind, kite::Control* parent, core::Session* session,
                             std::shared_ptr<logic::MissionBase> mission);
  ~ItemsCountMissionViewShort() override;

  void refresh(float dt) override;
  int task_slots_count() const override;
  // The one slot, whatever the index.
  std::shared_ptr<kite::Control> task_slot(int index) const override;
  void complete_tasks() override;

  MissionTaskSlotControl& slot() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
