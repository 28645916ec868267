// A pak archive mounted whole and cut short: the first two bytes of the input
// choose where the rest, the archive, is cut. A cut archive is found damaged,
// or else it mounts with every entry as the whole archive has it: a mount
// never takes bytes a file does not hold for an entry's.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/PakInterface.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/pak_entries.hpp"

namespace {

using Entries = std::map<std::string, std::string>;

// Every entry's bytes, read whole.
std::string entry_bytes(Kite::PakInterface& paks, const std::string& name) {
  Kite::PakFileHandle* file = paks.FOpen(name.c_str(), "rb");
  if (file == nullptr) return "<missing>";
  std::string bytes;
  char chunk[512];
  for (int n; (n = paks.FRead(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
  paks.FClose(file);
  return bytes;
}

Kite::PakMountResult mount(const std::string& path, Entries& entries) {
  Kite::PakInterface paks;
  const Kite::PakMountResult result = paks.MountPakFile(path);
  if (result.kind != Kite::PakMountResult::mounted) return result;
  std::vector<std::string> names;
  fuzz_support::find_entries(paks, "", names);
  for (const std::string& name : names) {
    fuzz_support::read_entry(paks, name);
    entries[name] = entry_bytes(paks, name);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t cut_choice = data[0] | static_cast<std::size_t>(data[1]) << 8;
  const std::uint8_t* archive = data + 2;
  const std::size_t archive_size = size - 2;
  const std::size_t cut = archive_size == 0 ? 0 : cut_choice % archive_size;
  Entries whole_entries;
  Entries cut_entries;
  const Kite::PakMountResult whole = mount(fuzz_support::write_input("whole.pak", archive, archive_size), whole_entries);
  const Kite::PakMountResult cut_short = mount(fuzz_support::write_input("cut.pak", archive, cut), cut_entries);
  // A file that is there is never missing; one that is not mounted says why.
  if (whole.kind == Kite::PakMountResult::missing || cut_short.kind == Kite::PakMountResult::missing) std::abort();
  if (cut_short.kind == Kite::PakMountResult::damaged && cut_short.problem.empty()) std::abort();
  if (cut_short.kind == Kite::PakMountResult::mounted &&
      (whole.kind != Kite::PakMountResult::mounted || cut_entries != whole_entries))
    std::abort();
  return 0;
}
