#pragma once

#include "corva/type_name.hpp"

namespace corva::io {
class OStream;
class IStream;
}  // namespace corva::io

namespace corva::tidewell::core {

// The campaign state of a level. A level without a stored state counts as
// locked. Saved campaigns hold it as one byte.
enum LevelState : int {
  level_state_open = 0,  // playable, not yet passed: the level to play next
  level_state_passed = 1,
  level_state_locked = 2,
  level_state_count
};

// The end of the values, for corva::increment_enum.
constexpr LevelState enum_end(LevelState) { return level_state_count; }

// One byte in object streams; reading accepts 0 to 2 and fails the stream on
// anything else.
corva::io::OStream& operator<<(corva::io::OStream& stream, LevelState state);
corva::io::IStream& operator>>(corva::io::IStream& stream, LevelState& state);

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::LevelState, "enum corva::tidewell::core::LevelState");
