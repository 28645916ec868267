#pragma once

// Watches a resort level while a test plays it and fails the test, naming
// the character and the moment, when the level's characters get stuck: a
// walk that makes no progress, a timed hold that outlasts its time, a ride
// that ends without serving its customer, a parking slot kept by a customer
// who has gone, a seller held longer than its longest action, a cleaning
// robot whose queue does not empty. It only reads the level; it never
// changes what the level does.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corva/math/Point2.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::tidewell::gui {
class GameDesktop;
class SubjectSpecialActionControllerBase;
}  // namespace corva::tidewell::gui
namespace corva::tidewell::logic {
class Customer;
class Subject;
}  // namespace corva::tidewell::logic

namespace screens_test {

class PlayWatchdog : public corva::tidewell::logic::GameActionListener {
 public:
  // A walker marked moving that has not got this far from where it stood...
  static constexpr float progress_pixels = 4.0f;
  // ...in this long is stuck.
  static constexpr float stuck_walk_seconds = 5.0f;
  // A timed hold may outlast its duration by this much (the frame it starts
  // in, the update order of the controllers).
  static constexpr float hold_grace_seconds = 1.0f;
  // A ride that ends by itself serves its customer within this time (the
  // served action is dispatched at the next frame).
  static constexpr float serve_after_ride_seconds = 1.0f;
  // The cleaning robot cleans one piece of its queue within this time while
  // trash lies on the beach (a walk across it and the cleaning).
  static constexpr float robot_queue_seconds = 60.0f;

  // A watchdog listening to the desktop's game actions; the desktop holds it
  // as its listener and must be alive whenever after_frame is called.
  static std::shared_ptr<PlayWatchdog> watch(corva::tidewell::gui::GameDesktop& desktop);
  explicit PlayWatchdog(corva::tidewell::gui::GameDesktop& desktop);
  ~PlayWatchdog() override;

  // The desktop has played a frame of dt seconds: every check runs, unless
  // the level is not started or is paused.
  void after_frame(float dt);

  void on_game_action(const corva::tidewell::logic::GameAction& action) override;
  bool is_finished() override { return false; }

  const corva::tidewell::gui::GameDesktop& desktop() const { return desktop_; }

 private:
  using Action = corva::tidewell::gui::SubjectSpecialActionControllerBase;

  // One timed hold of one action controller, as first seen.
  struct Hold {
    std::weak_ptr<const Action> action;
    float held_for = 0;
    bool reported = false;
  };
  struct Character {
    std::weak_ptr<corva::tidewell::logic::Subject> subject;
    std::string name;
    // The walk.
    corva::math::Point2<float> anchor;
    float stuck_for = 0;
    bool stuck_reported = false;
    // One per subject action controller, then the customer action controller.
    std::vector<Hold> holds;
    // A customer: gone from the level, last served, its ride.
    bool disappeared = false;
    float served_at = -1;
    std::weak_ptr<const Action> ride;
    bool riding = false;
    float ride_began = 0;
    // The end of a ride that has not served its customer yet; -1 for none.
    float unserved_since = -1;
  };

  void track(const std::shared_ptr<corva::tidewell::logic::Subject>& subject, const std::string& name);
  void track_characters();
  std::shared_ptr<corva::tidewell::logic::Customer> customer_of(const Character& character) const;
  std::string at(const Character& character) const;

  void check_walk(Character& character, float dt);
  void check_hold(Character& character, Hold& hold, const std::shared_ptr<const Action>& running, float dt);
  void check_holds(Character& character, float dt);
  void check_ride(Character& character);
  void check_parking();
  void check_seller_busy(float dt);
  void check_robot_queue(float dt);
  float seller_longest_action() const;

  corva::tidewell::gui::GameDesktop& desktop_;
  // Game time played since the watch began.
  float played_ = 0;
  // By serial, so that checks run in the same order on every run.
  std::map<std::uint64_t, Character> characters_;
  std::map<std::uint64_t, bool> parking_reported_;
  float seller_held_for_ = 0;
  bool seller_held_reported_ = false;
  unsigned robot_queued_ = 0;
  float robot_waited_ = 0;
  bool robot_reported_ = false;
};

// Keeps a watchdog on whichever resort level is being played: a new one for
// each new desktop, none while there is no level.
class LevelWatch {
 public:
  // After a frame of dt seconds of the desktop, which may be null.
  void after_frame(corva::tidewell::gui::GameDesktop* desktop, float dt);

 private:
  // The desktop holds the watchdog: it goes with its level.
  std::weak_ptr<PlayWatchdog> watchdog_;
};

}  // namespace screens_test
