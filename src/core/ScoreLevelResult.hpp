#pragma once

#include <cstdint>

#include "core/LevelResultE.hpp"
#include "core/LevelResultI.hpp"
#include "corva/type_name.hpp"

namespace corva::tidewell::core {

// A level result the system reads from files but never creates: a LevelResultE
// compared signed, stored as an enumeration byte with the range 0 to 3.
class ScoreLevelResult : public LevelResultI {
 public:
  static constexpr std::int32_t record_version = 0;

  ScoreLevelResult() = default;
  explicit ScoreLevelResult(LevelResultE value) : value_(value) {}

  LevelResultE value() const { return value_; }

  bool equal(const LevelResultI& other) const override;
  bool less(const LevelResultI& other) const override;

  void save(corva::io::OStream& stream) const override;
  void load(corva::io::IStream& stream) override;

 private:
  LevelResultE value_ = level_result_completed;
};

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::ScoreLevelResult, "class corva::tidewell::core::ScoreLevelResult");
