#pragma once

#include <memory>

#include "core/TutorialCloseEventData.hpp"
#include "core/TutorialCloseEventId.hpp"

namespace corva::tidewell::core {

// A close event: what a tutorial action waits for, or what the player did.
struct TutorialCloseEvent {
  std::shared_ptr<TutorialCloseEventData> data;  // empty for a screen change
  TutorialCloseEventId kind = close_event_screen_changed;

  // Same kind, and this event's data accepts the other's. An event without
  // data restricts nothing; data cannot accept an event that brings none.
  bool matches(const TutorialCloseEvent& other) const {
    if (kind != other.kind) return false;
    if (!data) return true;
    return other.data && data->matches(*other.data);
  }
};

}  // namespace corva::tidewell::core
