/*
 * Looks the campaign up afresh on each call, from the session's current profile to that profile's
 * CampaignPlayer property, and caches nothing.
 */
#include "gui/controls/current_campaign_player.hpp"

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"

namespace corva::tidewell::gui {

std::shared_ptr<core::CampaignPlayer> current_campaign_player(const core::Session& session) {
  const std::shared_ptr<core::Profile> profile = session.current_profile();
  return profile ? profile->find_property<core::CampaignPlayer>() : nullptr;
}

}  // namespace corva::tidewell::gui
