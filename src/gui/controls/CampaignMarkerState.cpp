/*
 * Gives each marker state the name that the level markers use in their skin paths.
 */
#include "gui/controls/CampaignMarkerState.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::gui {

namespace {
// Indexed by the state's value, so the order must match CampaignMarkerState.
constexpr const char* marker_state_names[] = {"complete", "complete-gold", "available", "not-available", "locked"};
}

std::string name_of(CampaignMarkerState state) {
  return corva::enum_name(marker_state_names, state, CORVA_HERE,
                          "Attempt to take non-existent campaign marker state name by campaign marker state id: '");
}

}  // namespace corva::tidewell::gui
