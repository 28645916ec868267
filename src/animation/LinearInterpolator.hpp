#pragma once

#include <cstdint>
#include <type_traits>

#include "animation/KeyTrack.hpp"
#include "animation/keys.hpp"
#include "corva/io/Object.hpp"

namespace corva::g {

template <class T>
concept Blendable = !std::is_same_v<T, std::int32_t>;

// A track whose value blends linearly between the two keys around the time
// (spherically for rotations). The frame track of a morph holds int keys and
// is evaluated by the morph itself.
template <class Key>
class LinearInterpolator : public io::Object, public KeyTrack<Key> {
 public:
  using Value = typename KeyTrack<Key>::Value;

  // The record begins with this tag when written.
  static constexpr std::uint32_t format_tag = 0xFFFFFF01;

  Value value(float time) const
    requires Blendable<typename KeyTrack<Key>::Value>;

  // Tag, first and last time, count and keys. A record with the tag
  // 0xFFFFFF01 replaces the keys; one tagged 0xFFFFFF00 or without tag adds
  // to them.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;
};

extern template class LinearInterpolator<LinearKey<float>>;
extern template class LinearInterpolator<LinearFloatKey>;
extern template class LinearInterpolator<LinearKey<std::int32_t>>;
extern template class LinearInterpolator<LinearKey<math::Vector3<float>>>;
extern template class LinearInterpolator<LinearKey<math::Quaternion<float>>>;
extern template class LinearInterpolator<LinearKey<kite::a3d::RgbaF>>;

}  // namespace corva::g
