#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace corva::io {
class IStream;
class OStream;
}  // namespace corva::io

namespace corva::g {

// The keys of one track, ordered by time and unique by time (of two keys with
// one time the first stays), with the first and last times that the files
// store beside them. The times are kept fields, not computed from the keys:
// the controllers take their time ranges from them.
template <class Key>
class KeyTrack {
 public:
  using Value = decltype(Key::value);

  // What a track holds before any key is read or added.
  static constexpr float initial_first_time = 3.4028235e38f;
  static constexpr float initial_last_time = 1.1754944e-38f;

  float first_time() const { return first_time_; }
  float last_time() const { return last_time_; }
  std::size_t key_count() const { return keys_.size(); }
  // The key at index in time order, 0 the earliest; index below key_count().
  const Key& key_at(std::size_t index) const { return keys_.at(index); }

  // Sets the two stored times, whatever the keys.
  void set_times(float first, float last) {
    first_time_ = first;
    last_time_ = last;
  }

  // Inserts the key, then takes the first time from the earliest key and the
  // last time from this one.
  void add_key(const Key& key) {
    insert(key);
    first_time_ = keys_.front().time;
    last_time_ = key.time;
  }

 protected:
  // False when a key of that time is there already.
  bool insert(const Key& key) {
    if (keys_.empty() || keys_.back().time < key.time) {
      keys_.push_back(key);
      return true;
    }
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Key& k, float time) { return k.time < time; });
    if (at != keys_.end() && at->time == key.time) return false;
    keys_.insert(at, key);
    return true;
  }

  // The value at time: the first key's before it, the last key's at and after
  // the last key, else blend(prev, next, u) of the two keys around it (prev at
  // or before time). A track without keys gives the default value.
  template <class Blend>
  Value evaluate(float time, Blend blend) const {
    if (keys_.empty()) return Value{};
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    if (next == keys_.begin()) return next->value;
    if (next == keys_.end()) return keys_.back().value;
    const Key& prev = *(next - 1);
    return blend(prev, *next, time);
  }

  // First and last time, int32 count and the keys (value, then time) in time
  // order; defined in key_track_io.hpp for the interpolators' own units.
  void write_keys(io::OStream& stream) const;
  // Inserts each key once its value and time are read; a count that the
  // data cannot hold fails the stream.
  void read_keys(io::IStream& stream);

  float first_time_ = initial_first_time;
  float last_time_ = initial_last_time;
  std::vector<Key> keys_;
};

}  // namespace corva::g
