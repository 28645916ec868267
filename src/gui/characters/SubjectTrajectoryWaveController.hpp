#pragma once

#include <memory>

#include "gui/characters/SubjectTrajectoryControllerBase.hpp"

namespace corva::tidewell::gui {

class ObstaclesMap;

// Walks a character to a queue of freely chosen targets over the obstacle
// grid, from cell centre to cell centre along the wave search's paths. A
// target in a blocked cell goes to the nearest free cell; a target right of,
// below, left of or above the grid goes to its edge. A target that cannot be
// reached, or that lies in the walk's starting cell when asked to skip such
// targets, is not walked to but still answered, at the next update. The
// seller, the cleaners and seated customers walk this way.
class SubjectTrajectoryWaveController : public SubjectTrajectoryControllerBase {
 public:
  // obstacles_map: not owned; it outlives the controller. The controller
  // starts where the character stands.
  SubjectTrajectoryWaveController(const std::shared_ptr<logic::Subject>& subject, const ObstaclesMap* obstacles_map,
                                  SubjectAnimationDirectionId direction = direction_up);
  ~SubjectTrajectoryWaveController() override;

  std::weak_ptr<logic::Subject> subject() const override;
  float speed() const override;
  void set_speed(float speed) override;
  void move_to(const Point& target, bool skip_same_cell, ArrivalCallback on_arrival) override;
  void move_to(const Point& target, ArrivalCallback on_arrival) override;
  int targets_count() const override;
  // The top-left pixel of the queued target's cell.
  Point target(int index) const override;
  bool targets_empty() const override;
  void set_direction(SubjectAnimationDirectionId direction) override;
  void update(float dt) override;
  void pause() override;
  void resume() override;
  // Drops every target and every answer still due, calling none of them, and
  // stands where the character is.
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
