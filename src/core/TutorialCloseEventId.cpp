/*
 * Turns a close event's document name into its enum value through a table whose order carries the
 * meaning. A new kind needs its name at the position of its number, as a name put in earlier would
 * shift those after it.
 */
#include "core/TutorialCloseEventId.hpp"

#include "corva/enum_names.hpp"

namespace corva::tidewell::core {

namespace {

// Index = TutorialCloseEventId.
const char* const names[] = {
    "close-event-screen-changed",
    "close-event-walking-customer-selected",
    "close-event-upgrade-selected",
    "close-event-customer-order-selected",
    "close-event-trash-selected",
    "close-event-recycle-bin-selected",
    "close-event-building-selected",
    "close-event-building-item-selected",
    "close-event-upgrades-screen-open",
    "close-event-campaign-play-button-selected",
    "close-event-shark-dived",
    "close-event-left-mouse-button-pressed",
    "close-event-hint-selected",
    "close-event-lifetime",
    "close-event-decors-upgrade-tab-selected",
    "close-event-perks-button-selected",
    "close-event-self-closed",
    "close-event-perk-selected",
};

}  // namespace

// The position found becomes the value: "close-event-hint-selected" is entry 12, which is
// close_event_hint_selected. The location and message serve the error for an unknown name.
TutorialCloseEventId tutorial_close_event_type_of(std::string_view name) {
  return corva::enum_value<TutorialCloseEventId>(
      names, name,
      SourceLocation{".\\Core\\TutorialCloseEventId", 65, "corva::tidewell::core::tutorial_close_event_type_of"},
      "Attempt to take non-existent tutorial close event id by its name: '");
}

}  // namespace corva::tidewell::core
