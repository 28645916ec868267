/*
 * Sizes text as it will lie on disk; a closed file has mode 0 and so counts as text.
 */
#include "corva/AbstractFile.hpp"

#include "platform/process.hpp"

#include <algorithm>

namespace corva {

AbstractFile::AbstractFile() { page_size(); }

int AbstractFile::page_size() {
  static const int size = static_cast<int>(platform::page_size());
  return size;
}

// "a\nb\n" is 4 characters: 6 bytes in text mode, 4 in binary.
int AbstractFile::external_length(const char* first, const char* last) const {
  const int characters = static_cast<int>(last - first);
  if (is_binary()) return characters;
  return characters + static_cast<int>(std::count(first, last, '\n'));
}

}  // namespace corva
