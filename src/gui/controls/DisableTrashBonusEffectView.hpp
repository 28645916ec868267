#pragma once

#include "gui/controls/ParticlesBonusEffectView.hpp"

namespace corva::tidewell::gui {

// One burst of "root/game/bonuses-effects/disable-trash" as the bonus comes.
class DisableTrashBonusEffectView : public ParticlesBonusEffectView {
 public:
  DisableTrashBonusEffectView(logic::Game* game, core::Session* session);
};

}  // namespace corva::tidewell::gui
