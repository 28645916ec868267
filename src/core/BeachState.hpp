#pragma once

#include "corva/type_name.hpp"

namespace corva::io {
class OStream;
class IStream;
}  // namespace corva::io

namespace corva::tidewell::core {

// The campaign state of a beach. Saved campaigns hold it as one byte.
enum BeachState : int {
  // What CampaignPlayer::beach_state answers for a beach without a state;
  // never stored.
  beach_state_none = -1,
  beach_state_open = 0,  // playable
  beach_state_locked = 1,
  beach_state_complete = 2,  // every level passed
  beach_state_count
};

// The end of the values, for corva::increment_enum.
constexpr BeachState enum_end(BeachState) { return beach_state_count; }

// One byte in object streams; reading accepts 0 to 2 and fails the stream on
// anything else.
corva::io::OStream& operator<<(corva::io::OStream& stream, BeachState state);
corva::io::IStream& operator>>(corva::io::IStream& stream, BeachState& state);

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::BeachState, "enum corva::tidewell::core::BeachState");
