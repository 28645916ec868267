#pragma once

#include <cstdint>

#include "core/LevelResultE.hpp"
#include "core/LevelResultI.hpp"
#include "corva/type_name.hpp"

namespace corva::tidewell::core {

// The result the campaign keeps for a completed level: one byte holding a
// LevelResultE, compared unsigned. The byte is read as stored, without a range
// test.
class CampaignLevelResult : public LevelResultI {
 public:
  static constexpr std::int32_t record_version = 0;

  CampaignLevelResult() = default;
  explicit CampaignLevelResult(LevelResultE value) { set(value); }

  void set(LevelResultE value) { value_ = static_cast<std::uint8_t>(value); }
  std::uint8_t value() const { return value_; }

  bool equal(const LevelResultI& other) const override;
  bool less(const LevelResultI& other) const override;

  void save(corva::io::OStream& stream) const override;
  void load(corva::io::IStream& stream) override;

 private:
  std::uint8_t value_ = 0;
};

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::CampaignLevelResult, "class corva::tidewell::core::CampaignLevelResult");
