#include "corva/AbstractFile.hpp"

#include <unistd.h>

#include <algorithm>

namespace corva {
namespace {

int system_page_size() {
  const long reported = ::sysconf(_SC_PAGESIZE);
  return reported > 0 ? static_cast<int>(reported) : 4096;
}

}  // namespace

AbstractFile::AbstractFile() { page_size(); }

int AbstractFile::page_size() {
  static const int size = system_page_size();
  return size;
}

int AbstractFile::external_length(const char* first, const char* last) const {
  const int characters = static_cast<int>(last - first);
  if (is_binary()) return characters;
  return characters + static_cast<int>(std::count(first, last, '\n'));
}

}  // namespace corva
