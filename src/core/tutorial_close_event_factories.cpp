/*
 * Maps close-event kinds to functions that make default data for them. The registration fills the
 * table once, and make_tutorial_close_event_data looks a kind up in it and runs the maker. Before
 * registration every lookup answers null, just as for a kind without a maker.
 */
#include "core/tutorial_close_event_factories.hpp"

#include <map>

#include "core/TutorialCloseEventLifetime.hpp"
#include "core/TutorialCloseEventOfItem.hpp"
#include "core/TutorialCloseEventPlain.hpp"

namespace corva::tidewell::core {

namespace {

std::map<TutorialCloseEventId, TutorialCloseEventDataFactory>& factories() {
  static std::map<TutorialCloseEventId, TutorialCloseEventDataFactory> table;
  return table;
}

template <class Data>
void add_factory(TutorialCloseEventId kind) {
  // The maker captures nothing and builds a new object on each call, so two events of one kind do
  // not share their data.
  factories()[kind] = [] { return std::make_shared<Data>(); };
}

}  // namespace

void register_tutorial_close_event_factories() {
  // Tests the whole table, not single kinds: an entry added earlier from elsewhere would keep the
  // rest from being filled in.
  if (!factories().empty()) return;
  // Type and kind are paired by hand in these lines, and the compiler does not check that they
  // belong together.
  add_factory<TutorialCloseEventWalkingCustomerSelected>(close_event_walking_customer_selected);
  add_factory<TutorialCloseEventUpgradeSelected>(close_event_upgrade_selected);
  add_factory<TutorialCloseEventCustomerOrderSelected>(close_event_customer_order_selected);
  add_factory<TutorialCloseEventTrashSelected>(close_event_trash_selected);
  add_factory<TutorialCloseEventRecycleBinSelected>(close_event_recycle_bin_selected);
  add_factory<TutorialCloseEventBuildingSelected>(close_event_building_selected);
  add_factory<TutorialCloseEventBuildingItemSelected>(close_event_building_item_selected);
  add_factory<TutorialCloseEventUpgradesScreenOpen>(close_event_upgrades_screen_open);
  add_factory<TutorialCloseEventCampaignPlayButtonSelected>(close_event_campaign_play_button_selected);
  add_factory<TutorialCloseEventSharkDived>(close_event_shark_dived);
  add_factory<TutorialCloseEventLeftMouseButtonPressed>(close_event_left_mouse_button_pressed);
  add_factory<TutorialCloseEventHintSelected>(close_event_hint_selected);
  add_factory<TutorialCloseEventLifetime>(close_event_lifetime);
  add_factory<TutorialCloseEventDecorsUpgradeTabSelected>(close_event_decors_upgrade_tab_selected);
  add_factory<TutorialCloseEventPerksButtonSelected>(close_event_perks_button_selected);
  add_factory<TutorialCloseEventSelfClosed>(close_event_self_closed);
  add_factory<TutorialCloseEventPerkSelected>(close_event_perk_selected);
}

std::shared_ptr<TutorialCloseEventData> make_tutorial_close_event_data(TutorialCloseEventId kind) {
  // Uses find because operator[] would add an empty maker for an unknown kind, and the
  // registration would then take the table as filled.
  const auto found = factories().find(kind);
  return found == factories().end() ? nullptr : found->second();
}

}  // namespace corva::tidewell::core
