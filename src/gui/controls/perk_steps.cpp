#include "gui/controls/perk_steps.hpp"

#include <algorithm>
#include <cmath>

#include "core/CampaignPlayer.hpp"
#include "core/PerkSettings.hpp"
#include "core/Session.hpp"
#include "gui/controls/current_campaign_player.hpp"

namespace corva::tidewell::gui {

int perk_page_size(const core::PerkSettings& perk) { return std::max(1, perk.page_size()); }

int perk_step_cost(const core::PerkSettings& perk) {
  const int cost = perk.price() / perk_page_size(perk);
  return perk.price() > 0 ? std::max(1, cost) : cost;
}

int perk_steps(float value, int page_size) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0F, 1.0F) * static_cast<float>(page_size)));
}

float perk_value_of_steps(int steps, int page_size) {
  return static_cast<float>(std::clamp(steps, 0, page_size)) / static_cast<float>(page_size);
}

int current_decor_experience(const core::Session& session) {
  const auto campaign = current_campaign_player(session);
  return campaign ? campaign->decor_experience(session.current_beach_id()) : 0;
}

float current_perk_value(const core::Session& session, const core::PerkSettings& perk) {
  const auto campaign = current_campaign_player(session);
  return campaign ? campaign->perk_value(session.current_beach_id(), perk.kind()) : 0.0F;
}

}  // namespace corva::tidewell::gui
