#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"
#include "corva/math/Point2.hpp"
#include "gui/renderers/BasicRenderer.hpp"

namespace corva::kite {
class ParticleManager;
class ScreenSystem;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// Particle effects over the level, each a node of the common skin (its
// emitter's picture and settings, an optional "/sound" and an optional
// "/rects" that spreads copies of the effect over rectangles, one after
// another). Effects run only when the display draws through 3-D. The
// particles draw from a random sequence of their own, so effects never
// change the game's. The control part draws the particles above the scene
// and takes no input. Main thread only.
class ParticlesRenderer : public BasicRenderer, public kite::BasicStatic {
 public:
  // The control joins the parent's children at once.
  ParticlesRenderer(kite::Control& parent, kite::ScreenSystem& screens);
  ~ParticlesRenderer() override;

  // Starts the effect at the position, or spread over its rectangles.
  void emit(const std::string& path, const math::Point2<int>& position);
  // At the node's "position", (0, 0) without one.
  void emit_at_skin_position(const std::string& path);
  // Reads the effect's spreading and sound now, so that a fault in them
  // shows when the level starts; an effect is read once in any case.
  void prepare(const std::string& path);

  // Copies of effects waiting for their turn.
  int pending_count() const;
  const kite::ParticleManager& particles() const;

  bool is_finished() const override;
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics& g) override;
  void update(float dt) override;
  bool visible_when_paused() const override;

  void on_draw(Kite::Graphics& g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
