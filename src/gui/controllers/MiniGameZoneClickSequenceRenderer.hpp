#pragma once

#include <memory>
#include <string>

#include "gui/controllers/MiniGameZoneClickRendererBase.hpp"

namespace corva::tidewell::gui {

// One animation per zone; each zone change restarts the new zone's animation
// from its beginning. Draws nothing before the first zone.
class MiniGameZoneClickSequenceRenderer : public MiniGameZoneClickRendererBase {
 public:
  // From the renderer's element path.
  explicit MiniGameZoneClickSequenceRenderer(const std::string& path);
  ~MiniGameZoneClickSequenceRenderer() override;

  void update(float dt) override;
  void draw(Kite::Graphics* g) override;
  void zone_changed(int previous, int current) override;

  // The animation of the current zone; null before the first zone or for a
  // zone without one.
  const kite::a3d::AnimationRender* current_render() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
