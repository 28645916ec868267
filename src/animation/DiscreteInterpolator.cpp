/*
 * Evaluates, writes and reads tracks whose value jumps from key to key without blending.
 */
#include "animation/DiscreteInterpolator.hpp"

#include "animation/key_track_io.hpp"

namespace corva::g {

template <class Key>
auto DiscreteInterpolator<Key>::value(float time) const -> Value {
  // The next key and the fraction between the two are ignored, which is what makes the track step.
  return this->evaluate(time, [](const Key& prev, const Key&, float) { return prev.value; });
}

template <class Key>
void DiscreteInterpolator<Key>::save(io::OStream& stream) const {
  stream << std::uint8_t{0};
  this->write_keys(stream);
}

template <class Key>
void DiscreteInterpolator<Key>::load(io::IStream& stream) {
  std::uint8_t version = 0;
  stream >> version;
  // Old keys must not survive beside the loaded ones.
  this->keys_.clear();
  this->read_keys(stream);
}

// The member bodies are visible only here, so a new key type needs a line here to link elsewhere.
template class DiscreteInterpolator<DiscreteKey<float>>;
template class DiscreteInterpolator<DiscreteFloatKey>;
template class DiscreteInterpolator<DiscreteKey<std::int32_t>>;
template class DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>;
template class DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>;
template class DiscreteInterpolator<DiscreteKey<std::string>>;

}  // namespace corva::g
