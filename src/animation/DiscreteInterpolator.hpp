#pragma once

#include <cstdint>
#include <string>

#include "animation/KeyTrack.hpp"
#include "animation/keys.hpp"
#include "corva/io/Object.hpp"

namespace corva::g {

// A track that holds the value of the last key at or before the time (the
// first key's before it).
template <class Key>
class DiscreteInterpolator : public io::Object, public KeyTrack<Key> {
 public:
  using Value = typename KeyTrack<Key>::Value;

  Value value(float time) const;

  // Version byte 0, first and last time, count and keys; reading replaces
  // the keys.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;
};

extern template class DiscreteInterpolator<DiscreteKey<float>>;
extern template class DiscreteInterpolator<DiscreteFloatKey>;
extern template class DiscreteInterpolator<DiscreteKey<std::int32_t>>;
extern template class DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>;
extern template class DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>;
extern template class DiscreteInterpolator<DiscreteKey<std::string>>;

}  // namespace corva::g
