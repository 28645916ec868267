/*
 * One template supplies the data class for close events that have nothing to compare, and each
 * alias below fixes it to one event kind. The parameter Kind is not used in the body; it only
 * makes each alias a distinct type. Since a match is granted without looking at the other data,
 * code that pairs an event with an action has to compare the kinds itself.
 */
#pragma once

#include "core/TutorialCloseEventData.hpp"
#include "core/TutorialCloseEventId.hpp"

namespace corva::tidewell::core {

// The data of the close events that carry nothing: any event of the kind
// matches, and the tutorial document gives them no attributes.
template <TutorialCloseEventId Kind>
class TutorialCloseEventPlain : public TutorialCloseEventData {
 public:
  // The argument stays unnamed because it is not read: even data of another class gets true here,
  // where TutorialCloseEventOfItem would answer false.
  bool matches(const TutorialCloseEventData&) const override { return true; }
};

using TutorialCloseEventWalkingCustomerSelected = TutorialCloseEventPlain<close_event_walking_customer_selected>;
using TutorialCloseEventUpgradeSelected = TutorialCloseEventPlain<close_event_upgrade_selected>;
using TutorialCloseEventTrashSelected = TutorialCloseEventPlain<close_event_trash_selected>;
using TutorialCloseEventRecycleBinSelected = TutorialCloseEventPlain<close_event_recycle_bin_selected>;
using TutorialCloseEventBuildingSelected = TutorialCloseEventPlain<close_event_building_selected>;
using TutorialCloseEventUpgradesScreenOpen = TutorialCloseEventPlain<close_event_upgrades_screen_open>;
using TutorialCloseEventCampaignPlayButtonSelected = TutorialCloseEventPlain<close_event_campaign_play_button_selected>;
using TutorialCloseEventSharkDived = TutorialCloseEventPlain<close_event_shark_dived>;
using TutorialCloseEventLeftMouseButtonPressed = TutorialCloseEventPlain<close_event_left_mouse_button_pressed>;
using TutorialCloseEventHintSelected = TutorialCloseEventPlain<close_event_hint_selected>;
using TutorialCloseEventDecorsUpgradeTabSelected = TutorialCloseEventPlain<close_event_decors_upgrade_tab_selected>;
using TutorialCloseEventPerksButtonSelected = TutorialCloseEventPlain<close_event_perks_button_selected>;
using TutorialCloseEventSelfClosed = TutorialCloseEventPlain<close_event_self_closed>;
using TutorialCloseEventPerkSelected = TutorialCloseEventPlain<close_event_perk_selected>;

}  // namespace corva::tidewell::core
