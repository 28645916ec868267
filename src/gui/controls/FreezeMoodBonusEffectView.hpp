#pragma once

#include "gui/controls/OrderBalloonsBonusEffectView.hpp"

namespace corva::tidewell::gui {

// The frozen patience, on the balloons of the customers waiting now and of
// those who order while it lasts.
class FreezeMoodBonusEffectView : public OrderBalloonsBonusEffectView {
 public:
  FreezeMoodBonusEffectView(logic::Game* game, core::Session* session);
};

}  // namespace corva::tidewell::gui
