/*
 * Picks the rise-mood bonus and passes false, leaving the rest to OrderBalloonsBonusEffectView.
 */
#include "gui/controls/RiseMoodBonusEffectView.hpp"

namespace corva::tidewell::gui {

RiseMoodBonusEffectView::RiseMoodBonusEffectView(logic::Game* game, core::Session* session)
    : OrderBalloonsBonusEffectView(game, session, logic::bonus::bonus_rise_mood, false) {}

}  // namespace corva::tidewell::gui
