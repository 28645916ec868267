#pragma once

#include <functional>
#include <limits>
#include <memory>

namespace corva::tidewell::logic {
class Game;
class Subject;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class SubjectSpecialActionControllerBase;

// Makes any character (seller, rescuer, shark, the cleaners) play one action
// of its animation controller for a while, standing still, then lets its
// action be derived again and reports the end. One entry per character: a
// new start ends an interruptible running action first (its finish runs) and
// is dropped while a non-interruptible one runs. Writes "Freeze N" and
// "Unfreeze N" on the general log channel. The action of a character that
// is gone is forgotten without its finish. Game thread only.
class SubjectActionController {
 public:
  using Callback = std::function<void()>;

  // For start_action_for: a hold that lasts until the action is removed or
  // an interruptible restart ends it. Any other duration of 0 or less ends at
  // the next update.
  static constexpr float hold_until_stopped = std::numeric_limits<float>::infinity();

  // game: the level's game, not owned.
  explicit SubjectActionController(logic::Game* game);
  // Releases every running action without ending it.
  ~SubjectActionController();
  SubjectActionController(const SubjectActionController&) = delete;
  SubjectActionController& operator=(const SubjectActionController&) = delete;

  // Advances every running action; ended ones are forgotten afterwards.
  void update(float dt);

  // The subject has a running action.
  bool has_action(const std::shared_ptr<logic::Subject>& subject) const;
  // The subject has a running action that a new start may end.
  bool is_interruptible(const std::shared_ptr<logic::Subject>& subject) const;
  // The character's running hold, for reading only; empty when it has none.
  std::shared_ptr<const SubjectSpecialActionControllerBase> running_action(
      const std::shared_ptr<logic::Subject>& subject) const;
  // Ends an interruptible action (its finish runs) and forgets the entry. A
  // non-interruptible one is forgotten without its finish: the subject stays
  // frozen in its action and the callback never runs.
  void remove_action(const std::shared_ptr<logic::Subject>& subject);

  // Holds the subject for one play of the action, in the direction its
  // animation controller faces now.
  void start_action(const std::shared_ptr<logic::Subject>& subject, int action, bool interruptible,
                    Callback callback);
  // Holds the subject for duration seconds.
  void start_action_for(const std::shared_ptr<logic::Subject>& subject, int action, float duration,
                        bool interruptible, Callback callback);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
