/*
 * Turns the bytes of a demo file into its contents and back, and finds and prunes numbered demo
 * files on disk. ReadDemoFile walks the header, the marker block and the length in order, counting
 * the bytes that remain, and takes the rest as the command stream. WriteDemoFile lays out the same
 * order, so a change to one needs the same change in the other. GetLastDemoNumber works on the
 * sorted list that KeptDemoNumbers gathers.
 */
#include "engine/demo_file.hpp"

#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

#include "engine/path_utilities.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"

namespace Kite {

namespace {

constexpr std::uint32_t demoMagic = 0x42BEEF78;
constexpr std::size_t maxVersionText = 255;
constexpr char invalidDemo[] = "Invalid demo file.";

}  // namespace

// On false, contents may already be partly filled. In a 40-byte file with a 3-character version
// text the header takes 17 bytes, so rest starts at 23; a 4-byte marker block and its length leave
// 15, the demo length leaves 11, and commands gets those last 11 bytes.
bool ReadDemoFile(const std::string& bytes, const std::string& productVersion, DemoFileContents& contents,
                  std::string& error) {
  Buffer file;
  file.SetData(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
  const auto bytesLeft = [&] { return static_cast<std::int64_t>(bytes.size()) - file.ReadBitPos() / 8; };
  if (bytesLeft() < 4 || static_cast<std::uint32_t>(file.ReadLong()) != demoMagic) {
    error = invalidDemo;
    return false;
  }
  contents.version = static_cast<std::uint32_t>(file.ReadLong());
  contents.seed = static_cast<std::uint32_t>(file.ReadLong());
  const std::size_t textLength = static_cast<std::uint16_t>(file.ReadShort());
  contents.programVersion.clear();
  for (std::size_t i = 0; i < std::min(textLength, maxVersionText); ++i)
    contents.programVersion += static_cast<char>(file.ReadByte());
  if (contents.programVersion != productVersion) {
    error = "This demo file appears to be for '" + contents.programVersion + "'";
    return false;
  }

  std::int64_t rest = bytesLeft();
  contents.markers.clear();
  if (contents.version > 1) {
    const std::uint32_t blockLength = static_cast<std::uint32_t>(file.ReadLong());
    rest -= 4;
    // rest is signed, so a file cut short, where it has gone below zero, fails here too. Equality
    // also fails, because the demo length and the commands must still follow.
    if (blockLength >= rest) {
      error = invalidDemo;
      return false;
    }
    // The markers get a buffer of their own, so a count that is too high stops at the block's end
    // and does not run on into the commands.
    Buffer block;
    block.SetData(reinterpret_cast<const std::uint8_t*>(bytes.data()) + file.ReadBitPos() / 8,
                  static_cast<int>(blockLength));
    file.SeekReadBit(file.ReadBitPos() + static_cast<int>(blockLength) * 8);
    const std::uint32_t count = static_cast<std::uint32_t>(block.ReadLong());
    while (contents.markers.size() < count && !block.AtEnd()) {
      DemoMarker marker;
      marker.name = block.ReadString();
      marker.updateCount = block.ReadLong();
      contents.markers.push_back(marker);
    }
    if (contents.markers.size() < count) {
      error = invalidDemo;
      return false;
    }
    rest -= blockLength;
  }
  contents.length = file.ReadLong();
  rest -= 4;
  if (rest < 1) {
    error = invalidDemo;
    return false;
  }
  contents.commands = bytes.substr(bytes.size() - static_cast<std::size_t>(rest));
  return true;
}

std::string WriteDemoFile(const DemoFileContents& contents) {
  // The markers are built first because their byte length stands before them in the file.
  Buffer markers;
  markers.WriteLong(static_cast<std::int32_t>(contents.markers.size()));
  for (const DemoMarker& marker : contents.markers) {
    markers.WriteString(marker.name);
    markers.WriteLong(marker.updateCount);
  }
  Buffer file;
  file.WriteLong(static_cast<std::int32_t>(demoMagic));
  file.WriteLong(2);
  file.WriteLong(static_cast<std::int32_t>(contents.seed));
  file.WriteString(contents.programVersion);
  file.WriteLong(markers.GetDataLen());
  file.WriteBytes(markers.GetDataPtr(), markers.GetDataLen());
  file.WriteLong(contents.length);
  std::string bytes(reinterpret_cast<const char*>(file.GetDataPtr()), static_cast<std::size_t>(file.GetDataLen()));
  return bytes + contents.commands;
}

std::vector<int> KeptDemoNumbers(const std::string& prefix) {
  const std::string leaf = PathLeaf(prefix, false);
  // Found names carry no folder, so only the prefix's leaf is skipped: for "demos\run",
  // "run12.dmo" gives 12 and "runner.dmo" is passed over. The set sorts the numbers and drops
  // duplicates.
  std::set<int> numbers;
  platform::FindData found;
  platform::FileSearch* search = platform::find_first((prefix + "*.dmo").c_str(), found);
  for (bool more = search != nullptr; more; more = platform::find_next(search, found)) {
    if ((found.attributes & platform::file_attribute_directory) != 0) continue;
    // The name, past the prefix, must start with a number.
    const char* number = found.name + leaf.size();
    char* end = nullptr;
    const long value = std::strtol(number, &end, 10);
    // A number past the int range is no demo number this program writes.
    if (end != number && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
      numbers.insert(static_cast<int>(value));
  }
  platform::find_close(search);
  return {numbers.begin(), numbers.end()};
}

int GetLastDemoNumber(const std::string& prefix, int count, bool deleteOldest) {
  const std::vector<int> numbers = KeptDemoNumbers(prefix);
  if (numbers.empty()) return 0;
  // With 3, 5 and 9 present and a count of 3, number 3 is deleted and 9 is returned.
  if (deleteOldest && static_cast<int>(numbers.size()) >= count) {
    const std::string oldest = PathFolder(prefix, true) + PathLeaf(prefix, false) + std::to_string(numbers.front());
    platform::delete_file((oldest + ".dmo").c_str());
  }
  return numbers.back();
}

}  // namespace Kite
