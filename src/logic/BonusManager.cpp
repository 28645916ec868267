/*
 * Runs the bonuses of a game from a waiting queue through an active list to their end. Each update
 * drops finished bonuses, steps the active ones, lets the controllers add new ones, and starts at
 * most one that waits. The game is told of each start and end by an action.
 */
#include "logic/BonusManager.hpp"

#include <list>
#include <vector>

#include "corva/LogChannel.hpp"
#include "logic/BonusBase.hpp"
#include "logic/BonusController.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.BonusManager", corva::log_channel_info, 0);

struct BonusManager::Impl {
  Game* game;
  std::list<std::shared_ptr<BonusBase>> pending;
  std::list<std::shared_ptr<BonusBase>> active;
  std::vector<std::shared_ptr<BonusController>> controllers;

  void drop_finished() {
    for (auto it = active.begin(); it != active.end();) {
      if (!(*it)->is_finished()) {
        ++it;
        continue;
      }
      // This copy keeps the bonus alive while the game detaches it and its list entry is erased.
      const std::shared_ptr<BonusBase> bonus = *it;
      game->add_action(make_game_action_bonus_disappeared(bonus));
      game->detach(bonus);
      it = active.erase(it);
    }
  }

  // Takes one bonus per call, oldest first: three added together start over three updates.
  void activate_next_pending() {
    if (pending.empty()) return;
    const std::shared_ptr<BonusBase> bonus = pending.front();
    pending.pop_front();
    active.push_back(bonus);
    game->attach(bonus);
    game->add_action(make_game_action_bonus_appeared(bonus));
  }
};

BonusManager::BonusManager(Game* game) : impl(std::make_unique<Impl>()) { impl->game = game; }

BonusManager::~BonusManager() = default;

// A bonus started at the end gets its first step in the next update; one that finishes while being
// stepped stays active until then.
void BonusManager::update(float dt) {
  impl->drop_finished();
  for (const auto& bonus : impl->active) bonus->update_all(dt);
  // A controller's new bonus goes to the pending list, which nothing here walks.
  for (const auto& controller : impl->controllers) controller->update(dt);
  impl->activate_next_pending();
}

// Controllers see the whole batch before any active bonus does.
void BonusManager::process_actions(const GameAction* actions, int n) {
  for (const auto& controller : impl->controllers) controller->process_actions(actions, n);
  for (const auto& bonus : impl->active) bonus->process_actions(actions, n);
}

void BonusManager::add_bonus(const std::shared_ptr<BonusBase>& bonus) { impl->pending.push_back(bonus); }

void BonusManager::add_controller(const std::shared_ptr<BonusController>& controller) {
  impl->controllers.push_back(controller);
}

// Only active bonuses were attached, so only they are detached, and no disappearance is reported.
// Controllers go as well and have to be added again.
void BonusManager::reset() {
  for (const auto& bonus : impl->active) impl->game->detach(bonus);
  impl->pending.clear();
  impl->active.clear();
  impl->controllers.clear();
}

}  // namespace corva::tidewell::logic
