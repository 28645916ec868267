#pragma once

// The arithmetic of perk steps, shared by the perk views and the perks
// screen. A perk's value runs from 0 to 1 in page-size steps; the steps are
// counted in integers so that the last one lands exactly on 1 whatever the
// page size (twelve sums of 1/12 in floats fall short of 1).

#include <memory>

namespace corva::tidewell::core {
class CampaignPlayer;
class PerkSettings;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::gui {

// At least 1: a page size of 0 would divide by zero.
int perk_page_size(const core::PerkSettings& perk);
// The price of one step. A priced perk whose page size exceeds its price
// still costs 1 a step: the integer division would give its steps away.
int perk_step_cost(const core::PerkSettings& perk);
// The steps a value stands for, rounded to the nearest step.
int perk_steps(float value, int page_size);
// The value of a number of steps, exact at 0 and at the top.
float perk_value_of_steps(int steps, int page_size);

// What the views read of the player on the session's current beach; 0 for
// both without a profile or a campaign.
int current_decor_experience(const core::Session& session);
float current_perk_value(const core::Session& session, const core::PerkSettings& perk);

}  // namespace corva::tidewell::gui
