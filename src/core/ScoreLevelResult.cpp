/*
 * Compares and stores a level result by its single enumeration value.
 */
#include "core/ScoreLevelResult.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::tidewell::core {

bool ScoreLevelResult::equal(const LevelResultI& other) const {
  return value_ == same_result_class<ScoreLevelResult>(other).value_;
}

bool ScoreLevelResult::less(const LevelResultI& other) const {
  // The casts to int keep the order signed whatever type underlies the enumeration.
  return static_cast<int>(value_) < static_cast<int>(same_result_class<ScoreLevelResult>(other).value_);
}

void ScoreLevelResult::save(corva::io::OStream& stream) const { stream << record_version << value_; }

void ScoreLevelResult::load(corva::io::IStream& stream) {
  std::int32_t version = 0;
  // The version is read to reach the value behind it and is not tested.
  stream >> version >> value_;
}

}  // namespace corva::tidewell::core
