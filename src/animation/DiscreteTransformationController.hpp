#pragma once

#include "animation/DiscreteInterpolator.hpp"
#include "animation/TransformationControllerBase.hpp"

namespace corva::g {

using DiscreteVector3Track = DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>;
using DiscreteRotationTrack = DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>;

extern template class TransformationControllerBase<DiscreteVector3Track, DiscreteRotationTrack>;

// Places an object by tracks that hold their values from key to key. Unlike
// the linear controller, its matrix ends with the pivot.
class DiscreteTransformationController
    : public TransformationControllerBase<DiscreteVector3Track, DiscreteRotationTrack> {
 public:
  void evaluate(float s, math::Matrix4& matrix) const override;

  // Controller record, int32 0, three tracks, position, rotation, scale, pivot.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;
};

}  // namespace corva::g
