#pragma once

#include "core/PerkSettings.hpp"
#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// A perk's view on the perks screen. Views never change the player's data:
// they call the screen's handlers and only read the experience and the
// perk's value to decide what may be clicked.
class PerkViewBase : public kite::Control {
 public:
  PerkViewBase(core::Session& session, const core::PerkSettings& perk_settings);
  ~PerkViewBase() override;

  // Once per frame, with the elapsed seconds.
  virtual void update(float dt) = 0;

  const core::PerkSettings& perk_settings() const { return perk_settings_; }

 protected:
  core::Session& session() const { return session_; }

 private:
  core::Session& session_;
  core::PerkSettings perk_settings_;
};

}  // namespace corva::tidewell::gui
