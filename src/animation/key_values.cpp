/*
 * Blends neighbouring key values and moves single values to and from a stream, one overload per
 * value type, so that templates such as KeyTrack can call blend, write_value and read_value
 * without knowing the type. The vector and colour blends apply the float blend to each component,
 * while rotations have a formula of their own. Reads go through a local copy first, which leaves
 * the caller's value whole when the data end early.
 */
#include "animation/key_values.hpp"

#include <cmath>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::g {

namespace {

// Below this distance (1 − cos of the angle) two rotations blend linearly.
constexpr float slerp_threshold = 0.01f;

// Reads n floats at once, so that a short read changes none of them.
template <std::size_t N>
bool read_floats(io::IStream& stream, float (&values)[N]) {
  // If the third of four floats fails, values still holds its old contents, though the stream has
  // already moved past the first two.
  float read[N];
  for (float& value : read)
    if (!io::read_float(stream, value)) return false;
  for (std::size_t index = 0; index < N; ++index) values[index] = read[index];
  return true;
}

}  // namespace

// With prev 2, next 6 and u 0.25 the result is 3. u is not clamped, so a value outside 0 to 1
// extrapolates.
float blend(float prev, float next, float u) { return prev + (next - prev) * u; }

math::Vector3<float> blend(const math::Vector3<float>& prev, const math::Vector3<float>& next, float u) {
  return {blend(prev.x, next.x, u), blend(prev.y, next.y, u), blend(prev.z, next.z, u)};
}

kite::a3d::RgbaF blend(const kite::a3d::RgbaF& prev, const kite::a3d::RgbaF& next, float u) {
  return {blend(prev.r, next.r, u), blend(prev.g, next.g, u), blend(prev.b, next.b, u), blend(prev.a, next.a, u)};
}

math::Quaternion<float> blend(const math::Quaternion<float>& prev, const math::Quaternion<float>& next, float u) {
  math::Quaternion<float> to = next;
  float d = prev.x * to.x + prev.y * to.y + prev.z * to.z + prev.w * to.w;
  // A quaternion and its negation are the same rotation. Flipping one end when the dot product is
  // negative takes the shorter arc and keeps d at zero or above for acos.
  if (d < 0.0f) {
    to = {-to.x, -to.y, -to.z, -to.w};
    d = -d;
  }
  float a = 1.0f - u;
  float b = u;
  // Nearly equal rotations keep the linear weights, since sin(theta) would approach zero as a
  // divisor. A dot product rounded just above 1 also lands there and never reaches acos. For d =
  // 0.5 and u = 0.5, theta is 60 degrees and both weights are about 0.577.
  if (1.0f - d > slerp_threshold) {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    a = std::sin((1.0f - u) * theta) / s;
    b = std::sin(u * theta) / s;
  }
  return {a * prev.x + b * to.x, a * prev.y + b * to.y, a * prev.z + b * to.z, a * prev.w + b * to.w};
}

void write_value(io::OStream& stream, float value) { stream.write_float(value); }
void write_value(io::OStream& stream, std::int32_t value) { stream.write_int32(value); }

void write_value(io::OStream& stream, const math::Vector3<float>& value) {
  stream << value.x << value.y << value.z;
}

void write_value(io::OStream& stream, const math::Quaternion<float>& value) {
  stream << value.x << value.y << value.z << value.w;
}

void write_value(io::OStream& stream, const kite::a3d::RgbaF& value) {
  stream << value.r << value.g << value.b << value.a;
}

void write_value(io::OStream& stream, const std::string& value) { stream << value; }

bool read_value(io::IStream& stream, float& value) { return io::read_float(stream, value); }
bool read_value(io::IStream& stream, std::int32_t& value) { return io::read_int32(stream, value); }

bool read_value(io::IStream& stream, math::Vector3<float>& value) {
  float v[3];
  if (!read_floats(stream, v)) return false;
  value = {v[0], v[1], v[2]};
  return true;
}

bool read_value(io::IStream& stream, math::Quaternion<float>& value) {
  float v[4];
  if (!read_floats(stream, v)) return false;
  value = {v[0], v[1], v[2], v[3]};
  return true;
}

bool read_value(io::IStream& stream, kite::a3d::RgbaF& value) {
  float v[4];
  if (!read_floats(stream, v)) return false;
  value = {v[0], v[1], v[2], v[3]};
  return true;
}

bool read_value(io::IStream& stream, std::string& value) {
  std::string text;
  if (!stream.read_string(text)) return false;
  value = std::move(text);
  return true;
}

}  // namespace corva::g
