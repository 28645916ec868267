// Resource lists: the input is read as a list file, then every group it
// named is loaded (without an application nothing can load, so each load
// must fail cleanly) and unloaded.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ResourceManager.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("resources.xml", data, size);
  Kite::ResourceManager manager(nullptr);
  const bool read = manager.ParseResourcesFile(path);
  if (read == manager.HadError()) std::abort();
  for (const auto& [group, records] : manager.mResGroupMap) {
    manager.LoadGroup(group);
    manager.UnloadGroup(group);
  }
  return 0;
}
