/*
 * Works out what a level earned from the player's campaign data and the level's settings. The
 * reset call takes the starting figures and finish adds to them, so each finish needs its own
 * reset before it: a second finish would count the money again. The level lookups go by the
 * session's current beach and level, which must not change between the two calls.
 */
#include "gui/screens/LevelStatistics.hpp"

#include <memory>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelFinishSettings.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// Needs a session whose current profile carries a CampaignPlayer.
const core::CampaignPlayer& campaign_of(const core::Session& session) {
  return *session.current_profile()->find_property<core::CampaignPlayer>();
}

const core::LevelCommonSettings& level_settings_of(const core::Session& session) {
  return session.level_descriptor(session.current_beach_id(), session.current_level_id())
      .descriptor()
      ->common_settings();
}

bool is_stored_gold(const core::Session& session) {
  // The cast gives null for a missing result as well as for one of another type; both count as not
  // gold.
  const auto result = std::dynamic_pointer_cast<core::CampaignLevelResult>(
      campaign_of(session).level_result(session.current_beach_id(), session.current_level_id()));
  return result && result->value() == core::level_result_gold_time;
}

}  // namespace

void LevelStatistics::reset(const core::Session& session) {
  const core::CampaignPlayer& campaign = campaign_of(session);
  start_money = final_money = campaign.money();
  finish_money = 0;
  bonus_money = 0;
  start_experience = final_experience = campaign.decor_experience(session.current_beach_id());
  expert_experience = 0;
  time = 0;
  gold_time = level_settings_of(session).gold_time();
  was_gold = is_stored_gold(session);
}

void LevelStatistics::finish(const core::Session& session, float mission_time) {
  const core::CampaignPlayer& campaign = campaign_of(session);
  const core::LevelCommonSettings& settings = level_settings_of(session);
  const core::LevelFinishSettings& reward = settings.finish_settings();
  finish_money = reward.inc_money();
  // After a reset final_money equals start_money. With a start of 100, 130 in the campaign now and
  // a reward of 50 it becomes 100 + 50 + 130 - 100 = 180, so 80 were earned. The gold bonus is
  // kept apart and is not part of this sum.
  final_money += finish_money + campaign.money() - start_money;
  time = mission_time;
  // Only a level still in the open state grants experience.
  if (campaign.level_state(session.current_beach_id(), session.current_level_id()) == core::level_state_open)
    final_experience += static_cast<std::int32_t>(reward.inc_experience());
  if (!is_gold_time()) return;
  // The sooner within the gold time, the larger the bonus; is_gold_time
  // guarantees a gold time above 0 to divide by.
  const float time_share = 1.0f - time / gold_time;
  // With 60 of 80 seconds used the share is 0.25, so a gold money of 100 and an additional 40 give
  // 110. Finishing exactly at the gold time gives a share of 0 and the plain gold money.
  bonus_money = static_cast<std::int32_t>(static_cast<float>(settings.gold_money()) +
                                          time_share * logic::config_keys::game_additional_gold_money.value());
  if (!was_gold)
    expert_experience = static_cast<std::int32_t>(logic::config_keys::game_experience_gold_increment.value());
}

}  // namespace corva::tidewell::gui
