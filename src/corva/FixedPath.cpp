/*
 * Edits a path text inside a fixed array, cutting whatever exceeds the capacity. The append
 * overloads end in insert(), which does the cutting, and each edit that changes the length writes
 * the terminator again.
 */
#include "corva/FixedPath.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace corva {

FixedPath& FixedPath::assign(const char* text) {
  size_ = 0;
  return append(text);
}

FixedPath& FixedPath::append(const char* text) { return text == nullptr ? *this : append(text, std::strlen(text)); }

FixedPath& FixedPath::append(const char* text, std::size_t count) { return insert(size_, text, count); }

FixedPath& FixedPath::append(const FixedPath& other) { return append(other.text_, other.size_); }

FixedPath& FixedPath::insert(std::size_t position, const char* text, std::size_t count) {
  if (text == nullptr || position > size_) return *this;
  count = std::min(count, capacity - position);
  // The inserted text has priority over the tail. With 250 characters, inserting 20 at 100 leaves
  // room for 140 of the 150 behind it, so the last 10 are lost.
  const std::size_t kept_tail = std::min(size_ - position, capacity - position - count);
  // The tail moves first, before the new text covers its old place.
  std::memmove(text_ + position + count, text_ + position, kept_tail);
  std::memmove(text_ + position, text, count);
  size_ = position + count + kept_tail;
  text_[size_] = '\0';
  return *this;
}

FixedPath& FixedPath::erase(std::size_t position, std::size_t count) {
  if (position >= size_) return *this;
  // Also turns npos into the exact rest of the text.
  count = std::min(count, size_ - position);
  std::memmove(text_ + position, text_ + position + count, size_ - position - count);
  size_ -= count;
  text_[size_] = '\0';
  return *this;
}

FixedPath& FixedPath::resize(std::size_t count, char fill) {
  count = std::min(count, capacity);
  if (count > size_) std::memset(text_ + size_, fill, count - size_);
  size_ = count;
  text_[size_] = '\0';
  return *this;
}

std::size_t FixedPath::find_last(const char* text) const {
  if (text == nullptr) return npos;
  return std::string_view(text_, size_).rfind(text);
}

}  // namespace corva
