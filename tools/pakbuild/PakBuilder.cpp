/*
 * Turns a folder into one scrambled archive. BuildArchive lists the files, encodes the table,
 * checks the total size, appends each file's data and saves the result in one go; EncodeArchive
 * does the same encoding for files already in memory. The table stores sizes but no offsets, so a
 * file's data begins at the end of the table plus the sizes of the entries before it. Entries and
 * data must therefore stay in the same order.
 */
#include "PakBuilder.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/little_endian.hpp"
#include "engine/pak_format.hpp"
#include "platform/code_page.hpp"
#include "platform/replace_file.hpp"

namespace pakbuild {
namespace {

namespace fs = std::filesystem;
using Kite::PutU32;
using Kite::PutU64;

constexpr std::size_t maxNameLength = 255;
// The count of 100 ns units from 1601 to 1970: 11644473600 seconds times 10000000.
constexpr std::uint64_t unixEpochAsFileTime = 116444736000000000ull;

// What the table says of one file; the data follows separately.
struct TableEntry {
  // As stored in the archive: ANSI bytes with backslash separators, not the spelling on disk.
  std::string name;
  std::uint64_t size = 0;
  std::uint64_t fileTime = 0;
};

// FILETIME of a file's last write time.
std::uint64_t FileTimeOf(fs::file_time_type written) {
  using namespace std::chrono;
  const nanoseconds sinceEpoch = duration_cast<nanoseconds>(file_clock::to_sys(written).time_since_epoch());
  // Rounding down keeps the remainder from going negative for times before 1970: -1.5 s becomes -2
  // s plus 500000000 ns.
  const seconds whole = floor<seconds>(sinceEpoch);
  return FileTimeFromUnix(whole.count(), static_cast<std::uint32_t>((sinceEpoch - whole).count()));
}

// Works on each byte by its value alone, not its position, so table and data can be scrambled
// separately. Each byte must pass through here just once.
void Scramble(char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>(Kite::ScramblePakByte(static_cast<std::uint8_t>(bytes[i])));
}

// Header and table, scrambled.
std::string EncodeTable(const std::vector<TableEntry>& entries) {
  std::string out;
  PutU32(out, Kite::pakMagic);
  PutU32(out, Kite::pakVersion);
  for (const TableEntry& entry : entries) {
    // A zero byte opens an entry; pakEndOfTable in the same position ends the table. For "a\b.txt"
    // the bytes are 0, then the length 7, then the seven name bytes. The length has a single byte,
    // hence maxNameLength.
    out.push_back(0);
    out.push_back(static_cast<char>(entry.name.size()));
    out += entry.name;
    PutU32(out, static_cast<std::uint32_t>(entry.size));
    PutU64(out, entry.fileTime);
  }
  out.push_back(static_cast<char>(Kite::pakEndOfTable));
  Scramble(out.data(), out.size());
  return out;
}

// Changes a to z only and leaves other bytes alone, whatever the locale. Upper case matters for
// the order: "ab" sorts before "a_b", because 'B' is 66 and '_' is 95, while 'b' would be 98.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Returns false so that callers can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Lists the regular files below folder with their archive names, sorted as the
// engine's table sorts them.
bool CollectFiles(const fs::path& folder, std::vector<TableEntry>* entries, std::vector<fs::path>* paths,
                  std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Fail(error, "not a folder: " + folder.string());
  // Entry and path are sorted as a pair, so that entries[i] and paths[i] still mean the same file
  // afterwards. The output vectors are filled only at the end and stay untouched on failure.
  std::vector<std::pair<TableEntry, fs::path>> found;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  if (ec) return Fail(error, "cannot list " + folder.string() + ": " + ec.message());
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return Fail(error, "cannot list " + folder.string() + ": " + ec.message());
    // Links are skipped, not followed: they could lead outside the folder or loop.
    if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
    TableEntry entry;
    const std::string diskName = it->path().lexically_relative(folder).generic_string();
    // Separators become backslashes below, so a file called "a\b" would get the same archive name
    // as file "b" in folder "a".
    if (diskName.find('\\') != std::string::npos) return Fail(error, "file name holds a backslash: " + diskName);
    // The game names its files in the ANSI code page; the disk spells them in UTF-8.
    entry.name = platform::utf8_to_ansi(diskName);
    // Comparing the round trip catches characters the code page can't hold. It has to come before
    // the separators are changed, since diskName still has '/'.
    if (platform::ansi_to_utf8(entry.name) != diskName)
      return Fail(error, "file name has no spelling in the ANSI code page: " + diskName);
    std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
    if (entry.name.size() > maxNameLength) return Fail(error, "name longer than 255 bytes: " + entry.name);
    const std::uintmax_t size = it->file_size(ec);
    // last_write_time would reset ec, so it runs only if file_size succeeded; the one check below
    // then covers both calls.
    const fs::file_time_type written = ec ? fs::file_time_type() : it->last_write_time(ec);
    if (ec) return Fail(error, "cannot stat " + it->path().string() + ": " + ec.message());
    entry.size = static_cast<std::uint64_t>(size);
    entry.fileTime = FileTimeOf(written);
    found.emplace_back(std::move(entry), it->path());
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return UpperAscii(a.first.name) < UpperAscii(b.first.name); });
  for (auto& [entry, path] : found) {
    entries->push_back(std::move(entry));
    paths->push_back(std::move(path));
  }
  return true;
}

// Appends exactly size bytes of the file, scrambled, to out.
bool AppendFileData(const fs::path& path, std::uint64_t size, std::string& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + path.string());
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(size));
  in.read(out.data() + start, static_cast<std::streamsize>(size));
  // The table already holds this size, so a shorter file would shift the data of all files after
  // it. An empty file reads 0 bytes and passes.
  if (static_cast<std::uint64_t>(in.gcount()) != size) return Fail(error, "file changed while packing: " + path.string());
  Scramble(out.data() + start, static_cast<std::size_t>(size));
  return true;
}

}  // namespace

// 1 second and 500 ns give 10000000 + 5 units past 1970, that is 116444736010000005.
std::uint64_t FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds) {
  return static_cast<std::uint64_t>(seconds * 10000000 + nanoseconds / 100) + unixEpochAsFileTime;
}

// Takes names, sizes and order as given: the caller must keep names within 255 bytes and sizes
// within 32 bits.
std::string EncodeArchive(const std::vector<SourceFile>& files) {
  std::vector<TableEntry> entries;
  for (const SourceFile& file : files) entries.push_back({file.name, file.data.size(), file.fileTime});
  std::string out = EncodeTable(entries);
  for (const SourceFile& file : files) {
    // Marks where this file's bytes begin, so that those already scrambled are not scrambled
    // again.
    const std::size_t start = out.size();
    out += file.data;
    Scramble(out.data() + start, file.data.size());
  }
  return out;
}

bool BuildArchive(const std::string& folder, const std::string& outPath, std::string* error) {
  std::vector<TableEntry> entries;
  std::vector<fs::path> paths;
  if (!CollectFiles(folder, &entries, &paths, error)) return false;

  const std::string table = EncodeTable(entries);
  std::uint64_t total = table.size();
  for (const TableEntry& entry : entries) total += entry.size;
  // The total includes each file's size, so this limit also bounds the sizes that EncodeTable
  // narrowed to 32 bits; a table that breaks it is discarded here.
  if (total > Kite::pakMaxArchiveSize) return Fail(error, "archive would exceed 2 GiB");

  // Built whole in memory, so that the one atomic save writes it: a failed
  // build never leaves a half-written archive where the game would mount it.
  std::string bytes = table;
  // The total is the exact final length, so appending the files never has to move the buffer.
  bytes.reserve(static_cast<std::size_t>(total));
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!AppendFileData(paths[i], entries[i].size, bytes, error)) return false;
  if (!platform::replace_file(outPath, bytes)) return Fail(error, "cannot write " + outPath);
  return true;
}

}  // namespace pakbuild
