#pragma once

// The key record shared by both interpolator families; included only by the
// units that instantiate them.

#include "animation/KeyTrack.hpp"
#include "animation/key_values.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"

namespace corva::g {

template <class Key>
void KeyTrack<Key>::write_keys(io::OStream& stream) const {
  stream << first_time_ << last_time_;
  io::write_container_count(stream, keys_.size());
  for (const Key& key : keys_) {
    write_value(stream, key.value);
    stream << key.time;
  }
}

template <class Key>
void KeyTrack<Key>::read_keys(io::IStream& stream) {
  stream >> first_time_ >> last_time_;
  // A key takes at least its 4-byte value (or string length) and its time.
  constexpr std::size_t smallest_key = 8;
  std::int32_t count = 0;
  if (!io::read_container_count(stream, smallest_key, io::CountForm::plain, count)) return;
  for (std::int32_t index = 0; index < count; ++index) {
    Key key;
    if (!read_value(stream, key.value) || !io::read_float(stream, key.time)) return;
    insert(key);
  }
}

}  // namespace corva::g
