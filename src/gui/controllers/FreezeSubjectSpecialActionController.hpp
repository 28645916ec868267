#pragma once

#include <limits>
#include <memory>

#include "gui/controllers/SubjectSpecialActionControllerBase.hpp"

namespace corva::tidewell::gui {

// Holds a character in place for a time while its animation plays on: the
// start freezes the character's SubjectCommonProperty, the end (time run out
// or stop) unfreezes it and reports the finish, once.
class FreezeSubjectSpecialActionController : public SubjectSpecialActionControllerBase {
 public:
  // A duration that never runs out: the hold lasts until it is stopped.
  static constexpr float hold_until_stopped = std::numeric_limits<float>::infinity();

  // A duration of 0 or less (or not a number) ends the hold at the first
  // update after the start, so that a missing or empty animation cannot hold
  // the character for good.
  FreezeSubjectSpecialActionController(std::weak_ptr<logic::Subject> subject, float duration);
  ~FreezeSubjectSpecialActionController() override;

  void start() override;
  // Ends a running hold now; nothing when it is not running.
  void stop() override;
  void update(float dt) override;

  bool is_running() const;
  // The duration the hold was made with (hold_until_stopped for an endless one).
  float duration() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
