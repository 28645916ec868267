#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform_test {

// A fresh folder made with mkdtemp for one test, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && root[0] != '\0' ? root : "/tmp") + "/platform_tests.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Makes a file (UTF-8 name relative to the folder) with the given bytes.
  void make_file(const std::string& name, const std::string& bytes = "") const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  void make_folder(const std::string& name) const { std::filesystem::create_directories(file(name)); }

 private:
  std::string path_;
};

}  // namespace platform_test
