// A source file re-read for its tweakable constants: the input is the file
// "fuzz_tweakables.cpp", whose constants sit on its first four lines.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/TweakableTable.hpp"
#include "platform/message_box.hpp"
#include "support/TempFolder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test_support::TempFolder folder;
  static const bool ready = [] {
    std::filesystem::current_path(folder.path());
    platform::set_message_box_hook([](void*, const char*, const char*, unsigned) { return platform::IDOK; });
    // Their first use registers the file for reparsing.
    KITE_TWEAKABLE("fuzz_tweakables.cpp", 1, 1, 0);
    KITE_TWEAKABLE("fuzz_tweakables.cpp", 2, 2, 0.5);
    KITE_TWEAKABLE("fuzz_tweakables.cpp", 3, 2, "text");
    KITE_TWEAKABLE("fuzz_tweakables.cpp", 4, 4, 1.5f);
    return true;
  }();
  (void)ready;
  test_support::write_file(folder.file("fuzz_tweakables.cpp"), std::string(reinterpret_cast<const char*>(data), size));
  Kite::ReparseTweakables();
  return 0;
}
