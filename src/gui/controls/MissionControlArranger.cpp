#include "gui/controls/MissionControlArranger.hpp"

#include <algorithm>
#include <vector>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gui/controls/MissionViewBase.hpp"
#include "gui/controls/mission_view_support.hpp"

namespace corva::tidewell::gui {

struct MissionControlArranger::Impl {
  std::shared_ptr<MissionViewBase> view;
  std::vector<math::Point2<int>> points;

  // The numbered holders run from 1 without a gap: the first missing one ends them.
  void read_points(const std::string& path) {
    for (int n = 1;; ++n) {
      const std::string name = path + "/slot." + kite::format_5_digits(n);
      if (!has_common_properties(name)) return;
      kite::KitePropertyHolder holder(name, kite::common_property_manager_id);
      points.push_back(holder.get_point("position", {0, 0}));
    }
  }
};

MissionControlArranger::MissionControlArranger(const std::string& path, std::shared_ptr<MissionViewBase> view)
    : impl_(std::make_unique<Impl>()) {
  impl_->view = std::move(view);
  impl_->read_points(path);
}

MissionControlArranger::~MissionControlArranger() = default;

void MissionControlArranger::arrange() {
  if (!impl_->view) return;
  // A skin with fewer points than slots leaves the rest where their views put them.
  const int count = std::min(impl_->view->task_slots_count(), points_count());
  for (int i = 0; i < count; ++i) {
    if (const auto slot = impl_->view->task_slot(i)) slot->set_position(impl_->points[static_cast<size_t>(i)]);
  }
}

int MissionControlArranger::points_count() const { return static_cast<int>(impl_->points.size()); }

}  // namespace corva::tidewell::gui
