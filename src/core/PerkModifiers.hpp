#pragma once

#include <functional>
#include <string>

#include "core/PerkKind.hpp"

namespace corva::tidewell::core {

class CampaignPlayer;
class PerksSettings;

// Turns a base game value (a speed, a price, a time) into the value that the
// current player's perks on the current beach give. It keeps no state: every
// call reads the session's current beach, that beach's perks and the player's
// perk value there (0 when not bought, 1 when fully bought).
class PerkModifiers {
 public:
  // Built by the session with itself. It reads, at every call, the session's
  // `current_beach_id` and `beach` (id) → shared BeachDescriptor, and the
  // `perk_value` (beach id, kind) of the CampaignPlayer that the session's
  // `current_profile` finds (`find_property<CampaignPlayer>`), which must exist.
  template <class Session>
  explicit PerkModifiers(Session* session);

  // The base value when the current beach does not offer the perk. A perk of
  // one step gives the first end of its range as the value itself once bought
  // (the base value until then); otherwise the value changes by a percentage
  // that runs from the first end of the range at perk value 0 to the second
  // at 1. A positive base value never comes out below the smaller of itself
  // and 1.
  float apply(PerkKind kind, float value) const;

  float seller_speed(float value) const { return apply(perk_seller_speed, value); }
  float item_price(float value) const { return apply(perk_item_price, value); }
  float waiting_time(float value) const { return apply(perk_waiting_time, value); }
  float bonus_lifetime(float value) const { return apply(perk_bonus_lifetime, value); }
  float click_chain_money(float value) const { return apply(perk_click_chain_money, value); }
  float shark_cycles(float value) const { return apply(perk_shark_cycles, value); }
  float cleaner_woman_speed(float value) const { return apply(perk_cleaner_woman_speed, value); }
  float cleaner_robot_speed(float value) const { return apply(perk_cleaner_robot_speed, value); }
  float cleaner_robot_slots(float value) const { return apply(perk_cleaner_robot_slots, value); }
  float shark_damage_hits(float value) const { return apply(perk_shark_damage_hits, value); }
  float customer_entering_speed(float value) const { return apply(perk_customer_entering_speed, value); }
  float hint_recharge_time(float value) const { return apply(perk_hint_recharge_time, value); }

 private:
  // What a call reads of the session; bound to the session at construction,
  // so that this unit does not depend on the session's own header.
  struct SessionReaders {
    std::function<std::string()> current_beach_id;
    std::function<const PerksSettings&(const std::string& beach_id)> beach_perks;
    std::function<float(const std::string& beach_id, PerkKind kind)> perk_value;
  };

  explicit PerkModifiers(SessionReaders readers) : readers_(std::move(readers)) {}

  SessionReaders readers_;
};

template <class Session>
PerkModifiers::PerkModifiers(Session* session)
    : PerkModifiers(SessionReaders{
          [session] { return std::string(session->current_beach_id()); },
          [session](const std::string& beach_id) -> const PerksSettings& {
            return session->beach(beach_id)->perks_settings();
          },
          [session](const std::string& beach_id, PerkKind kind) {
            return session->current_profile()->template find_property<CampaignPlayer>()->perk_value(beach_id, kind);
          }}) {}

}  // namespace corva::tidewell::core
