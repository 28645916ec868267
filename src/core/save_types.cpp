#include "core/save_types.hpp"

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/ScoreLevelResult.hpp"
#include "core/TutorialPlayer.hpp"
#include "corva/Factory.hpp"

namespace corva::tidewell::core {

namespace {

// In the order of the save types. The players' properties are here too: a
// factory beside its class would be left out of a program that reads the
// file without naming that class, and every file would then read as damaged.
corva::Factory<Profile, 3> profile_factory;
corva::Factory<ScoreLevelResult, 3> score_level_result_factory;
corva::Factory<CampaignLevelResult, 3> campaign_level_result_factory;
corva::Factory<CampaignPlayer, 3> campaign_player_factory;
corva::Factory<TutorialPlayer, 3> tutorial_player_factory;

}  // namespace

void link_save_types() {}

}  // namespace corva::tidewell::core
