/*
 * Builds a file buffer for a name and hands it over only if the file opened.
 */
#include "corva/io/ArcFormatsManager.hpp"

#include "corva/ProfileScope.hpp"
#include "corva/io/FileBuf.hpp"

namespace corva::io {

ArcFormatsManager& ArcFormatsManager::instance() {
  static ArcFormatsManager manager;
  return manager;
}

std::unique_ptr<FileBuf> ArcFormatsManager::open(const std::string& name) {
  const ProfileScope scope("ArcFormatsManager::open");
  auto buffer = std::make_unique<FileBuf>(name.c_str(), file_mode::in | file_mode::binary);
  // Returning here destroys the unopened buffer, so callers need to test only for null.
  if (!buffer->is_open()) return nullptr;
  return buffer;
}

}  // namespace corva::io
