#include "gui/controls/FreezeMoodBonusEffectView.hpp"

namespace corva::tidewell::gui {

FreezeMoodBonusEffectView::FreezeMoodBonusEffectView(logic::Game* game, core::Session* session)
    : OrderBalloonsBonusEffectView(game, session, logic::bonus::bonus_freeze_mood, true) {}

}  // namespace corva::tidewell::gui
