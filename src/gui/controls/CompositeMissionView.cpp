/*
 * Presents a mission made of parts by building one view per part and passing resizes, refreshes
 * and completion on to each. The constructor fills the list of views, and the other methods only
 * walk it. Its order therefore also decides how the parts' task slots are numbered.
 */
#include "gui/controls/CompositeMissionView.hpp"

#include <vector>

#include "gui/controls/MissionViewCreator.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "logic/CompositeMission.hpp"

namespace corva::tidewell::gui {

struct CompositeMissionView::Impl {
  std::weak_ptr<logic::CompositeMission> mission;
  std::vector<std::shared_ptr<MissionViewBase>> views;

  // Collected afresh on every call, so the numbering follows the slot counts the views report now.
  // With parts of 2 and 3 slots, index 3 is slot 1 of the second part.
  std::vector<std::shared_ptr<kite::Control>> task_slots() const {
    std::vector<std::shared_ptr<kite::Control>> slots;
    for (const auto& view : views) {
      for (int j = 0; j < view->task_slots_count(); ++j) slots.push_back(view->task_slot(j));
    }
    return slots;
  }
};

CompositeMissionView::CompositeMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                           const std::shared_ptr<logic::MissionBase>& mission)
    : MissionViewBase(view_kind, parent, session, mission), impl_(std::make_unique<Impl>()) {
  const auto composite = mission_as<logic::CompositeMission>(mission, CORVA_HERE);
  impl_->mission = composite;
  for (int i = 0; i < composite->mission_count(); ++i) {
    impl_->views.push_back(MissionViewCreator().create(view_kind, this, session, composite->mission(i)));
  }
}

CompositeMissionView::~CompositeMissionView() = default;

void CompositeMissionView::on_resized() {
  for (const auto& view : impl_->views) view->set_dimensions(dimensions());
}

void CompositeMissionView::refresh(float dt) {
  for (const auto& view : impl_->views) view->refresh(dt);
}

int CompositeMissionView::task_slots_count() const { return static_cast<int>(impl_->task_slots().size()); }

std::shared_ptr<kite::Control> CompositeMissionView::task_slot(int index) const {
  // at() throws for an index past the end, and a negative index becomes a huge size_t and throws
  // too.
  return impl_->task_slots().at(static_cast<size_t>(index));
}

void CompositeMissionView::complete_tasks() {
  for (const auto& view : impl_->views) view->complete_tasks();
}

}  // namespace corva::tidewell::gui
