#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/TempFolder.hpp"

// What the harnesses share: readers that take a path get the input through a
// file in a temporary folder private to the process.
namespace fuzz_support {

// The process's private folder, removed when the process ends.
inline const test_support::TempFolder& input_folder() {
  static const test_support::TempFolder folder;
  return folder;
}

// Writes the input as the whole file `name` of the private folder and answers
// its path.
inline std::string write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = input_folder().file(name);
  test_support::write_file(path, std::string(reinterpret_cast<const char*>(data), size));
  return path;
}

}  // namespace fuzz_support
