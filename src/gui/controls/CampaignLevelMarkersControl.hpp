#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "corva/kite/screens/BasicStatic.hpp"
#include "gui/controls/CampaignMarkerState.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}
namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

class CustomAnimation3dButton;

// The level markers of the campaign map: one marker per level of every open
// or complete beach, whose look tells whether the level is complete (with
// or without gold), playable or not yet reachable; an extra animation marks
// the level to play next, and the gold markers shine one after another.
// The control lets the mouse through; only the playable markers take
// clicks, which run the click handler. Skin "root/campaign-level-markers".
// Main thread only.
class CampaignLevelMarkersControl : public kite::BasicStatic {
 public:
  struct Marker {
    CampaignMarkerState state;
    float alpha;
    std::shared_ptr<CustomAnimation3dButton> button;
  };

  CampaignLevelMarkersControl(kite::Control& parent, core::Session& session);
  ~CampaignLevelMarkersControl() override;

  // Replaces every marker from the current profile's campaign (none without
  // one) and restarts the gold shine.
  void rebuild();
  void update(float dt);
  // Run by a click on a playable marker.
  void set_on_click(std::function<void()> handler);

  // Every marker of the last rebuild, beach by beach and level by level.
  const std::vector<Marker>& built_markers() const;
  // How many gold markers shine now.
  std::size_t shining_count() const;
  // The marker of the level to play next; null when no level is playable.
  const CustomAnimation3dButton* current_marker() const;
  const kite::a3d::AnimationRender& current_marker_animation() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
