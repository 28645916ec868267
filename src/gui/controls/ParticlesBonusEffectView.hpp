#pragma once

#include <memory>
#include <string>

#include "gui/controls/BonusEffectViewBase.hpp"

namespace corva::kite {
class ParticleManager;
}

namespace corva::tidewell::gui {

// A bonus effect made of particle bursts, each started from the effect's
// skin node at the node's "position". The particles draw from a random
// sequence of their own, so the effect never changes the game's.
class ParticlesBonusEffectView : public BonusEffectViewBase {
 public:
  ParticlesBonusEffectView(logic::Game* game, core::Session* session, logic::bonus::BonusKind kind);
  ~ParticlesBonusEffectView() override;

  const kite::ParticleManager& particles() const;

  void update(float dt) override;
  void draw(Kite::Graphics& graphics) override;

 protected:
  // Not started when the manager already holds its 100 emitters or the
  // node's picture does not load.
  void start_burst();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
