#pragma once

#include "animation/Controller.hpp"
#include "corva/RefPtr.hpp"
#include "corva/math/Matrix4.hpp"
#include "corva/math/Quaternion.hpp"
#include "corva/math/Vector3.hpp"

namespace corva::g {

// What both transformation controllers share: position, rotation and scale
// tracks (each may be absent, and then the stored value serves), a pivot, and
// the matrix last evaluated. PositionTrack holds Vector3 keys, RotationTrack
// quaternion keys.
template <class PositionTrack, class RotationTrack>
class TransformationControllerBase : public Controller {
 public:
  // When enabled: evaluates at the local time into the matrix.
  void update(float time) override;
  // Any owner serves; a present track must have keys.
  std::string problem_with(const ControlledObj& owner) const override;
  // The first present track without keys, in words; empty when none.
  std::string track_problem() const;

  // Into matrix: pivot inverse × scale × rotation × translation, at local
  // time s (a track's rotation normalised, a stored one as it is).
  virtual void evaluate(float s, math::Matrix4& matrix) const;

  const math::Matrix4& matrix() const { return matrix_; }
  const math::Matrix4& pivot() const { return pivot_; }
  const math::Matrix4& pivot_inverse() const { return pivot_inverse_; }
  // Stores the pivot and its inverse.
  void set_pivot(const math::Matrix4& pivot);

  const math::Vector3<float>& position() const { return position_; }
  const math::Quaternion<float>& rotation() const { return rotation_; }
  const math::Vector3<float>& scale() const { return scale_; }
  void set_position(const math::Vector3<float>& position) { position_ = position; }
  void set_rotation(const math::Quaternion<float>& rotation) { rotation_ = rotation; }
  void set_scale(const math::Vector3<float>& scale) { scale_ = scale; }

  const RefPtr<PositionTrack>& position_track() const { return position_track_; }
  const RefPtr<RotationTrack>& rotation_track() const { return rotation_track_; }
  const RefPtr<PositionTrack>& scale_track() const { return scale_track_; }
  void set_position_track(RefPtr<PositionTrack> track) { position_track_ = std::move(track); }
  void set_rotation_track(RefPtr<RotationTrack> track) { rotation_track_ = std::move(track); }
  void set_scale_track(RefPtr<PositionTrack> track) { scale_track_ = std::move(track); }

  float key_range_first() const { return key_first_; }
  float key_range_last() const { return key_last_; }

 protected:
  // The three tracks as counted references.
  void write_tracks(io::OStream& stream) const;
  void read_tracks(io::IStream& stream);
  // Position, rotation, scale and pivot; reading then computes the pivot
  // inverse and takes the time range from the tracks.
  void write_values(io::OStream& stream) const;
  void read_values(io::IStream& stream);

 private:
  // From 100000 and 0, each present track lowers the first time and raises
  // the last; the controller's range becomes [first, last].
  void take_key_range();

  RefPtr<PositionTrack> position_track_;
  RefPtr<RotationTrack> rotation_track_;
  RefPtr<PositionTrack> scale_track_;
  math::Vector3<float> position_;
  math::Quaternion<float> rotation_{0.0f, 0.0f, 0.0f, 1.0f};
  math::Vector3<float> scale_{1.0f, 1.0f, 1.0f};
  float key_first_ = 0.0f;
  float key_last_ = 1.0f;
  math::Matrix4 matrix_ = math::Matrix4::identity();
  math::Matrix4 pivot_ = math::Matrix4::identity();
  math::Matrix4 pivot_inverse_ = math::Matrix4::identity();
};

}  // namespace corva::g
