#pragma once

#include "logic/BuildingKind.hpp"

namespace corva::tidewell::gui {

// The buildings a customer would use get no view on a search level, which
// has no customers: lounges, playgrounds, aquaparks and towers.
bool is_viewless_on_search_level(logic::BuildingKind kind);

}  // namespace corva::tidewell::gui
