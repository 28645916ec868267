/*
 * Builds a matrix from position, rotation and scale tracks, using a stored value where a track is
 * absent. update() converts the time to local time and keeps the result of evaluate() in matrix_.
 * Derived classes compose their records from the read and write helpers, and must call
 * read_tracks() before read_values(), which ends by taking the time range from the tracks.
 */
#include "animation/TransformationControllerBase.hpp"

#include <cmath>

#include "animation/DiscreteInterpolator.hpp"
#include "animation/LinearInterpolator.hpp"
#include "animation/key_values.hpp"
#include "animation/record_io.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::g {

namespace {

// Needs a non-zero quaternion, as its length is the divisor.
math::Quaternion<float> normalised(const math::Quaternion<float>& q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The rotation matrix of the conjugate of q.
math::Matrix4 rotation_matrix(const math::Quaternion<float>& q) {
  // For q = (0, 0, 0.7071, 0.7071), z becomes −0.7071, which gives about −1 at (0, 1), 1 at (1, 0)
  // and 0 at (0, 0) and (1, 1).
  const float x = -q.x;
  const float y = -q.y;
  const float z = -q.z;
  const float w = q.w;
  math::Matrix4 r = math::Matrix4::identity();
  r.set(0, 0, 1.0f - 2.0f * (y * y + z * z));
  r.set(0, 1, 2.0f * x * y + 2.0f * z * w);
  r.set(0, 2, 2.0f * x * z - 2.0f * y * w);
  r.set(1, 0, 2.0f * x * y - 2.0f * z * w);
  r.set(1, 1, 1.0f - 2.0f * (x * x + z * z));
  r.set(1, 2, 2.0f * y * z + 2.0f * x * w);
  r.set(2, 0, 2.0f * x * z + 2.0f * y * w);
  r.set(2, 1, 2.0f * y * z - 2.0f * x * w);
  r.set(2, 2, 1.0f - 2.0f * (x * x + y * y));
  return r;
}

}  // namespace

template <class P, class R>
void TransformationControllerBase<P, R>::update(float time) {
  if (!enabled()) return;
  evaluate(local_time(time), matrix_);
}

template <class P, class R>
std::string TransformationControllerBase<P, R>::problem_with(const ControlledObj&) const {
  return track_problem();
}

template <class P, class R>
std::string TransformationControllerBase<P, R>::track_problem() const {
  std::string problem = empty_track_problem(position_track_.get(), "position");
  if (problem.empty()) problem = empty_track_problem(rotation_track_.get(), "rotation");
  return problem.empty() ? empty_track_problem(scale_track_.get(), "scale") : problem;
}

template <class P, class R>
void TransformationControllerBase<P, R>::evaluate(float s, math::Matrix4& matrix) const {
  const math::Vector3<float> position = position_track_ ? position_track_->value(s) : position_;
  const math::Vector3<float> scale = scale_track_ ? scale_track_->value(s) : scale_;
  // rotation_matrix() assumes unit length, which a value between two keys need not have. A stored
  // rotation must therefore be set with unit length.
  const math::Quaternion<float> rotation = rotation_track_ ? normalised(rotation_track_->value(s)) : rotation_;
  matrix = math::Matrix4::identity();
  // These products do not commute, so their order must stay. With no scale, turn or shift the
  // result is the pivot inverse, which a user's premultiplication by pivot() cancels.
  matrix.multiply(pivot_inverse_);
  matrix.multiply(math::Matrix4::diagonal(scale.x, scale.y, scale.z, 1.0f));
  matrix.multiply(rotation_matrix(rotation));
  math::Matrix4 translation = math::Matrix4::identity();
  translation.translate(position);
  matrix.multiply(translation);
}

// The one place that writes the pivot, which keeps the inverse in step and spares evaluate() an
// inversion on each call.
template <class P, class R>
void TransformationControllerBase<P, R>::set_pivot(const math::Matrix4& pivot) {
  pivot_ = pivot;
  pivot_inverse_ = pivot.inverse();
}

template <class P, class R>
void TransformationControllerBase<P, R>::write_tracks(io::OStream& stream) const {
  stream << position_track_ << rotation_track_ << scale_track_;
}

template <class P, class R>
void TransformationControllerBase<P, R>::read_tracks(io::IStream& stream) {
  stream >> position_track_ >> rotation_track_ >> scale_track_;
}

template <class P, class R>
void TransformationControllerBase<P, R>::write_values(io::OStream& stream) const {
  write_value(stream, position_);
  write_value(stream, rotation_);
  write_value(stream, scale_);
  write_matrix(stream, pivot_);
}

template <class P, class R>
void TransformationControllerBase<P, R>::read_values(io::IStream& stream) {
  read_value(stream, position_);
  read_value(stream, rotation_);
  read_value(stream, scale_);
  math::Matrix4 pivot = pivot_;
  read_matrix(stream, pivot);
  set_pivot(pivot);
  take_key_range();
}

template <class P, class R>
void TransformationControllerBase<P, R>::take_key_range() {
  // Two tracks with keys from 2 to 5 and from 1 to 4 give the range 1 to 5. Only read_values()
  // gets here: setting a track later leaves the range as it was.
  KeyRange range{KeyRange::transformation_start};
  if (position_track_) range.take(*position_track_);
  if (rotation_track_) range.take(*rotation_track_);
  if (scale_track_) range.take(*scale_track_);
  key_first_ = range.first;
  key_last_ = range.last;
  set_range(range);
}

// The template bodies are defined here, so a pair of track types must be listed below to link.
template class TransformationControllerBase<LinearInterpolator<LinearKey<math::Vector3<float>>>,
                                            LinearInterpolator<LinearKey<math::Quaternion<float>>>>;
template class TransformationControllerBase<DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>,
                                            DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>>;

}  // namespace corva::g
