#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/controls/MissionViewBase.hpp"

namespace corva::tidewell::gui {

class MissionTaskSlotControl;

// The views of the missions that count one thing toward one target: one
// task slot at skin id + "/task-slot-control", whose text is what is still
// to be reached and which turns complete once the target is reached.
class SingleTaskMissionView : public MissionViewBase {
 public:
  struct Progress {
    long long target = 0;
    long long reached = 0;
  };
  // Nothing once the mission is gone.
  using ProgressReader = std::function<std::optional<Progress>()>;

  ~SingleTaskMissionView() override;

  // Rewrites the text on every call.
  void refresh(float dt) override;
  int task_slots_count() const override;
  // The one slot, whatever the index.
  std::shared_ptr<kite::Control> task_slot(int index) const override;
  void complete_tasks() override;

 protected:
  SingleTaskMissionView(int view_kind, kite::Control* parent, core::Session* session,
                        const std::shared_ptr<logic::MissionBase>& mission, const std::string& skin_id,
                        ProgressReader progress);
  MissionTaskSlotControl& slot() const;

  // Reads the mission's target and the count toward it, weakly.
  template <class Mission, class Count>
  static ProgressReader progress_of(const std::shared_ptr<Mission>& mission, Count (Mission::*reached)() const) {
    return [shown = std::weak_ptr<Mission>(mission), reached]() -> std::optional<Progress> {
      const std::shared_ptr<Mission> locked = shown.lock();
      if (!locked) return std::nullopt;
      return Progress{static_cast<long long>(locked->target()), static_cast<long long>(((*locked).*reached)())};
    };
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
