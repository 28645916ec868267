#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// The campaign map's progress decorations: each beach shows one settled
// animation per progress step the player has reached, and a step reached
// since the map was last shown plays its appearing animation once before it
// settles. Skin "root/campaign/progress-animations". Lets the mouse
// through. Main thread only.
class CampaignProgressControl : public kite::BasicStatic {
 public:
  CampaignProgressControl(kite::Control& parent, core::Session& session);
  ~CampaignProgressControl() override;

  // Starts the reveal of a newly reached step, if any, and rebuilds the
  // settled steps.
  void refresh();
  void update(float dt);
  void on_draw(Kite::Graphics& g) override;

  // How many steps of the beach are shown (0 for an unknown beach).
  int shown_steps(const std::string& beach_id) const;
  // How many settled animations the beach draws.
  int settled_steps(const std::string& beach_id) const;
  // The step being revealed, -1 when none; its beach in the second form.
  int appearing_step() const;
  const std::string& appearing_beach() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
