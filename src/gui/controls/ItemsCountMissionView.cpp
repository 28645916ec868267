/*
 * Builds one counter per task of an items-count mission and passes taken items on to them. The
 * counters are created together in the constructor, from the mission's task count and the skin's
 * slot size and step, and their number stays fixed afterwards. A taken item goes to all of them,
 * while a question about an item's place on the panel goes through the mission to find the one
 * counter concerned.
 */
#include "gui/controls/ItemsCountMissionView.hpp"

#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/controls/ItemsCountControl.hpp"
#include "gui/controls/mission_view_support.hpp"
#include "logic/ItemsCountMission.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string view_id = "root/game-searching/interface/mission/items-count-mission";

}  // namespace

struct ItemsCountMissionView::Impl {
  // mission_as checks the mission's kind before any counter is made. The view passes itself as
  // owner while still under construction, which works because its base class, needed by add_child,
  // is already built.
  Impl(ItemsCountMissionView& owner, core::Session* session, const std::shared_ptr<logic::MissionBase>& shown)
      : mission(mission_as<logic::ItemsCountMission>(shown, CORVA_HERE)) {
    create_counters(owner, session);
  }

  // In a row from the view's left edge, all of one size.
  void create_counters(ItemsCountMissionView& owner, core::Session* session) {
    kite::Skin& skin = *kite::properties_skin();
    const math::Dimensions2<int> slot_size = skin.dimensions(view_id + "/slot");
    // The step comes from the skin apart from the slot's width, and its fraction is cut off. A
    // "delta_x" of 70.5 gives 70, so the counters stand at x = 0, 70, 140.
    const int step = static_cast<int>(skin.float_variator(view_id + "/slot", "delta_x"));
    const std::shared_ptr<logic::ItemsCountMission> shown = mission.lock();
    int x = 0;
    for (int index = 0; index < shown->task_info_count(); ++index) {
      auto counter = std::make_shared<ItemsCountControl>(view_id + "/items-count", session, shown, index);
      counter->set_position({x, 0});
      counter->set_dimensions(slot_size);
      // The parent is given a reference; the shared pointer put in the map below is what keeps the
      // counter alive here.
      owner.add_child(*counter);
      counters[index] = std::move(counter);
      x += step;
    }
  }

  std::optional<math::Rectangle2<int>> toolbar_bounds(const std::string& item_id) const {
    const std::shared_ptr<logic::ItemsCountMission> shown = mission.lock();
    // An item outside the mission is an ordinary case and gives an empty result, as does a mission
    // that is gone. A task without a counter, by contrast, breaks the rule of one counter per task
    // and raises an error.
    if (!shown || !shown->contains_item_id(item_id)) return std::nullopt;
    const auto counter = counters.find(shown->task_by_item_id(item_id));
    if (counter == counters.end())
      raise_runtime_error(CORVA_HERE, "Attempt to take ItemsCountControl by non existent task");
    // The box is in the view's own coordinates, as set by create_counters.
    return math::Rectangle2<int>(counter->second->position(), counter->second->dimensions());
  }

  std::weak_ptr<logic::ItemsCountMission> mission;
  // Keyed by task index, so iteration runs in task order, which is also left to right for a
  // positive step.
  std::map<int, std::shared_ptr<ItemsCountControl>> counters;
};

ItemsCountMissionView::ItemsCountMissionView(int view_kind, kite::Control* parent, core::Session* session,
                                             std::shared_ptr<logic::MissionBase> mission)
    : SearchingMissionViewBase(view_kind, parent, session, mission),
      impl_(std::make_unique<Impl>(*this, session, mission)) {}

ItemsCountMissionView::~ItemsCountMissionView() = default;

void ItemsCountMissionView::refresh(float) {}

int ItemsCountMissionView::task_slots_count() const { return 0; }

std::shared_ptr<kite::Control> ItemsCountMissionView::task_slot(int) const { return nullptr; }

void ItemsCountMissionView::complete_tasks() {}

void ItemsCountMissionView::on_item_taken(const std::string& item_id) {
  for (const auto& [index, counter] : impl_->counters) counter->on_item_taken(item_id);
}

std::optional<math::Rectangle2<int>> ItemsCountMissionView::item_toolbar_bounds(const std::string& item_id) const {
  return impl_->toolbar_bounds(item_id);
}

const std::map<int, std::shared_ptr<ItemsCountControl>>& ItemsCountMissionView::counters() const {
  return impl_->counters;
}

}  // namespace corva::tidewell::gui
