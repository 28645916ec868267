#pragma once

#include <memory>
#include <vector>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Point2.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::logic {
class Game;
}

namespace corva::tidewell::gui {

class BuildingItemsSelectorManager;

// The tutorial's guide to the buildings' item buttons: while enabled, a
// highlight animation plays over the button of every item a building holds
// and some customer now orders. The buttons are found when it is enabled;
// later orders move nothing until it is enabled again. It draws as a control
// above the level and lets the mouse through.
class HighlightBuildingsItemsRenderer : public BasicRenderer, public kite::BasicStatic {
 public:
  static constexpr const char* skin_path = "root/game/highlight-buildings-items-renderer";

  // parent: the desktop, which this joins as a child; selectors and game
  // outlive the renderer.
  HighlightBuildingsItemsRenderer(kite::Control& parent, BuildingItemsSelectorManager* selectors, logic::Game* game);
  ~HighlightBuildingsItemsRenderer() override;

  void set_enabled(bool enabled);
  bool is_enabled() const;
  // Where the highlights play, offset not included.
  const std::vector<math::Point2<int>>& positions() const;
  // Whether some order asks now for an item that a building holds.
  bool finds_wanted_item() const;

  bool is_finished() const override { return false; }
  void draw(Kite::Graphics& g) override { (void)g; }
  void draw_under(Kite::Graphics& g) override { (void)g; }
  // The animation's clock runs on while the level does.
  void update(float dt) override;
  bool visible_when_paused() const override { return false; }

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
