/*
 * Stores keys, derives their tangents on demand and blends the two keys around a time into a
 * value. Changing a key, a given tangent or a shape setting only clears the prepared flag, so
 * sorting and tangents are worked out once, at the next evaluation. Saving writes the keys with
 * their tangents and that flag, so a prepared curve can be evaluated after loading without being
 * prepared again.
 */
#include "gui/renderers/CubicInterpolator.hpp"

#include <algorithm>
#include <cstdint>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"

namespace corva::g {

namespace {

using Vector = math::Vector2<float>;

constexpr std::int32_t format_version = 1;

float minus(float a, float b) { return a - b; }
Vector minus(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y}; }
float plus(float a, float b) { return a + b; }
Vector plus(const Vector& a, const Vector& b) { return a + b; }
float times(float a, float k) { return a * k; }
Vector times(const Vector& a, float k) { return a * k; }

void write_value(io::OStream& stream, float value) { stream << value; }
void write_value(io::OStream& stream, const Vector& value) { stream << value.x << value.y; }
bool read_value(io::IStream& stream, float& value) { return io::read_float(stream, value); }
bool read_value(io::IStream& stream, Vector& value) {
  return io::read_float(stream, value.x) && io::read_float(stream, value.y);
}

// The flag is left untouched when the read fails; a non-zero byte counts as true.
bool read_flag(io::IStream& stream, bool& flag) {
  std::uint8_t byte = 0;
  if (!io::read_uint8(stream, byte)) return false;
  flag = byte != 0;
  return true;
}

}  // namespace

template <class T>
void CubicInterpolator<T>::add_key(const T& value, float time) {
  keys_.push_back(Key{value, time, T{}, T{}});
  prepared_ = false;
}

template <class T>
void CubicInterpolator<T>::clear_keys() {
  // Only the keys go: given end tangents and the shape settings stay for the next set.
  keys_.clear();
  prepared_ = false;
}

template <class T>
void CubicInterpolator<T>::set_start_tangent(const T& tangent) {
  start_tangent_ = tangent;
  start_tangent_given_ = true;
  prepared_ = false;
}

template <class T>
void CubicInterpolator<T>::set_end_tangent(const T& tangent) {
  end_tangent_ = tangent;
  end_tangent_given_ = true;
  prepared_ = false;
}

template <class T>
void CubicInterpolator<T>::set_bias(float bias) {
  bias_ = bias;
  prepared_ = false;
}

template <class T>
void CubicInterpolator<T>::set_tension(float tension) {
  tension_ = tension;
  prepared_ = false;
}

template <class T>
void CubicInterpolator<T>::set_continuity(float continuity) {
  continuity_ = continuity;
  prepared_ = false;
}

template <class T>
void CubicInterpolator<T>::prepare() {
  // Stable, so keys of equal time keep the order they were added in; at that time the curve jumps
  // to the value of the last of them.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  const std::size_t n = keys_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Key& key = keys_[i];
    if (i == 0) {
      // A single key needs no tangent: it is its value at every time.
      if (start_tangent_given_) key.out_tangent = start_tangent_;
      else if (n > 1) key.out_tangent = minus(keys_[1].value, key.value);
    } else if (i == n - 1) {
      key.in_tangent = end_tangent_given_ ? end_tangent_ : minus(key.value, keys_[i - 1].value);
    } else {
      // For values 0, 10, 30 and all settings 0, a is 10 and b is (20 - 10) / 2 = 5, so both
      // tangents are 15, half the way from 0 to 30. A continuity of 1 gives 20 out and 10 in, a
      // corner; a tension of 1 makes both 0.
      const T a = times(minus(key.value, keys_[i - 1].value), 1 + bias_);
      const T b = times(minus(times(minus(keys_[i + 1].value, key.value), 1 - bias_), a), 0.5f);
      key.out_tangent = times(plus(a, times(b, 1 + continuity_)), 1 - tension_);
      key.in_tangent = times(plus(a, times(b, 1 - continuity_)), 1 - tension_);
    }
  }
  prepared_ = true;
}

// The first key whose time lies beyond x closes the segment of x: every key
// before it lies at or before x, so the segment is never of zero length,
// whatever order the keys came in.
template <class T>
T CubicInterpolator<T>::value(float time) {
  if (keys_.empty()) return T{};
  if (!prepared_) prepare();
  if (time < keys_.front().time) return keys_.front().value;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const Key& next = keys_[i];
    if (!(time < next.time)) continue;
    const Key& prev = keys_[i - 1];
    const float s = (time - prev.time) / (next.time - prev.time);
    const float s2 = s * s;
    const float s3 = s * s2;
    // Weights of the two values and the two tangents. At s 0 only h1 counts and at s 1 only h2, so
    // the curve passes through its keys; at 0.5 they are 0.5, 0.5, 0.125 and -0.125.
    const float h1 = 2 * s3 - 3 * s2 + 1;
    const float h2 = 3 * s2 - 2 * s3;
    const float h3 = s3 - 2 * s2 + s;
    const float h4 = s3 - s2;
    return plus(plus(times(prev.value, h1), times(next.value, h2)),
                plus(times(prev.out_tangent, h3), times(next.in_tangent, h4)));
  }
  return keys_.back().value;
}

template <class T>
void CubicInterpolator<T>::save(io::OStream& stream) const {
  stream << format_version << bias_ << tension_ << continuity_;
  io::write_container_count(stream, keys_.size());
  for (const Key& key : keys_) {
    write_value(stream, key.value);
    stream << key.time;
    write_value(stream, key.out_tangent);
    write_value(stream, key.in_tangent);
  }
  stream << static_cast<std::uint8_t>(prepared_) << static_cast<std::uint8_t>(start_tangent_given_)
         << static_cast<std::uint8_t>(end_tangent_given_);
  write_value(stream, start_tangent_);
  write_value(stream, end_tangent_);
}

// The count is checked against the bytes left before any key is made, so a
// forged count fails at once instead of growing the curve.
template <class T>
void CubicInterpolator<T>::load(io::IStream& stream) {
  keys_.clear();
  prepared_ = false;
  std::int32_t version = 0;
  if (!io::read_int32(stream, version) || !io::read_float(stream, bias_) || !io::read_float(stream, tension_) ||
      !io::read_float(stream, continuity_))
    return;
  // Bytes of one saved key: a value, two tangents and a time, 16 for floats. It must follow any
  // change in what save writes per key.
  constexpr std::size_t key_size = 3 * sizeof(T) + sizeof(float);
  std::int32_t count = 0;
  if (!io::read_container_count(stream, key_size, io::CountForm::list, count)) return;
  keys_.reserve(static_cast<std::size_t>(count));
  for (std::int32_t index = 0; index < count; ++index) {
    Key key;
    if (!read_value(stream, key.value) || !io::read_float(stream, key.time) ||
        !read_value(stream, key.out_tangent) || !read_value(stream, key.in_tangent))
      return;
    // A key is added only once read whole. Data ending early leaves the keys read so far and the
    // curve unprepared, so evaluating it works out the tangents afresh.
    keys_.push_back(key);
  }
  // Read into a local, so the curve counts as prepared only when everything after it was read too.
  bool prepared = false;
  if (!read_flag(stream, prepared) || !read_flag(stream, start_tangent_given_) ||
      !read_flag(stream, end_tangent_given_) || !read_value(stream, start_tangent_) ||
      !read_value(stream, end_tangent_))
    return;
  prepared_ = prepared;
}

// The member bodies live in this file, so a further value type needs a line here, a matching
// extern line in the header and overloads of the helpers above.
template class CubicInterpolator<float>;
template class CubicInterpolator<math::Vector2<float>>;

}  // namespace corva::g
