/*
 * Moves a character by running a path mover along the map's path and copying the mover's position,
 * shifted into the level's frame, into the logic object at each step. The callback queue keeps a
 * walk alive: move_to restarts the mover and adds one entry, and update does nothing while the
 * queue is empty. Once the mover has finished, each update answers one entry, oldest first. The
 * moving flag is separate from the queue and goes back to false only in stop.
 */
#include "gui/characters/SubjectTrajectoryPathController.hpp"

#include <cmath>
#include <deque>
#include <utility>

#include "corva/LogChannel.hpp"
#include "corva/kite/PathMover.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

[[maybe_unused]] corva::LogChannel channel("Main.SubjectTrajectoryPathController", corva::log_channel_info, 0);

// The differences are taken in double, so coordinates far apart cannot overflow int. The fraction
// is dropped: from (0, 0) to (3, 5) is 5.83 and gives 5.
int truncated_distance(const math::Point2<int>& a, const math::Point2<int>& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// A path point in the level's frame: the map's offset taken off.
math::Point2<int> level_point(const PositionsMap& map, const PositionsMap::Position& point) {
  return {point.x - map.offset().x, point.y - map.offset().y};
}

}  // namespace

struct SubjectTrajectoryPathController::Impl {
  // The map must not be null: its path is read here to build the mover.
  Impl(const std::shared_ptr<logic::Subject>& walker, const PositionsMap* map)
      : subject(walker), positions_map(map), mover(map->path()) {}

  bool has_path() const { return !positions_map->path().empty(); }

  math::Point2<float> mover_position() const {
    const auto at = mover.position();
    return {at.x - static_cast<float>(positions_map->offset().x), at.y - static_cast<float>(positions_map->offset().y)};
  }

  void start(const Point& target, ArrivalCallback on_arrival) {
    const auto walker = subject.lock();
    const math::Point2<float> at = walker ? walker->position() : math::Point2<float>{};
    const math::Point2<int> standing{static_cast<int>(std::round(at.x)), static_cast<int>(std::round(at.y))};
    // An empty path cannot be walked: the walk is answered at the next update.
    if (has_path()) {
      const int to_first = truncated_distance(level_point(*positions_map, positions_map->first_position()), standing);
      const int to_last = truncated_distance(level_point(*positions_map, positions_map->last_position()), standing);
      // True when the last point is the nearer end: 120 to the first and 80 to the last give true.
      // Equal whole distances, such as 80.2 and 80.9, give false, so a tie goes to the first
      // point.
      mover.start(to_last < to_first);
    }
    direction = direction_between_cells(standing, target);
    // Queued even when the callback is empty, since update steps only while the queue has an
    // entry. A second move_to before the end leaves the first entry waiting, and both are answered
    // after the restarted walk, each in an update of its own.
    arrival_callbacks.push_back(std::move(on_arrival));
    moving = true;
  }

  void step(float dt) {
    if (has_path()) {
      mover.update(dt);
      if (const auto walker = subject.lock()) walker->set_position(mover_position());
      if (!mover.is_finished()) return;
    }
    // Taken out of the queue before the call, so that the callback may itself call move_to or
    // stop.
    ArrivalCallback arrived = std::move(arrival_callbacks.front());
    arrival_callbacks.pop_front();
    if (arrived) arrived();
  }

  std::weak_ptr<logic::Subject> subject;
  const PositionsMap* positions_map;
  kite::PathMover mover;
  bool moving = false;
  int direction = -1;
  std::deque<ArrivalCallback> arrival_callbacks;
};

SubjectTrajectoryPathController::SubjectTrajectoryPathController(const std::shared_ptr<logic::Subject>& subject,
                                                                 const PositionsMap* positions_map)
    : impl_(std::make_unique<Impl>(subject, positions_map)) {}

SubjectTrajectoryPathController::~SubjectTrajectoryPathController() = default;

std::weak_ptr<logic::Subject> SubjectTrajectoryPathController::subject() const { return impl_->subject; }
float SubjectTrajectoryPathController::speed() const { return impl_->mover.speed(); }
void SubjectTrajectoryPathController::set_speed(float speed) { impl_->mover.set_speed(speed); }

void SubjectTrajectoryPathController::move_to(const Point& target, bool /*skip_same_cell*/,
                                              ArrivalCallback on_arrival) {
  impl_->start(target, std::move(on_arrival));
}

void SubjectTrajectoryPathController::move_to(const Point& target, ArrivalCallback on_arrival) {
  impl_->start(target, std::move(on_arrival));
}

bool SubjectTrajectoryPathController::targets_empty() const { return true; }

void SubjectTrajectoryPathController::set_direction(SubjectAnimationDirectionId direction) {
  impl_->direction = direction;
}

void SubjectTrajectoryPathController::update(float dt) {
  if (!impl_->arrival_callbacks.empty()) impl_->step(dt);
}

// The mover is left as it is; with the queue empty, update no longer advances it.
void SubjectTrajectoryPathController::stop() {
  impl_->arrival_callbacks.clear();
  impl_->moving = false;
}

bool SubjectTrajectoryPathController::is_stopped() const { return !impl_->moving; }
bool SubjectTrajectoryPathController::is_moving() const { return impl_->moving; }
int SubjectTrajectoryPathController::direction() const { return impl_->direction; }
math::Point2<float> SubjectTrajectoryPathController::position() const { return impl_->mover_position(); }

}  // namespace corva::tidewell::gui
