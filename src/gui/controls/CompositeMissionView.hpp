#pragma once

#include <memory>

#include "gui/controls/MissionViewBase.hpp"

namespace corva::tidewell::gui {

// A composite mission as one view per part, each a child at (0, 0) and of
// this view's size; the parts' task slots follow each other in part order.
class CompositeMissionView : public MissionViewBase {
 public:
  // A mission that is not composite raises the invalid-mission error; a
  // part without a view raises the creator's error.
  CompositeMissionView(int view_kind, kite::Control* parent, core::Session* session,
                       const std::shared_ptr<logic::MissionBase>& mission);
  ~CompositeMissionView() override;

  void on_resized() override;
  void refresh(float dt) override;
  int task_slots_count() const override;
  std::shared_ptr<kite::Control> task_slot(int index) const override;
  void complete_tasks() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
