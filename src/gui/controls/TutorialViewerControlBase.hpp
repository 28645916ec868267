#pragma once

#include <functional>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::gui {

// A tutorial action shown over the whole screen: a balloon with the action's
// text that falls into place, rests with an arrow, and flies off upwards when
// the action closes. The tutorial viewer controller makes one per shown action.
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

 protected:
  // The close function may end this control's life (the tutorial moves on at
  // once): it runs from a copy, and the caller must not touch the control
  // after it returns.
  void notify_close_clicked() const;
  // A point of the screen in this control's coordinates.
  math::Point2<int> local_point(const math::Point2<int>& screen_point) const;

 private:
  CloseFunction on_close_;
};

}  // namespace corva::tidewell::gui
