#include "gui/controls/BonusesEffectsControl.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

BonusesEffectsControl& GameDesktop::bonus_effects() const { return *impl_->bonus_effects; }

void GameDesktop::Impl_::register_bonus_effects() { add_listener(bonus_effects); }

// Adopting it again puts it above the panel, made after it.
void GameDesktop::Impl_::place_bonus_effects() {
  desktop.add_child(*bonus_effects);
  bonus_effects->set_position({0, 0});
  bonus_effects->set_dimensions({screen_system.screen_width(), screen_system.screen_height()});
}

}  // namespace corva::tidewell::gui
