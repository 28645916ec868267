#include "core/save_types.hpp"

#include "core/CampaignLevelResult.hpp"
#include "core/Profile.hpp"
#include "core/ScoreLevelResult.hpp"
#include "corva/Factory.hpp"

namespace corva::tidewell::core {

namespace {

// In the order of the save types; the campaign and the tutorial progress
// register theirs beside their classes.
corva::Factory<Profile, 3> profile_factory;
corva::Factory<ScoreLevelResult, 3> score_level_result_factory;
corva::Factory<CampaignLevelResult, 3> campaign_level_result_factory;

}  // namespace

void link_save_types() {}

}  // namespace corva::tidewell::core
