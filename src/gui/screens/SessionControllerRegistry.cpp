/*
 * Binds the registry to the screen system and the profiles, which must outlive it.
 */
#include "gui/screens/SessionControllerRegistry.hpp"

namespace corva::tidewell::gui {

SessionControllerRegistry::SessionControllerRegistry(ScreenSystem& screen_system, core::Profiles& profiles)
    : screen_system_(screen_system), profiles_(profiles) {}

}  // namespace corva::tidewell::gui
