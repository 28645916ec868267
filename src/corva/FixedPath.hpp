#pragma once

#include <cstddef>

namespace corva {

// A path text of at most 260 characters kept in place, without allocation.
// Every operation keeps the text within the 260 characters: what would not
// fit is cut.
class FixedPath {
 public:
  static constexpr std::size_t capacity = 260;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  FixedPath() = default;
  explicit FixedPath(const char* text) { assign(text); }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // The text; every operation keeps it terminated.
  const char* c_str() const { return text_; }
  char operator[](std::size_t position) const { return text_[position]; }

  FixedPath& assign(const char* text);
  FixedPath& append(const char* text);
  FixedPath& append(const char* text, std::size_t count);
  FixedPath& append(const FixedPath& other);
  FixedPath& insert(std::size_t position, const char* text, std::size_t count);
  // Removes count characters at position (npos: to the end; cut to what is there).
  FixedPath& erase(std::size_t position, std::size_t count = npos);
  // Sets the length, filling new characters with fill.
  FixedPath& resize(std::size_t count, char fill = '\0');

  // The position of the last occurrence of text, or npos.
  std::size_t find_last(const char* text) const;

 private:
  char text_[capacity + 1] = {};
  std::size_t size_ = 0;
};

}  // namespace corva
