// The linker map file that names the addresses of a crash report, read and
// applied to a report that holds addresses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/CrashMapFile.hpp"
#include "support/TempFolder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test_support::TempFolder folder;
  const std::string path = folder.file("crash.map");
  test_support::write_file(path, std::string(reinterpret_cast<const char*>(data), size));
  Kite::CrashMapFile map;
  if (!map.Read(path)) return 0;
  map.Annotate(
      "Logical Address: 0001:00001010\r\n\r\n"
      "0000555555556000 0001:00001010 game\r\n"
      "0000555555557000 0002:00000000 game\r\n"
      "0000555555558000 FFFF:FFFFFFFF game\r\n");
  return 0;
}
