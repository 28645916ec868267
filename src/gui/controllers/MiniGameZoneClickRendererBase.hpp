#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kite {
class Graphics;
}

namespace corva::kite::a3d {
class AnimationRender;
}
namespace corva::properties {
class PropertyHolder;
}

namespace corva::tidewell::gui {

// An extra drawing of the zone-click game that reacts to the zone under its
// arrow. Zones are MiniGameZoneClickId values, -1 for none.
class MiniGameZoneClickRendererBase {
 public:
  MiniGameZoneClickRendererBase() = default;
  MiniGameZoneClickRendererBase(const MiniGameZoneClickRendererBase&) = delete;
  MiniGameZoneClickRendererBase& operator=(const MiniGameZoneClickRendererBase&) = delete;
  virtual ~MiniGameZoneClickRendererBase() = default;

  virtual void update(float dt) = 0;
  virtual void draw(Kite::Graphics* g) = 0;
  virtual void zone_changed(int previous, int current) = 0;

 protected:
  using Holders = std::vector<std::shared_ptr<properties::PropertyHolder>>;

  // The animation named by the element's "path" in the common skin (a render
  // without animation when none loads), placed by the element's tunable
  // point property "position".
  static std::shared_ptr<kite::a3d::AnimationRender> load_render(const std::string& element_path, Holders& holders);
};

}  // namespace corva::tidewell::gui
