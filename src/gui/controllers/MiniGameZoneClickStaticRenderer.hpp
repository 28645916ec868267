#pragma once

#include <memory>
#include <string>

#include "gui/controllers/MiniGameZoneClickRendererBase.hpp"

namespace corva::tidewell::gui {

// One animation that plays whatever the zone.
class MiniGameZoneClickStaticRenderer : public MiniGameZoneClickRendererBase {
 public:
  // From the renderer's element path.
  explicit MiniGameZoneClickStaticRenderer(const std::string& path);
  ~MiniGameZoneClickStaticRenderer() override;

  void update(float dt) override;
  void draw(Kite::Graphics* g) override;
  void zone_changed(int previous, int current) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
