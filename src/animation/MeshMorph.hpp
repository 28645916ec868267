#pragma once

#include <cstdint>
#include <vector>

#include "animation/ControlledObj.hpp"
#include "animation/LinearInterpolator.hpp"
#include "animation/MeshVertex.hpp"

namespace corva::kite::a3d {

// A mesh whose vertices blend between key frames: the frame track says at
// which time each frame is whole, and the morph shows the two frames around
// its morph time (set by its controller) blended.
class MeshMorph : public g::ControlledObj {
 public:
  using Frame = std::vector<MeshVertex>;
  using FrameTrack = g::LinearInterpolator<g::LinearKey<std::int32_t>>;

  // The two key frames around the morph time and how far it lies from the
  // first to the second; with one frame only, second is none (-1).
  struct Blend {
    std::int32_t first = -1;
    std::int32_t second = -1;
    float ratio = 0.0f;
  };

  MeshMorph() = default;
  MeshMorph(const MeshMorph& other) = default;

  void set_morph_time(float time) { morph_time = time; }
  // prev is the last key at or before the morph time (the first key before
  // all of them), next the first key after it; none without keys.
  Blend blend_at_morph_time() const;

  std::vector<Frame> frames;
  FrameTrack frame_keys;
  std::vector<std::uint16_t> indices;
  std::vector<math::Vector3<float>> centers;
  float morph_time = 0.0f;
};

}  // namespace corva::kite::a3d
