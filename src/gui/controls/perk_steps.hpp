#pragma once

// The arithmetic of perk steps, shared by the perk views and the perks
// screen. A perk's value runs from 0 to 1 in page-size steps; the steps are
// counted in integers so that the last one lands exactly on 1 whatever the
// page size (twelve sums of 1/12 in floats fall short of 1).

#include <memory>

namespace corva::tidewell::core {
enum PerkKind : int;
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

// Perks shown as a switch, on or off: each is bought whole, in one purchase
// at its whole price, whatever number of steps its settings give the
// perk's effect (the effect of a full value). The others are sliders,
// bought a step at a time.
bool is_switch_perk(core::PerkKind kind);
// What the value of a switch perk has been paid: the whole price when it is
// on. A value part way up counts its steps at their price: an earlier
// version of the game sold a switch of several steps one step at a time.
int perk_switch_paid(const core::PerkSettings& perk, float value);
// What turning a switch perk on costs from the value: the rest of its price.
int perk_switch_price(const core::PerkSettings& perk, float value);
// What the perk's next purchase costs from the value: the rest of a switch,
// one step of a slider.
int perk_purchase_cost(const core::PerkSettings& perk, float value);

// What the views read of the player on the session's current beach; 0 for
// both without a profile or a campaign.
int current_decor_experience(const core::Session& session);
float current_perk_value(const core::Session& session, const core::PerkSettings& perk);

}  // namespace corva::tidewell::gui
