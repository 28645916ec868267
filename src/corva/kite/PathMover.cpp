/*
 * Walks a point along a path by time, holding the current index, the segment that leaves it and
 * the seconds spent in that segment. start() puts the point on its first index and measures the
 * path; update() then adds time, places the point and hands any time beyond a segment's end to the
 * next segment. Before start() the mover counts as finished, so update() does nothing.
 */
#include "corva/kite/PathMover.hpp"

#include "corva/kite/PositionsPath.hpp"

namespace corva::kite {

namespace {

using Vec = math::Vector2<float>;

Vec as_vector(const PositionsPath::Point& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

struct PathMover::State {
  explicit State(const PositionsPath& p) : path(p) {}

  // The index one step on, wrapped when looped; -1 past an end of an open path.
  std::int32_t next_index(std::int32_t from) const {
    const std::int32_t next = backwards ? from - 1 : from + 1;
    if (next >= 0 && next < path.size()) return next;
    if (!looped) return -1;
    return backwards ? path.size() - 1 : 0;
  }

  // False at the end of an open path, with segment_start already on that last point and the old
  // segment kept.
  bool set_up_segment() {
    segment_start = as_vector(path.position(index));
    const std::int32_t next = next_index(index);
    if (next < 0) return false;
    segment = as_vector(path.position(next)) - segment_start;
    segment_length = segment.length();
    segment_ready = true;
    return true;
  }

  // Places the mover segment_time into the segment; the time left over when
  // that passes the segment's end.
  float place() {
    const float distance = segment_time * speed;
    // Two equal points in a row give no length to divide by, so all the time passes on to the next
    // segment.
    if (segment_length == 0) {
      position = segment_start;
      return distance / speed;
    }
    float share = distance / segment_length;
    float leftover = 0;
    // With length 10, speed 5 and 3 seconds the distance is 15, so the point stops at the
    // segment's end and 1 second is left over.
    if (share > 1) {
      leftover = (distance - segment_length) / speed;
      share = 1;
    }
    position = segment_start + segment * share;
    return leftover;
  }

  const PositionsPath& path;
  float speed = 1;
  float segment_time = 0;
  std::int32_t index = 0;
  Vec segment_start;
  Vec position;
  Vec segment;
  float segment_length = 0;
  bool segment_ready = false;
  bool finished = true;
  bool backwards = false;
  bool looped = false;
  float travelled = 0;
  float total_length = 0;
};

PathMover::PathMover(const PositionsPath& path) : state_(std::make_unique<State>(path)) {}

PathMover::~PathMover() = default;

void PathMover::start(bool backwards) {
  State& s = *state_;
  s.backwards = backwards;
  s.index = backwards ? s.path.size() - 1 : 0;
  s.position = as_vector(s.path.position(s.index));
  s.total_length = 0;
  for (std::int32_t i = 1; i < s.path.size(); ++i)
    s.total_length += (as_vector(s.path.position(i)) - as_vector(s.path.position(i - 1))).length();
  s.travelled = 0;
  s.segment = {};
  s.segment_time = 0;
  s.segment_ready = false;
  s.finished = false;
}

void PathMover::update(float seconds) {
  State& s = *state_;
  // The negated test also stops on a NaN speed; place() divides by the speed.
  if (s.finished || !(s.speed > 0)) return;
  if (!s.segment_ready && !s.set_up_segment()) {
    finish();
    return;
  }
  // A closed path without length has nowhere to go: round it would go for ever.
  if (s.looped && s.total_length == 0) {
    s.position = s.segment_start;
    return;
  }
  s.segment_time += seconds;
  // One long step can cross several segments, so this goes on until no time is left or an open
  // path ends.
  for (float leftover = s.place(); leftover != 0; leftover = s.place()) {
    s.index = s.next_index(s.index);
    if (s.index < 0 || !s.set_up_segment()) {
      finish();
      return;
    }
    s.segment_time = leftover;
  }
  s.travelled += seconds * s.speed;
}

math::Vector2<float> PathMover::position() const { return state_->position; }
void PathMover::set_speed(float speed) { state_->speed = speed; }
float PathMover::speed() const { return state_->speed; }
bool PathMover::is_finished() const { return state_->finished; }
bool PathMover::is_backwards() const { return state_->backwards; }
void PathMover::set_looped(bool looped) { state_->looped = looped; }
float PathMover::progress() const { return state_->travelled / state_->total_length; }

void PathMover::finish() {
  // Counts the whole length as covered, since update() returns after this without adding its last
  // step.
  state_->travelled = state_->total_length;
  state_->finished = true;
}

}  // namespace corva::kite
