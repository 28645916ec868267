/*
 * Runs a started search level frame by frame and brings it to its end. Each update hands out the
 * waiting game actions, advances the game, the renderers and the controls, and then, once a
 * game_over action has set mission_over, counts down the closing animation until finish_level
 * calls the owner's handler. Pausing and resuming keep the two renderer managers in step with the
 * game.
 */
#include <cmath>
#include <vector>

#include "core/LevelCommonSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/Session.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/controllers/TutorialRequests.hpp"
#include "gui/controls/ItemsRangerControl.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/renderers/DarknessControl.hpp"
#include "logic/GameAction.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

void GameDesktopSearching::Impl::update(float dt) {
  if (!started) return;
  if (tutorial_requests) tutorial_requests->update();
  // Taken before game.update, so an action queued during that call waits for the next frame.
  process_game_actions();
  game.update(dt);
  scene_renderers.update(dt);
  effect_renderers.update(dt);
  picker->update(dt);
  interface->update(dt);
  follow_seller_with_torch();
  top_render->update(dt);
  moon_render->update(dt);
  if (!mission_over || level_end_reported) return;
  if (mission_over_time > 0) {
    mission_over_render->update(dt);
    mission_over_time -= dt;
  }
  // Tested apart from the countdown, not as its else: with 0.05 left and a dt of 0.1 the time
  // falls to -0.05 and the level ends in this same call.
  if (mission_over_time <= 0) finish_level();
}

void GameDesktopSearching::Impl::process_game_actions() {
  const int n = game.actions_count();
  if (n <= 0) return;
  std::vector<logic::GameAction> batch(static_cast<std::size_t>(n));
  // The actions are copied out before any is dispatched, and only the number really taken is
  // passed on, not the size of the batch.
  const int taken = game.take_actions(batch.data(), n);
  dispatch_game_actions(batch.data(), taken);
}

void GameDesktopSearching::Impl::dispatch_game_actions(const logic::GameAction* actions, int n) {
  game.process_actions(actions, n);
  session.process_game_actions(actions, static_cast<unsigned>(n));
  for (int i = 0; i < n; ++i) on_game_action(actions[i]);
}

void GameDesktopSearching::Impl::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::game_started:
      obstacles().clear_obstacle_images();
      break;
    case logic::game_over:
      on_game_over();
      break;
    default:
      break;
  }
}

// A missing or empty mission-over animation ends the level at the next
// frame rather than never.
void GameDesktopSearching::Impl::on_game_over() {
  mission_over = true;
  mission_over_time = mission_over_render->has_animation() ? mission_over_render->play_time() : 0.0f;
  // Written as a negated test so that NaN becomes zero too; NaN would fail both comparisons in
  // update() and the level would never finish.
  if (!(mission_over_time > 0)) mission_over_time = 0;
  interface->disable();
}

void GameDesktopSearching::Impl::follow_seller_with_torch() {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!seller) return;
  const math::Point2<float>& at = seller->position();
  darkness->set_torch_position({static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))});
}

// Complete when the mission ended within the level's time (a level without
// a time cannot be late), failed otherwise; reported once.
void GameDesktopSearching::Impl::finish_level() {
  // Set before the handler runs, so an update() made from inside it cannot report the end again.
  level_end_reported = true;
  const std::shared_ptr<logic::MissionBase>& mission = game.mission();
  const float limit = level().common_settings().level_time();
  // With a limit of 120, an elapsed time of 120 is still complete and 120.5 is failed; without a
  // mission the level counts as failed whatever the limit.
  const bool complete = mission && (limit <= 0 || mission->elapsed_time() <= limit);
  const Handler& handler = complete ? owner.level_complete_handler() : owner.level_failed_handler();
  if (handler) handler();
}

void GameDesktopSearching::Impl::pause() {
  game.pause();
  scene_renderers.pause();
  effect_renderers.pause();
}

// The managers' pause is not counted: they go on with the last resume.
void GameDesktopSearching::Impl::resume() {
  game.resume();
  if (game.is_paused()) return;
  scene_renderers.resume();
  effect_renderers.resume();
}

}  // namespace corva::tidewell::gui
