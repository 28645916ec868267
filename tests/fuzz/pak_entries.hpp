#pragma once

// What the archive harnesses share: every entry of the mounted archives
// found and read in the ways the engine reads files.
#include <string>
#include <vector>

#include "engine/PakInterface.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"

namespace fuzz_support {

inline void read_entry(Kite::PakInterface& paks, const std::string& name) {
  Kite::PakFileHandle* file = paks.FOpen(name.c_str(), "rb");
  if (file == nullptr) return;
  std::vector<char> bytes(4096);
  while (paks.FRead(bytes.data(), 1, static_cast<int>(bytes.size()), file) > 0) {
  }
  paks.FSeek(file, 0, 0);
  paks.FGets(bytes.data(), static_cast<int>(bytes.size()), file);
  paks.FGetWC(file);
  paks.UnGetC(paks.FGetC(file), file);
  paks.FSeek(file, -2, 2);
  paks.FGetC(file);
  paks.FEof(file);
  paks.FTell(file);
  paks.FClose(file);
}

// Every entry below the folder prefix ("" or "data\\"), folders walked in turn;
// a bounded number, so that a table of many entries stays quick. A find goes
// on to the disk after the archives: it ends there.
inline void find_entries(Kite::PakInterface& paks, const std::string& prefix, std::vector<std::string>& names) {
  platform::FindData found;
  Kite::PakFindData* find = paks.FindFirst((prefix + "*.*").c_str(), &found);
  if (find == nullptr) return;
  do {
    if (find->diskSearch != nullptr) break;
    const std::string name = prefix + found.name;
    if (found.attributes & platform::file_attribute_directory) {
      if (names.size() < 256 && prefix.size() < 64) find_entries(paks, name + "\\", names);
    } else {
      names.push_back(name);
    }
  } while (names.size() < 256 && paks.FindNext(find, &found));
  paks.FindClose(find);
}

}  // namespace fuzz_support
