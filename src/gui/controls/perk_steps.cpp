/*
 * Converts between a perk's value, its count of steps and money, and reads the player's side of it
 * from the current campaign. Page size and step cost are the base: the switch functions build what
 * is paid and what is left on them, and the purchase cost picks the switch or the slider rule by
 * the perk's kind.
 */
#include "gui/controls/perk_steps.hpp"

#include <algorithm>
#include <cmath>

#include "core/CampaignPlayer.hpp"
#include "core/PerkKind.hpp"
#include "core/PerkSettings.hpp"
#include "core/Session.hpp"
#include "gui/controls/current_campaign_player.hpp"

namespace corva::tidewell::gui {

int perk_page_size(const core::PerkSettings& perk) { return std::max(1, perk.page_size()); }

int perk_step_cost(const core::PerkSettings& perk) {
  const int cost = perk.price() / perk_page_size(perk);
  // A price of 3 over 5 steps divides to 0 and is raised to 1; a perk priced 0 stays free.
  return perk.price() > 0 ? std::max(1, cost) : cost;
}

int perk_steps(float value, int page_size) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0F, 1.0F) * static_cast<float>(page_size)));
}

// The page size must be at least 1, as perk_page_size() gives, because it is both the upper bound
// and the divisor.
float perk_value_of_steps(int steps, int page_size) {
  return static_cast<float>(std::clamp(steps, 0, page_size)) / static_cast<float>(page_size);
}

// This rests on the order of the enum: a kind placed after perk_cleaner_woman_speed becomes a
// switch.
bool is_switch_perk(core::PerkKind kind) { return kind >= core::perk_cleaner_woman_speed; }

int perk_switch_paid(const core::PerkSettings& perk, float value) {
  const int page_size = perk_page_size(perk);
  const int steps = perk_steps(value, page_size);
  // A full value returns the price itself because the division drops the remainder: at price 10
  // over 4 steps, a step costs 2, so 3 steps count as 6 and leave 4, while 4 steps would add up to
  // only 8.
  if (steps >= page_size) return perk.price();
  return std::min(perk.price(), steps * perk_step_cost(perk));
}

int perk_switch_price(const core::PerkSettings& perk, float value) {
  return perk.price() - perk_switch_paid(perk, value);
}

int perk_purchase_cost(const core::PerkSettings& perk, float value) {
  return is_switch_perk(perk.kind()) ? perk_switch_price(perk, value) : perk_step_cost(perk);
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
