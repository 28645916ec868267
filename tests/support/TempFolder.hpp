#pragma once

#include <string>

namespace test_support {

// A fresh folder made with mkdtemp for one test, removed with everything in it
// (even what was made read-only) when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file in the folder; the name may hold sub-folders.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);

// Writes the bytes as the whole file, making missing parent folders first.
void write_file(const std::string& path, const std::string& bytes);

// Makes the folder and its missing parents.
void make_folder(const std::string& path);

// Copies the built program folder to the path as a fresh install: without the
// logs that games started from the build left beside the executable, which a
// test waiting for a line of the game's log would otherwise find at once.
void copy_program_folder(const std::string& program_folder, const std::string& to);

}  // namespace test_support
