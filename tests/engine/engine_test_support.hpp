#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/PakInterface.hpp"

namespace engine_test {

// A fresh folder of our own that is the current folder while the object lives.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kite-engine-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path file(path);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the process's archive interface with a fresh one (or none) for a
// test, and leaves a fresh empty one behind.
class ScopedPakInterface {
 public:
  explicit ScopedPakInterface(bool create = true) { Replace(create); }
  ~ScopedPakInterface() { Replace(true); }
  Kite::PakInterface& pak() { return *Kite::gPakInterface; }

 private:
  static void Replace(bool create) {
    delete Kite::gPakInterface;
    Kite::gPakInterface = create ? new Kite::PakInterface : nullptr;
  }
};

}  // namespace engine_test
