#pragma once

#include <memory>
#include <string>

#include "gui/controllers/MiniGameZoneClickRendererBase.hpp"

namespace corva::tidewell::gui {

// Cross-fades from a "bad" picture to a "good" one (or back) while the arrow
// crosses the so-so zone, over "so_so_time_interval" seconds; shows the
// picture of the bad or good zone opaque while the arrow is in it.
class MiniGameZoneClickAlphaRenderer : public MiniGameZoneClickRendererBase {
 public:
  // From the renderer's element path.
  explicit MiniGameZoneClickAlphaRenderer(const std::string& path);
  ~MiniGameZoneClickAlphaRenderer() override;

  void update(float dt) override;
  void draw(Kite::Graphics* g) override;
  void zone_changed(int previous, int current) override;

  // The alpha of each picture's colour now, 0 to 255.
  int bad_alpha() const;
  int good_alpha() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
