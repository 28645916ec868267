#pragma once

#include <functional>
#include <memory>

#include "corva/math/Point2.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"

namespace corva::tidewell::logic {
class Subject;
}

namespace corva::tidewell::gui {

// How a character moves over the beach: it walks towards the targets it is
// given, writes its position into the logic object as it goes, and tells
// whether it walks and which way it faces. Positions are level-view pixels,
// y downwards; speeds are pixels per second. Controllers are held through
// shared pointers and hold their character weakly. Game thread only.
class SubjectTrajectoryControllerBase {
 public:
  // Called once a walk ends; may be empty.
  using ArrivalCallback = std::function<void()>;
  using Point = math::Point2<int>;

  SubjectTrajectoryControllerBase() = default;
  virtual ~SubjectTrajectoryControllerBase() = default;
  SubjectTrajectoryControllerBase(const SubjectTrajectoryControllerBase&) = delete;
  SubjectTrajectoryControllerBase& operator=(const SubjectTrajectoryControllerBase&) = delete;

  virtual std::weak_ptr<logic::Subject> subject() const = 0;
  virtual float speed() const { return 0.0f; }
  virtual void set_speed(float /*speed*/) {}
  // skip_same_cell: ignore a target in the cell the walk would start from.
  virtual void move_to(const Point& target, bool skip_same_cell, ArrivalCallback on_arrival) = 0;
  virtual void move_to(const Point& target, ArrivalCallback on_arrival) = 0;
  virtual int targets_count() const { return 0; }
  // The index-th queued target; raises "Attempt to take non-existent target"
  // for an index not below targets_count.
  virtual Point target(int index) const;
  virtual bool targets_empty() const = 0;
  virtual void set_direction(SubjectAnimationDirectionId /*direction*/) {}
  virtual void update(float dt) = 0;
  // A paused controller keeps its targets and stands until resumed.
  virtual void pause() {}
  virtual void resume() {}
  // Drops every target without calling back and stands.
  virtual void stop() {}
  virtual bool is_stopped() const = 0;
  virtual bool is_moving() const = 0;
  // A SubjectAnimationDirectionId, or -1 before any direction is known.
  virtual int direction() const = 0;
  virtual math::Point2<float> position() const = 0;
};

}  // namespace corva::tidewell::gui
