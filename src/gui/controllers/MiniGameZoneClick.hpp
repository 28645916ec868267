#pragma once

#include <memory>
#include <string>

#include "gui/controllers/MiniGameBase.hpp"

namespace corva::tidewell::gui {

// "zone-click": an arrow sweeps over a scale; a hidden mask of the same size
// paints its bad zones pure red, its so-so zones yellow and its good zones
// any colour with less red. The first left press on the game pays the result
// of the zone under the arrow; a right press shows or hides the mask.
class MiniGameZoneClick : public MiniGameBase {
 public:
  explicit MiniGameZoneClick(const std::string& base_path);
  ~MiniGameZoneClick() override;

  void update(float dt) override;
  void draw(Kite::Graphics* g) override;
  kite::EventCatch catch_event(kite::events::Event& event) override;
  kite::EventProcessed process_event(kite::events::Event& event) override;
  math::Dimensions2<int> size() const override;
  bool is_finished() const override;

  // The zone under the arrow (a MiniGameZoneClickId), -1 before the first update.
  int zone() const;
  // Where the arrow's node stands now, in the mask's pixels (before clamping).
  math::Point2<int> arrow_point() const;
  bool is_mask_shown() const;
  std::size_t renderer_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
