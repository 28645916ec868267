/*
 * Plays a 2-D curve and two float curves against one clock and caches what they give. set_keys
 * loads the curves, works out the time span they cover together and evaluates at 0. Each update
 * then moves the clock and refreshes the cached outputs while the clock is no later than the
 * span's end. The output getters return the cached values without interpolating.
 */
#include "gui/renderers/InterpolatorsManager.hpp"

#include "corva/ProfileScope.hpp"
#include "gui/renderers/CubicInterpolator.hpp"

namespace corva::tidewell::gui {

namespace {

// The starting 1 and -1 mean no time at all, since hi < lo is the test for empty; a single key
// gives lo == hi, which is not empty.
struct Range {
  float lo = 1;
  float hi = -1;

  bool empty() const { return hi < lo; }
  void extend(float v) {
    if (empty()) {
      lo = hi = v;
    } else if (v < lo) {
      lo = v;
    } else if (v > hi) {
      hi = v;
    }
  }
  void extend(const Range& other) {
    if (other.empty()) return;
    extend(other.lo);
    extend(other.hi);
  }
};

// Only the first and last entries count: the lists are taken as sorted.
template <class List>
Range range_of(const List& list) {
  Range range;
  if (list.empty()) return range;
  range.extend(list.front().time);
  range.extend(list.back().time);
  return range;
}

}  // namespace

struct InterpolatorsManager::Impl {
  g::CubicInterpolator<math::Vector2<float>> path;
  g::CubicInterpolator<float> channel1;
  g::CubicInterpolator<float> channel2;
  InterpolatorsKeys keys;
  math::Vector2<float> position;
  float value1 = 0;
  float value2 = 0;
  Range range;
  float clock = 0;

  Impl() {
    path.set_start_tangent({});
    path.set_end_tangent({});
    for (g::CubicInterpolator<float>* channel : {&channel1, &channel2}) {
      channel->set_start_tangent(0);
      channel->set_end_tangent(0);
    }
  }

  // A curve without keys is skipped and its output keeps what it last held, even across set_keys.
  void evaluate() {
    if (!path.keys().empty()) position = path.value(clock);
    if (!channel1.keys().empty()) value1 = channel1.value(clock);
    if (!channel2.keys().empty()) value2 = channel2.value(clock);
  }
};

InterpolatorsManager::InterpolatorsManager() : impl_(std::make_unique<Impl>()) {}

InterpolatorsManager::~InterpolatorsManager() = default;

void InterpolatorsManager::set_keys(const InterpolatorsKeys& keys) {
  Impl& impl = *impl_;
  impl.path.clear_keys();
  impl.channel1.clear_keys();
  impl.channel2.clear_keys();
  impl.keys = keys;
  // A fresh Range keeps the previous keys' times out. Lists spanning 0 to 2 and 1 to 3 give 0 to
  // 3.
  impl.range = Range();
  impl.range.extend(range_of(keys.path));
  impl.range.extend(range_of(keys.channel1));
  impl.range.extend(range_of(keys.channel2));
  impl.clock = 0;
  for (const InterpolatorsKeys::PathKey& key : keys.path) impl.path.add_key({key.x, key.y}, key.time);
  for (const InterpolatorsKeys::ChannelKey& key : keys.channel1) impl.channel1.add_key(key.value, key.time);
  for (const InterpolatorsKeys::ChannelKey& key : keys.channel2) impl.channel2.add_key(key.value, key.time);
  impl.evaluate();
}

void InterpolatorsManager::update(float dt) {
  const ProfileScope scope("InterpolatorsManager::update");
  impl_->clock += dt;
  // With the last key at 1.0, a step from 0.9 to 1.1 evaluates nothing, so the outputs stay as
  // they were at 0.9.
  if (impl_->range.hi >= impl_->clock) impl_->evaluate();
}

// The comparison is strict: with the clock exactly on the last key, update still evaluates and the
// curves are not finished.
bool InterpolatorsManager::is_finished() const { return impl_->range.empty() || impl_->range.hi < impl_->clock; }

const math::Vector2<float>& InterpolatorsManager::position() const { return impl_->position; }
float InterpolatorsManager::channel1() const { return impl_->value1; }
float InterpolatorsManager::channel2() const { return impl_->value2; }
bool InterpolatorsManager::path_empty() const { return impl_->path.keys().empty(); }
const InterpolatorsKeys& InterpolatorsManager::keys() const { return impl_->keys; }
float InterpolatorsManager::clock() const { return impl_->clock; }
float InterpolatorsManager::range_lo() const { return impl_->range.lo; }
float InterpolatorsManager::range_hi() const { return impl_->range.hi; }

}  // namespace corva::tidewell::gui
