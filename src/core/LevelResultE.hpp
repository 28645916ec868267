#pragma once

#include "corva/type_name.hpp"

namespace corva::io {
class OStream;
class IStream;
}  // namespace corva::io

namespace corva::tidewell::core {

// The value of a level result, stored in one byte with the range 0 to 3. The
// campaign gives 1 for a level finished within its gold time and 0 for any
// other completion; 2 and 3 are valid stored values that it never gives.
enum LevelResultE : int {
  level_result_completed = 0,
  level_result_gold_time = 1,
  level_result_count = 4
};

// The end of the values, for corva::increment_enum.
constexpr LevelResultE enum_end(LevelResultE) { return level_result_count; }

// One byte in object streams; reading accepts 0 to 3 and fails the stream on
// anything else.
corva::io::OStream& operator<<(corva::io::OStream& stream, LevelResultE value);
corva::io::IStream& operator>>(corva::io::IStream& stream, LevelResultE& value);

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::LevelResultE, "enum corva::tidewell::core::LevelResultE");
