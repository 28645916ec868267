#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "corva/kite/app_paths.hpp"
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

// Puts the product folder (where the session keeps its saves) into the
// private folder, once, before anything asks for a product path.
inline void use_private_product_folder() {
  static const bool set = [] {
    ::setenv("XDG_DATA_HOME", input_folder().path().c_str(), 1);
    corva::kite::set_path_postfix("coralvane-fuzz");
    return true;
  }();
  (void)set;
}

}  // namespace fuzz_support
