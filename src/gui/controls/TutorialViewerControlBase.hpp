#pragma once

#include <functional>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::gui {

class TutorialBalloon;

// A tutorial action shown over the whole screen: a balloon with the action's
// text that falls into place, rests with an arrow, and flies off upwards when
// the action closes. The tutorial viewer controller makes one per shown action.
// A press on the balloon tells that the player has read it and goes on to
// what lies under it: a balloon never takes a click meant for the scene.
class TutorialViewerControlBase : public kite::BasicStatic {
 public:
  using CloseFunction = std::function<void()>;

  TutorialViewerControlBase() = default;
  ~TutorialViewerControlBase() override;

  // Called once per click on the balloon.
  void set_on_close(CloseFunction on_close);

  virtual void update(float dt) = 0;
  // Builds the balloon and everything else of the action and starts its fall.
  virtual void show(const std::string& action_id) = 0;
  // Starts the flight off the screen.
  virtual void close() = 0;
  // True once the flight off has ended (or the tracked object has gone).
  virtual bool is_closed() const = 0;
  // The object the balloon points at has left what its hint is about; a
  // balloon at a fixed place has none.
  virtual bool subject_gone() const { return false; }
  virtual const TutorialBalloon& balloon() const = 0;

 protected:
  // The close function may take this control off its screen (the tutorial
  // moves on at once): it runs from a copy.
  void notify_close_clicked() const;
  // A point of the screen in this control's coordinates.
  math::Point2<int> local_point(const math::Point2<int>& screen_point) const;

 private:
  CloseFunction on_close_;
};

}  // namespace corva::tidewell::gui
