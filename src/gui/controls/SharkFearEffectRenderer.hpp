#pragma once

#include <memory>

#include "gui/renderers/BasicRenderer.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::kite::a3d {
class AnimationRender;
}

namespace corva::tidewell::logic {
class Shark;
}

namespace corva::tidewell::gui {

// The fright a shark spreads when it picks a customer: an animation at the
// shark, turned towards the customer (mirrored when the customer is on the
// shark's left), placed once where the shark was at the choice. It lasts
// until the shark lets the customer go, dives or leaves the level; the
// sharks are held weakly, so the effect keeps none of them alive. One per
// level, above the scene; not drawn while the level is paused.
class SharkFearEffectRenderer : public BasicRenderer, public logic::GameActionListener {
 public:
  // Reads the animation and the live "offset_left" and "offset_right" of
  // "root/game/shark-fear-effect-renderer/animation".
  SharkFearEffectRenderer();
  ~SharkFearEffectRenderer() override;

  // How many sharks show their fright now.
  int effect_count() const;
  // The shark's fright as it is drawn; null while it shows none.
  const kite::a3d::AnimationRender* effect_of(const std::shared_ptr<logic::Shark>& shark) const;

  bool is_finished() const override { return false; }
  void draw(Kite::Graphics& g) override;
  void draw_under(Kite::Graphics&) override {}
  void update(float dt) override;
  bool visible_when_paused() const override { return false; }

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override { return false; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::gui
