#include "ContentFolder.hpp"

#include <filesystem>
#include <stdexcept>

#include "platform/replace_file.hpp"

namespace contentgen {

ContentFolder::ContentFolder(std::string root) : root_(std::move(root)) {}

std::string ContentFolder::prepare(const std::string& relative) const {
  const std::filesystem::path path = std::filesystem::path(root_) / relative;
  std::filesystem::create_directories(path.parent_path());
  return path.string();
}

void ContentFolder::write(const std::string& relative, std::string_view bytes) const {
  const std::string path = prepare(relative);
  if (!platform::replace_file(path, bytes)) throw std::runtime_error("Cannot write \"" + path + "\".");
}

}  // namespace contentgen
