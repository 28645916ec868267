#pragma once

#include <vector>

#include "corva/io/Object.hpp"
#include "corva/math/Vector2.hpp"

namespace corva::g {

// One key of a cubic curve. Tangents are in value units per segment (the
// segment parameter runs from 0 to 1), not per second.
template <class T>
struct CubicKey {
  T value{};
  float time = 0;
  T out_tangent{};  // leaving this key
  T in_tangent{};   // arriving at this key
};

// A Kochanek–Bartels key curve (bias, tension, continuity), evaluated in
// Hermite form between keys and held at its first and last values outside
// them. With all three at 0 a middle key's tangents are Catmull-Rom's. The
// ends take the given start and end tangents when set, else the difference
// to their neighbour. Main thread only.
template <class T>
class CubicInterpolator : public io::Object {
 public:
  using Key = CubicKey<T>;

  // Keys may come in any time order: preparing sorts them.
  void add_key(const T& value, float time);
  void clear_keys();
  void set_start_tangent(const T& tangent);
  void set_end_tangent(const T& tangent);
  void set_bias(float bias);
  void set_tension(float tension);
  void set_continuity(float continuity);

  // Sorts the keys by time and computes their tangents.
  void prepare();
  // Prepares first when a change came since. A curve without keys is the
  // value type's zero.
  T value(float time);

  const std::vector<Key>& keys() const { return keys_; }
  bool is_prepared() const { return prepared_; }
  float bias() const { return bias_; }
  float tension() const { return tension_; }
  float continuity() const { return continuity_; }

  // Little-endian: int32 version 1; bias, tension, continuity; an int32 key
  // count (-2: the count follows again); each key as value, time, out
  // tangent, in tangent; uint8 prepared, start and end tangent given; the
  // start and end tangents. Reading replaces the keys; a count the data
  // cannot hold fails the stream at once and leaves no keys.
  void save(io::OStream& stream) const override;
  void load(io::IStream& stream) override;

 private:
  std::vector<Key> keys_;
  float bias_ = 0;
  float tension_ = 0;
  float continuity_ = 0;
  bool prepared_ = false;
  bool start_tangent_given_ = false;
  bool end_tangent_given_ = false;
  T start_tangent_{};
  T end_tangent_{};
};

extern template class CubicInterpolator<float>;
extern template class CubicInterpolator<math::Vector2<float>>;

}  // namespace corva::g
