#pragma once

#include <filesystem>
#include <string>

namespace props_test {

// A fresh folder of its own for each test, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The path of a file in the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void write_bytes(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string read_bytes(const std::string& path);

}  // namespace props_test
