#pragma once

#include "gui/controls/OrderBalloonsBonusEffectView.hpp"

namespace corva::tidewell::gui {

// The shark's harmlessness, on the balloons of the customers waiting now and
// of those who order while it lasts.
class SharkDontScareBonusEffectView : public OrderBalloonsBonusEffectView {
 public:
  SharkDontScareBonusEffectView(logic::Game* game, core::Session* session);
};

}  // namespace corva::tidewell::gui
