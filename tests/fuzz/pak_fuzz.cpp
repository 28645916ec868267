// A pak archive mounted from the input: its table, then every entry opened and
// read to its end in the ways the engine reads files, and a find over it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PakInterface.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/pak_entries.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("input.pak", data, size);
  Kite::PakInterface paks;
  if (!paks.AddPakFile(path)) return 0;
  std::vector<std::string> names;
  fuzz_support::find_entries(paks, "", names);
  for (const std::string& name : names) {
    fuzz_support::read_entry(paks, name);
    paks.HasEntryIgnoringExtension(name);
  }
  return 0;
}
