#pragma once

#include "gui/controls/OrderBalloonsBonusEffectView.hpp"

namespace corva::tidewell::gui {

// The raised mood, on the balloons of the customers who were waiting when
// the bonus came only.
class RiseMoodBonusEffectView : public OrderBalloonsBonusEffectView {
 public:
  RiseMoodBonusEffectView(logic::Game* game, core::Session* session);
};

}  // namespace corva::tidewell::gui
