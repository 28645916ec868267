#pragma once

#include <memory>

#include "gui/characters/SubjectTrajectoryControllerBase.hpp"

namespace corva::tidewell::gui {

class PositionsMap;

// Walks a character along the fixed path of a positions map, entered from
// the end nearer to the character; each move_to is answered once the path's
// end is reached. The target point only turns the character towards it.
// Customers and the shark walk this way. The character keeps walking (is
// moving) after the end until stop.
class SubjectTrajectoryPathController : public SubjectTrajectoryControllerBase {
 public:
  // positions_map: not owned; it outlives the controller.
  SubjectTrajectoryPathController(const std::shared_ptr<logic::Subject>& subject, const PositionsMap* positions_map);
  ~SubjectTrajectoryPathController() override;

  std::weak_ptr<logic::Subject> subject() const override;
  float speed() const override;
  void set_speed(float speed) override;
  // Restarts the walk at the nearer end; skip_same_cell plays no part.
  void move_to(const Point& target, bool skip_same_cell, ArrivalCallback on_arrival) override;
  void move_to(const Point& target, ArrivalCallback on_arrival) override;
  bool targets_empty() const override;
  void set_direction(SubjectAnimationDirectionId direction) override;
  void update(float dt) override;
  // Drops the unanswered walks without calling back.
  void stop() override;
  bool is_stopped() const override;
  bool is_moving() const override;
  int direction() const override;
  math::Point2<float> position() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
