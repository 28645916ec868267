#pragma once

#include <memory>
#include <string>

#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::logic {
class ItemSystem;
}

namespace corva::tidewell::gui {

// Plays a "disappearing" strip where an item of the watched system lay,
// whenever the system holds fewer items than at the last update. Each
// vanished item whose image has a node under "root/effects/items-disappearing"
// gets one strip that plays once; others vanish quietly.
class ItemsRemovalAnimationRenderer : public BasicRenderer {
 public:
  explicit ItemsRemovalAnimationRenderer(const std::shared_ptr<logic::ItemSystem>& watched);
  ~ItemsRemovalAnimationRenderer() override;

  // Reads the strip of an image name now, so that a fault in its settings
  // shows when the level starts; a strip is read once in any case.
  void prepare(const std::string& image_name);

  // The strips playing now.
  int effect_count() const;

  bool is_finished() const override { return false; }
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return true; }
  math::Point2<int> sort_point() const override { return {0, 0}; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
