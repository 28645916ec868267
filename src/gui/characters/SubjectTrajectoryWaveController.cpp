/*
 * Keeps a queue of target cells and walks the character to them one after another, along paths
 * searched on the obstacle grid. move_to either queues a target or, when there is no path to walk,
 * puts its callback among the answers due. Each update first gives those answers and then, unless
 * paused, spends speed times dt pixels on the current path. Reaching the last cell calls the
 * target's callback and searches the path to the next one. The walker's position is held here and
 * written out to the logic object, which is read back only on construction and stop.
 */
#include "gui/characters/SubjectTrajectoryWaveController.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/ProfileScope.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel channel("Main.SubjectTrajectoryWaveController", corva::log_channel_info, 0);

using Cell = ObstaclesMap::Cell;
using Position = math::Point2<float>;

// The cell is the one settled on by target_cell, not always the one under the point asked for. The
// callback may be empty.
struct Target {
  Cell cell;
  SubjectTrajectoryControllerBase::ArrivalCallback on_arrival;
};

// A cell from left 32 to right 64 has its centre at x = 48.
Position centre_of(const ObstaclesMap& map, const Cell& cell) {
  const math::Rectangle2<float> rect = map.cell_rectf(cell);
  return {(rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f};
}

}  // namespace

struct SubjectTrajectoryWaveController::Impl {
  Impl(const std::shared_ptr<logic::Subject>& walker, const ObstaclesMap* map, SubjectAnimationDirectionId facing)
      : subject(walker), obstacles_map(map), direction(facing) {}

  Cell cell_of_position() const { return obstacles_map->cell_by_pixel(position); }

  // The cell a target point stands for: on the grid, and free where the grid
  // has a free cell.
  Cell target_cell(const Point& point) const {
    Cell cell = obstacles_map->cell_by_pixel(point);
    // On a grid 40 cells wide, column 43 becomes 39 and column -2 becomes 0. The inner max keeps
    // the upper bound from falling below the lower one on an empty grid, which std::clamp does not
    // allow.
    cell.x = std::clamp(cell.x, 0, std::max(obstacles_map->width() - 1, 0));
    cell.y = std::clamp(cell.y, 0, std::max(obstacles_map->height() - 1, 0));
    if (!obstacles_map->is_passable(cell.x, cell.y)) {
      const Cell nearest = nearest_free_cell(*obstacles_map, cell);
      // The pair -1, -1 means that no free cell was found; the blocked cell is then kept and the
      // path search decides.
      if (nearest != Cell{-1, -1}) cell = nearest;
    }
    return cell;
  }

  void add_target(const Point& point, bool skip_same_cell, ArrivalCallback on_arrival) {
    corva::ProfileScope scope("SubjectTrajectoryWaveController::Impl::add_target()");
    const bool first_target = targets.empty();
    // A later target is measured from the end of the queue, because the walker will stand there
    // when its turn comes.
    const Cell from = first_target ? cell_of_position() : targets.back().cell;
    const Cell to = target_cell(point);
    const bool skipped = skip_same_cell && to == from;
    std::vector<Cell> found = skipped ? std::vector<Cell>{} : find_wave_path(*obstacles_map, from, to);
    if (found.empty()) {
      // Answered all the same, so that no caller waits for ever.
      answers_due.push_back(std::move(on_arrival));
    } else {
      targets.push_back({to, std::move(on_arrival)});
      // The first target's walk starts from the walker's cell: the path just
      // found is the one to walk, and need not be searched again.
      if (first_target) {
        path = std::move(found);
        moving = true;
        return;
      }
    }
    // Holds only when the new target was not queued and one other was already waiting; that one's
    // path is then searched again from the walker's present cell.
    if (targets.size() == 1) start_next_path();
  }

  // Heads for the first target; a target that cannot be reached from where
  // the walker now stands is answered at the next update, and the next one
  // is tried.
  void start_next_path() {
    // Cleared first because the loop does not run on an empty queue, and an old path would
    // otherwise still be walked.
    path.clear();
    while (!targets.empty()) {
      path = find_wave_path(*obstacles_map, cell_of_position(), targets.front().cell);
      if (!path.empty()) break;
      answers_due.push_back(std::move(targets.front().on_arrival));
      targets.pop_front();
    }
    moving = !path.empty();
  }

  // The list is swapped out before any call, so a callback may call move_to: an answer that falls
  // due meanwhile goes into the emptied list and waits for the next update.
  void answer_due_targets() {
    std::vector<ArrivalCallback> due;
    due.swap(answers_due);
    for (ArrivalCallback& answer : due) {
      if (answer) answer();
    }
  }

  void move_subject() {
    if (const auto walker = subject.lock()) walker->set_position(position);
  }

  // Needs a path that is not empty, which update checks. The budget is the distance in pixels this
  // update may cover: speed 100 and dt 0.05 give 5.
  void step(float dt) {
    float budget = speed * dt;
    // A negative speed or time would walk the walker away from its path.
    if (!(budget > 0.0f)) return;
    // A copy, not a reference, since cells are erased from the front of the path below.
    const Cell first = path.front();
    Position centre = centre_of(*obstacles_map, first);
    Position offset{centre.x - position.x, centre.y - position.y};
    // A walker already inside its first cell does not walk to its centre.
    if (cell_of_position() == first) offset = {0.0f, 0.0f};
    for (;;) {
      const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
      if (!(budget > distance)) {
        if (distance != 0.0f) {
          // Moves by the part of the offset the budget covers: offset (30, 40) is 50 long, so a
          // budget of 5 moves the walker by (3, 4).
          position.x += offset.x * (budget / distance);
          position.y += offset.y * (budget / distance);
        }
        move_subject();
        return;
      }
      budget -= distance;
      const Cell reached = path.front();
      path.erase(path.begin());
      if (path.empty()) {
        // The walk ends exactly on the centre of the last cell, even when the walker was already
        // inside that cell.
        position = centre_of(*obstacles_map, reached);
        move_subject();
        arrive();
        return;
      }
      direction = direction_between_cells(first, path.front());
      centre = centre_of(*obstacles_map, path.front());
      offset = {centre.x - position.x, centre.y - position.y};
    }
  }

  // The target leaves the queue before its callback runs, so the callback sees only the targets
  // still ahead and may add some or stop. The next path is searched after it, and so takes those
  // changes into account.
  void arrive() {
    moving = false;
    ArrivalCallback arrived = std::move(targets.front().on_arrival);
    targets.pop_front();
    if (arrived) arrived();
    start_next_path();
  }

  // Direction, speed and the paused flag are kept. When the character is gone, the last position
  // stays.
  void reset() {
    targets.clear();
    answers_due.clear();
    path.clear();
    moving = false;
    if (const auto walker = subject.lock()) position = walker->position();
  }

  std::weak_ptr<logic::Subject> subject;
  std::deque<Target> targets;
  // Callbacks of targets that were not walked to, called at the next update.
  std::vector<ArrivalCallback> answers_due;
  const ObstaclesMap* obstacles_map;
  // True exactly while a path is left to walk, so it stays true during a pause.
  bool moving = false;
  SubjectAnimationDirectionId direction;
  Position position;
  // Cells still to be reached, leading to the first target in the queue.
  std::vector<Cell> path;
  // At the initial 0 the walker accepts targets but does not advance until set_speed is called.
  float speed = 0.0f;
  bool paused = false;
};

SubjectTrajectoryWaveController::SubjectTrajectoryWaveController(const std::shared_ptr<logic::Subject>& subject,
                                                                 const ObstaclesMap* obstacles_map,
                                                                 SubjectAnimationDirectionId direction)
    : impl_(std::make_unique<Impl>(subject, obstacles_map, direction)) {
  // Takes over the character's position, which the Impl constructor does not set.
  impl_->reset();
}

SubjectTrajectoryWaveController::~SubjectTrajectoryWaveController() = default;

std::weak_ptr<logic::Subject> SubjectTrajectoryWaveController::subject() const { return impl_->subject; }
float SubjectTrajectoryWaveController::speed() const { return impl_->speed; }
void SubjectTrajectoryWaveController::set_speed(float speed) { impl_->speed = speed; }

void SubjectTrajectoryWaveController::move_to(const Point& target, bool skip_same_cell, ArrivalCallback on_arrival) {
  impl_->add_target(target, skip_same_cell, std::move(on_arrival));
}

void SubjectTrajectoryWaveController::move_to(const Point& target, ArrivalCallback on_arrival) {
  impl_->add_target(target, false, std::move(on_arrival));
}

int SubjectTrajectoryWaveController::targets_count() const { return static_cast<int>(impl_->targets.size()); }

SubjectTrajectoryControllerBase::Point SubjectTrajectoryWaveController::target(int index) const {
  if (index < 0 || index >= targets_count()) {
    corva::raise_runtime_error(CORVA_HERE, "Attempt to take non-existent target");
  }
  const math::Rectangle2<int> rect = impl_->obstacles_map->cell_rect(impl_->targets[index].cell);
  return {rect.left, rect.top};
}

bool SubjectTrajectoryWaveController::targets_empty() const { return impl_->targets.empty(); }

void SubjectTrajectoryWaveController::set_direction(SubjectAnimationDirectionId direction) {
  impl_->direction = direction;
}

void SubjectTrajectoryWaveController::update(float dt) {
  // Comes before the pause check, so answers are given while paused too. A move_to or stop made by
  // one of these callbacks already counts for the step below.
  impl_->answer_due_targets();
  if (!impl_->paused && !impl_->path.empty()) impl_->step(dt);
}

void SubjectTrajectoryWaveController::pause() { impl_->paused = true; }
void SubjectTrajectoryWaveController::resume() { impl_->paused = false; }
void SubjectTrajectoryWaveController::stop() { impl_->reset(); }
bool SubjectTrajectoryWaveController::is_stopped() const { return !impl_->moving; }
bool SubjectTrajectoryWaveController::is_moving() const { return impl_->moving; }
int SubjectTrajectoryWaveController::direction() const { return impl_->direction; }
math::Point2<float> SubjectTrajectoryWaveController::position() const { return impl_->position; }

}  // namespace corva::tidewell::gui
