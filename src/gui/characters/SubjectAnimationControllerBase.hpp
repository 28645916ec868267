#pragma once

#include <memory>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
}

namespace corva::tidewell::logic {
class Subject;
}

namespace corva::tidewell::gui {

// How the level view drives a character's picture. The controller turns the
// character's state (moving or not, its direction) or an explicit action
// into the spot of the character's sprites, and draws it at the character's
// position. Actions and directions are the ids of the character's action
// enumeration and of SubjectAnimationDirectionId; -1 as the explicit action
// means "none: derive it". Game thread only.
class SubjectAnimationControllerBase {
 public:
  explicit SubjectAnimationControllerBase(std::shared_ptr<logic::Subject> subject);
  virtual ~SubjectAnimationControllerBase();
  SubjectAnimationControllerBase(const SubjectAnimationControllerBase&) = delete;
  SubjectAnimationControllerBase& operator=(const SubjectAnimationControllerBase&) = delete;

  // The character's position, read from the logic object each time.
  virtual math::Point2<float> position() const;
  virtual void update(float dt) = 0;
  virtual void draw(Kite::Graphics& graphics) = 0;
  // Where the current spot was last placed.
  virtual math::Rectangle2<int> current_rect() const = 0;
  // The part of it the picture draws on: the character as the player sees
  // it.
  virtual math::Rectangle2<int> drawn_rect() const { return current_rect(); }
  // The explicit action when one is set, else the one derived from the
  // character's state.
  virtual int action() const = 0;
  // The direction stored by the last update (before it, the controller's
  // initial direction).
  virtual int direction() const = 0;
  // Seconds of one play of the action's spot in that direction.
  virtual float play_time(int action, int direction) const = 0;
  virtual void set_action(int action) = 0;
  // Lets the action be derived from the character's state again.
  virtual void reset_action() = 0;
  // Scales an action's frame rate; only the seller's pictures have such
  // rates, so the others ignore it.
  virtual void set_action_fps(int action, float factor);

  const std::shared_ptr<logic::Subject>& subject() const { return subject_; }

 private:
  std::shared_ptr<logic::Subject> subject_;
};

}  // namespace corva::tidewell::gui
