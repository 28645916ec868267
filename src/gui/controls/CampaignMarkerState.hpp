#pragma once

#include <string>

namespace corva::tidewell::gui {

// The look of a level's marker on the campaign map. "locked" has a marker
// of its own but the campaign never yields it.
enum class CampaignMarkerState : int { complete = 0, complete_gold = 1, available = 2, not_available = 3, locked = 4 };
constexpr CampaignMarkerState enum_end(CampaignMarkerState) { return static_cast<CampaignMarkerState>(5); }

// "complete", "complete-gold", "available", "not-available" or "locked";
// any other state raises.
std::string name_of(CampaignMarkerState state);

}  // namespace corva::tidewell::gui
