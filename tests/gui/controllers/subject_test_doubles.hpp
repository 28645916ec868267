/*
 * Gives tests animation and trajectory controllers with no drawing and no movement, whose public
 * fields serve both as input and as evidence. A test sets fields such as the facing or the play
 * times, lets the code under test call the virtual methods, then reads back the action or the
 * counters. Time passed to an update is ignored, so nothing here finishes by itself.
 */
#pragma once

// Stand-ins for a character's controllers in the tests of the object
// properties and timed actions: they record what is asked of them.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectFakeAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "logic/Subject.hpp"

namespace subject_test {

// Records the explicit action; a play lasts play_times[{action, direction}]
// (1 second when not listed).
class RecordingAnimationController : public corva::tidewell::gui::SubjectAnimationControllerBase {
 public:
  explicit RecordingAnimationController(std::shared_ptr<corva::tidewell::logic::Subject> subject)
      : SubjectAnimationControllerBase(std::move(subject)) {}

  void update(float) override {}
  void draw(Kite::Graphics&) override {}
  corva::math::Rectangle2<int> current_rect() const override { return {}; }
  int action() const override { return explicit_action; }
  int direction() const override { return facing; }
  // The key needs both numbers to match: with only {3, 6} set to 0.25, action 3 in direction 6
  // lasts 0.25, but in direction 0 it lasts 1.
  float play_time(int action, int direction) const override {
    const auto found = play_times.find({action, direction});
    return found == play_times.end() ? 1.0f : found->second;
  }
  void set_action(int action) override { explicit_action = action; }
  // The count tells a reset apart from an action that was never set, since both leave -1.
  void reset_action() override {
    explicit_action = -1;
    ++resets;
  }

  int explicit_action = -1;
  int resets = 0;
  int facing = 0;
  std::map<std::pair<int, int>, float> play_times;
};

// Counts updates and keeps its targets until stopped.
class CountingTrajectoryController : public corva::tidewell::gui::SubjectTrajectoryControllerBase {
 public:
  std::weak_ptr<corva::tidewell::logic::Subject> subject() const override { return {}; }
  float speed() const override { return speed_; }
  void set_speed(float speed) override { speed_ = speed; }
  // The point and the arrival callback are dropped, so arrival is never reported and the count
  // falls only through a stop.
  void move_to(const Point&, bool, ArrivalCallback) override { ++targets; }
  void move_to(const Point&, ArrivalCallback) override { ++targets; }
  int targets_count() const override { return targets; }
  bool targets_empty() const override { return targets == 0; }
  // The count rises before the hook runs, so the hook already sees the current update included.
  void update(float) override {
    ++updates;
    if (on_update) on_update();
  }
  void stop() override { targets = 0; }
  bool is_stopped() const override { return targets == 0; }
  bool is_moving() const override { return targets != 0; }
  int direction() const override { return 0; }
  corva::math::Point2<float> position() const override { return {}; }

  int targets = 0;
  int updates = 0;
  float speed_ = 0.0f;
  std::function<void()> on_update;
};

class CountingFakeController : public corva::tidewell::gui::SubjectFakeAnimationController {
 public:
  void on_game_action(const corva::tidewell::logic::GameAction&) override {}
  void update(float) override { ++updates; }
  int updates = 0;
};

}  // namespace subject_test
