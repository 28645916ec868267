/*
 * Switches the mouse flag by overwriting both modifier fields, so other bits set there are
 * dropped.
 */
#include "corva/kite/screens/BasicStatic.hpp"

#include "engine/Widget.hpp"

namespace corva::kite {

void BasicStatic::set_input_transparent(bool transparent) {
  Kite::FlagsModifier& flags = widget().flagsModifier;
  flags.add = transparent ? 0 : Kite::WidgetFlagMouse;
  flags.remove = transparent ? Kite::WidgetFlagMouse : 0;
}

}  // namespace corva::kite
