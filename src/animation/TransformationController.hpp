#pragma once

#include <cstdint>

#include "animation/LinearInterpolator.hpp"
#include "animation/TransformationControllerBase.hpp"

namespace corva::g {

using LinearVector3Track = LinearInterpolator<LinearKey<math::Vector3<float>>>;
using LinearRotationTrack = LinearInterpolator<LinearKey<math::Quaternion<float>>>;

extern template class TransformationControllerBase<LinearVector3Track, LinearRotationTrack>;

// Places an object, a camera or an attachment point by linear tracks. Its
// matrix leaves the pivot out: its users premultiply by pivot() themselves.
class TransformationController : public TransformationControllerBase<LinearVector3Track, LinearRotationTrack> {
 public:
  static constexpr std::uint32_t format_tag = 0xFFFFFF02;

  // Controller record, tag, three tracks, position, rotation, scale, pivot.
  // Reading accepts the tags 0xFFFFFF00 to 0xFFFFFF02 (0xFFFFFF01 carries
  // three discrete tracks more, read and dropped) and records without tag.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;
};

}  // namespace corva::g
