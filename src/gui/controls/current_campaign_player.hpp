#pragma once

#include <memory>

namespace corva::tidewell::core {
class CampaignPlayer;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::gui {

// The campaign of the session's current profile; empty when there is no
// profile or the profile has no campaign yet. Controls that show the
// player's money or progress read it through here and show nothing new
// without one.
std::shared_ptr<core::CampaignPlayer> current_campaign_player(const core::Session& session);

}  // namespace corva::tidewell::gui
