// The hints of a search level: a used hint picks one visible item that the
// mission still wants, active items first, and rings it with stars along the
// outline of its picture; a recharged hint is announced.
#include <algorithm>
#include <vector>

#include "core/ItemDescriptor.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "corva/math/random.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/contour_stars.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Item.hpp"
#include "logic/SearchMissionBase.hpp"

namespace corva::tidewell::gui {

void GameDesktopSearching::Impl::on_hint() {
  session.tutorial_manager().raise_hint_selected();
  const std::string id = choose_hint_item();
  if (id.empty()) return;
  const std::shared_ptr<logic::Item> item = scene_item(id);
  if (!item) return;
  show_hint_effect(*item);
  play_sound("on_hint");
  raise_to_top(effects_drawer);
}

// Ids the mission waits for that name no item of the scene (a fault of the
// level's data) are passed over.
std::string GameDesktopSearching::Impl::choose_hint_item() const {
  const std::shared_ptr<logic::SearchMissionBase> mission = search_mission();
  if (!mission) return {};
  std::vector<std::string> ids(static_cast<std::size_t>(std::max(mission->remaining_count(), 0)));
  ids.resize(static_cast<std::size_t>(mission->copy_remaining(ids.data(), static_cast<int>(ids.size()))));
  std::vector<std::string> active;
  std::vector<std::string> others;
  for (const std::string& id : ids) {
    const std::shared_ptr<logic::Item> item = scene_item(id);
    const std::shared_ptr<core::ItemDescriptor> descriptor = item_descriptor(id);
    const std::shared_ptr<ItemVisualProperty> visual = item ? item_visual_property(*item) : nullptr;
    if (!descriptor || !visual || !visual->is_visible()) continue;
    (descriptor->is_active() ? active : others).push_back(id);
  }
  std::vector<std::string>& chosen = active.empty() ? others : active;
  if (chosen.empty()) return {};
  math::random_shuffle(chosen.begin(), chosen.end());
  return chosen.front();
}

// An item without a picture in memory has no outline to ring.
void GameDesktopSearching::Impl::show_hint_effect(const logic::Item& item) {
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(item);
  if (!visual || !visual->image()) return;
  for (const std::shared_ptr<AnimationSpotRenderer>& star : contour_stars(*visual->image(), {item.position().x, item.position().y}))
    effect_renderers.add_renderer(star);
}

void GameDesktopSearching::Impl::on_hint_charged() {
  ask_hint_charged_hint();
  play_sound("hint-charged");
}

}  // namespace corva::tidewell::gui
