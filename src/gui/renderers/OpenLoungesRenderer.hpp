#pragma once

#include <memory>

#include "gui/renderers/BasicRenderer.hpp"

namespace corva::tidewell::logic {
class Game;
}

namespace corva::tidewell::gui {

// Over the level: each time a lounge becomes free again, an animation plays
// over it once with the sound cue "open-lounge-appeared". Lounges are looked
// at twice a second; the lounges of the level's start are watched, and those
// free at the start get no effect until they have been taken and freed.
// Drawn only while the game runs.
class OpenLoungesRenderer : public BasicRenderer {
 public:
  // The skin's animation and offset are read here.
  explicit OpenLoungesRenderer(logic::Game& game);
  ~OpenLoungesRenderer() override;

  // The effects playing now.
  int effect_count() const;

  bool is_finished() const override { return false; }
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return false; }
  math::Point2<int> sort_point() const override { return {0, 0}; }
  math::Rectangle2<int> bounds() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
