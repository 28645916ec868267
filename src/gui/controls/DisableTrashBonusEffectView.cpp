/*
 * Picks the disable-trash bonus for the particle view it extends and starts the burst during
 * construction.
 */
#include "gui/controls/DisableTrashBonusEffectView.hpp"

namespace corva::tidewell::gui {

DisableTrashBonusEffectView::DisableTrashBonusEffectView(logic::Game* game, core::Session* session)
    : ParticlesBonusEffectView(game, session, logic::bonus::bonus_disable_trash) {
  start_burst();
}

}  // namespace corva::tidewell::gui
