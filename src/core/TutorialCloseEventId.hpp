#pragma once

#include <cstdint>
#include <string_view>

namespace corva::tidewell::core {

// The kinds of tutorial close events, as the tutorial document names them
// ("close-event-screen-changed" is 0).
enum TutorialCloseEventId : std::int32_t {
  close_event_screen_changed = 0,
  close_event_walking_customer_selected = 1,
  close_event_upgrade_selected = 2,
  close_event_customer_order_selected = 3,
  close_event_trash_selected = 4,
  close_event_recycle_bin_selected = 5,
  close_event_building_selected = 6,
  close_event_building_item_selected = 7,
  close_event_upgrades_screen_open = 8,
  close_event_campaign_play_button_selected = 9,
  close_event_shark_dived = 10,
  close_event_left_mouse_button_pressed = 11,
  close_event_hint_selected = 12,
  close_event_lifetime = 13,
  close_event_decors_upgrade_tab_selected = 14,
  close_event_perks_button_selected = 15,
  close_event_self_closed = 16,
  close_event_perk_selected = 17,
};

// The kind whose document name equals `name` exactly (case-sensitive); any
// other name raises std::runtime_error.
TutorialCloseEventId tutorial_close_event_type_of(std::string_view name);

}  // namespace corva::tidewell::core
