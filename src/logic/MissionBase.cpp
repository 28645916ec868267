/*
 * Holds the state common to the missions: the kind, the game, the clock with its limit and the
 * stop flag. update moves the clock and then runs on_update, which goes on being called after the
 * mission is over; is_over reads the same clock and limit.
 */
#include "logic/MissionBase.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.MissionBase", corva::log_channel_info, 0);

struct MissionBase::Impl {
  MissionKind kind;
  Game* game = nullptr;
  float elapsed = 0;
  bool stopped = false;
  float time_limit = 0;

  bool has_time_limit() const { return time_limit > 0; }
};

MissionBase::MissionBase(MissionKind kind) : impl(std::make_unique<Impl>()) { impl->kind = kind; }

MissionBase::~MissionBase() = default;

void MissionBase::process_actions(const GameAction*, int) {}

void MissionBase::add_money(int) {}

int MissionBase::task_slot_count() const { return 1; }

MissionKind MissionBase::kind() const { return impl->kind; }

void MissionBase::set_game(Game* game) { impl->game = game; }

void MissionBase::update(float dt) {
  // The clock may take one step past the limit, as is_over needs it strictly above: with a limit
  // of 60 and steps of 0.5, 60 still advances to 60.5, where it stays.
  if (!is_completed() && (!impl->has_time_limit() || impl->elapsed <= impl->time_limit)) impl->elapsed += dt;
  on_update(dt);
}

bool MissionBase::is_over() const {
  return is_completed() || (impl->has_time_limit() && impl->time_limit < impl->elapsed);
}

float MissionBase::elapsed_time() const { return impl->elapsed; }

void MissionBase::set_time_limit(float seconds) { impl->time_limit = seconds; }

void MissionBase::stop() { impl->stopped = true; }

bool MissionBase::is_stopped() const { return impl->stopped; }

}  // namespace corva::tidewell::logic
