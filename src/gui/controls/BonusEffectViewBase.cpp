/*
 * Builds a bonus kind's skin path by joining a fixed root and the kind's name.
 */
#include "gui/controls/BonusEffectViewBase.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/game/bonuses-effects";

}  // namespace

std::string bonus_effect_skin_path(logic::bonus::BonusKind kind) {
  return skin_id + "/" + logic::bonus::name_of(kind);
}

}  // namespace corva::tidewell::gui
