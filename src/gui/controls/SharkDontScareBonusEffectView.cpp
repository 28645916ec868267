/*
 * Ties the order balloons effect to the shark-dont-scare bonus by passing that bonus to the base
 * class, and adds no behaviour of its own.
 */
#include "gui/controls/SharkDontScareBonusEffectView.hpp"

namespace corva::tidewell::gui {

SharkDontScareBonusEffectView::SharkDontScareBonusEffectView(logic::Game* game, core::Session* session)
    : OrderBalloonsBonusEffectView(game, session, logic::bonus::bonus_shark_dont_scare, true) {}

}  // namespace corva::tidewell::gui
