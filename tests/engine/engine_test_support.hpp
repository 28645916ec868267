#pragma once

#include <filesystem>
#include <string>

#include "engine/PakInterface.hpp"
#include "support/TempFolder.hpp"

namespace engine_test {

// A fresh temporary folder that is the current folder while the object lives:
// the engine takes names relative to the working folder.
class CurrentFolder {
 public:
  CurrentFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
  ~CurrentFolder() { std::filesystem::current_path(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  const std::string& path() const { return folder_.path(); }

 private:
  test_support::TempFolder folder_;  // made first and removed last, after the way back
  std::filesystem::path previous_;
};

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
