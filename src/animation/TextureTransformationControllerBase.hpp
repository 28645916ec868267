#pragma once

#include <array>

#include "animation/Controller.hpp"
#include "corva/math/Matrix4.hpp"

namespace corva::kite::a3d {

// What both texture transformation controllers share: five channel tracks
// held in place (offset u and v, scale u and v, rotation angle in radians),
// the default of each channel whose track has no key, and the texture matrix
// last computed, which goes to the owning map.
template <class Track>
class TextureTransformationControllerBase : public g::Controller {
 public:
  enum Channel { offset_u, offset_v, scale_u, scale_v, angle, channel_count };

  void update(float time) override;
  // Its owner must be a Map.
  std::string problem_with(const g::ControlledObj& owner) const override;

  // The texture matrix at local time s: texture coordinates shifted by the
  // offset and by −0.5, rotated by −angle, scaled and shifted back by +0.5.
  math::Matrix4 evaluate(float s) const;

  Track& channel(Channel c) { return channels_[c]; }
  const Track& channel(Channel c) const { return channels_[c]; }
  float channel_default(Channel c) const { return defaults_[c]; }
  void set_channel_default(Channel c, float value) { defaults_[c] = value; }
  const math::Matrix4& matrix() const { return matrix_; }
  float key_range_first() const { return key_first_; }
  float key_range_last() const { return key_last_; }

  // Controller record, the five channel records in place, the five defaults.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 protected:
  // Whether a channel without keys counts for the time range.
  virtual bool empty_channels_count() const = 0;

 private:
  std::array<Track, channel_count> channels_{};
  std::array<float, channel_count> defaults_{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
  float key_first_ = 0.0f;
  float key_last_ = 1.0f;
  math::Matrix4 matrix_ = math::Matrix4::identity();
};

}  // namespace corva::kite::a3d
