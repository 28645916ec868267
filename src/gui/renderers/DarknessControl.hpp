#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Point2.hpp"
#include "gui/renderers/LightingSpot.hpp"

namespace corva::tidewell::gui {

// The control a night level lays over its scene: it draws the level's
// darkness with the torch's light and never takes input.
class DarknessControl : public kite::BasicStatic {
 public:
  explicit DarknessControl(kite::Control& parent, LightingSpot::DisplayIs3d display_is_3d = {});
  ~DarknessControl() override;

  // The level's darkness picture (a path under the data folder, prefixed
  // by the caller); see LightingSpot.
  void set_level_darkening(const std::string& file_path);
  void set_torch_position(const math::Point2<int>& position);
  LightingSpot& lighting_spot();

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;
  void on_draw(Kite::Graphics& g) override;

 private:
  std::unique_ptr<LightingSpot> lighting_;
};

}  // namespace corva::tidewell::gui
