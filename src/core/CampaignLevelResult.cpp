/*
 * Orders campaign results by their stored byte and streams them as a version followed by that
 * byte. Comparisons go through same_result_class, and load() reads the two values in the order
 * save() writes them.
 */
#include "core/CampaignLevelResult.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::tidewell::core {

bool CampaignLevelResult::equal(const LevelResultI& other) const {
  return value_ == same_result_class<CampaignLevelResult>(other).value_;
}

bool CampaignLevelResult::less(const LevelResultI& other) const {
  return value_ < same_result_class<CampaignLevelResult>(other).value_;
}

void CampaignLevelResult::save(corva::io::OStream& stream) const { stream << record_version << value_; }

void CampaignLevelResult::load(corva::io::IStream& stream) {
  std::int32_t version = 0;
  stream >> version >> value_;
}

}  // namespace corva::tidewell::core
