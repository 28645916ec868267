#include "animation/LinearInterpolator.hpp"

#include "animation/key_track_io.hpp"
#include "animation/record_io.hpp"

namespace corva::g {

namespace {

// The tag of a record that adds its keys to those there are.
constexpr std::uint32_t adding_tag = 0xFFFFFF00;

}  // namespace

template <class Key>
typename LinearInterpolator<Key>::Value LinearInterpolator<Key>::value(float time) const
  requires Blendable<typename KeyTrack<Key>::Value>
{
  return this->evaluate(time, [](const Key& prev, const Key& next, float t) {
    return blend(prev.value, next.value, (t - prev.time) / (next.time - prev.time));
  });
}

template <class Key>
void LinearInterpolator<Key>::save(io::OStream& stream) const {
  stream << format_tag;
  this->write_keys(stream);
}

template <class Key>
void LinearInterpolator<Key>::load(io::IStream& stream) {
  std::uint32_t tag = 0;
  if (!io::read_uint32(stream, tag)) return;
  // Both tags are NaNs as floats, so no first time is ever taken for one.
  if (tag == format_tag)
    this->keys_.clear();
  else if (tag != adding_tag)
    step_back(stream, 4);
  this->read_keys(stream);
}

template class LinearInterpolator<LinearKey<float>>;
template class LinearInterpolator<LinearFloatKey>;
template class LinearInterpolator<LinearKey<std::int32_t>>;
template class LinearInterpolator<LinearKey<math::Vector3<float>>>;
template class LinearInterpolator<LinearKey<math::Quaternion<float>>>;
template class LinearInterpolator<LinearKey<kite::a3d::RgbaF>>;

}  // namespace corva::g
