/*
 * Samples a track at the controller's local time and stores the value as the owning object's
 * visibility. Saving writes the base controller's record, a version and the track; loading reads
 * them in that order and then sets the time range from the track.
 */
#include "animation/VisibilityControllerBase.hpp"

#include <cstdint>

#include "animation/DiscreteInterpolator.hpp"
#include "animation/LinearInterpolator.hpp"
#include "animation/Object.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::kite::a3d {

template <class Track>
void VisibilityControllerBase<Track>::update(float time) {
  if (!enabled()) return;
  const float local = local_time(time);
  // The cast is unchecked, so the owner must be an Object, which problem_with tests.
  if (interpolator_) static_cast<a3d::Object*>(owner())->visibility = interpolator_->value(local);
}

template <class Track>
std::string VisibilityControllerBase<Track>::problem_with(const g::ControlledObj& owner) const {
  std::string problem = owner_problem<a3d::Object>(owner);
  return problem.empty() ? empty_track_problem(interpolator_.get(), "visibility") : problem;
}

template <class Track>
void VisibilityControllerBase<Track>::save(io::OStream& stream) const {
  Controller::save(stream);
  stream << std::int32_t{0} << interpolator_;
}

template <class Track>
void VisibilityControllerBase<Track>::load(io::IStream& stream) {
  Controller::load(stream);
  std::int32_t version = 0;
  stream >> version >> interpolator_;
  g::KeyRange range{g::KeyRange::transformation_start};
  if (interpolator_) range.take(*interpolator_);
  key_first_ = range.first;
  key_last_ = range.last;
  set_range(range);
}

// The member definitions live here, so a further track type needs its own instantiation to link.
template class VisibilityControllerBase<g::LinearInterpolator<g::LinearFloatKey>>;
template class VisibilityControllerBase<g::DiscreteInterpolator<g::DiscreteFloatKey>>;

}  // namespace corva::kite::a3d
