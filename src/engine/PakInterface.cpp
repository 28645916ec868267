/*
 * Serves files from mapped archives and from the disk through one kind of handle. Mounting checks
 * an archive's table and merges its entries into one sorted table under upper-case keys; opening
 * and finding turn the caller's name into such a key and try that table before the disk. A handle
 * with a record reads from the mapping, and one without goes to the disk functions. Handles point
 * to records and records to their collection, so none of them may be used after the PakInterface
 * is destroyed. The mapped bytes stay scrambled and are unscrambled on each read.
 */
#include "engine/PakInterface.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/pak_disk_file.hpp"
#include "engine/pak_format.hpp"
#include "engine/pak_open_observer.hpp"
#include "engine/path_utilities.hpp"
#include "platform/file_handle.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"
#include "platform/processor.hpp"

namespace Kite {
namespace {

constexpr std::size_t maxKeyLength = 259;
constexpr int carriageReturn = 13;

// Set by the first PakInterface constructed and cleared when that same one is destroyed.
PakInterface* sharedPakInterface = nullptr;
std::atomic<PakOpenObserver> openObserver{nullptr};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Changes ASCII letters only, whatever the locale. Table keys and lookup keys both go through it,
// so the two always agree on case.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetter(char a, char b) { return (IsSeparator(a) && IsSeparator(b)) || UpperAscii(a) == UpperAscii(b); }

// An absolute name (drive-qualified, or from the root on this platform) inside
// the current folder loses that folder's part.
const char* SkipWorkingFolder(const char* name) {
  // The test for an empty name keeps name[1] from being read past the terminator.
  const bool absolute = IsSeparator(name[0]) || (name[0] != '\0' && name[1] == ':');
  if (!absolute) return name;
  const std::string folder = WorkingFolder();
  if (folder.empty()) return name;
  std::size_t i = 0;
  for (; i < folder.size(); ++i)
    if (name[i] == '\0' || !SameLetter(name[i], folder[i])) return name;
  if (i > 0 && IsSeparator(folder[i - 1])) return name + i;  // the root folder
  // The match must end at a separator: with the folder /game, "/game/data/a.txt" becomes
  // "data/a.txt", while "/game2/a.txt" is returned whole.
  return IsSeparator(name[i]) ? name + i + 1 : name;
}

// Every read from an archive unscrambles what it copies, so the copy goes a
// block of bytes at a time, as wide as the processor's vectors: 64 bytes with
// AVX-512, 32 with AVX2, else 16.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes32 __attribute__((vector_size(32)));
typedef std::uint8_t Bytes64 __attribute__((vector_size(64)));

// Inlining is forced so that the loop is compiled with the instruction set of the function calling
// it. The memcpy calls allow unaligned addresses, and the key is applied to every byte of the
// block. With 32-byte blocks, 100 bytes take three blocks and then four single bytes.
template <class Block>
[[gnu::always_inline]] inline void UnscrambleBlocks(std::uint8_t* target, const std::uint8_t* source, std::size_t size) {
  std::size_t i = 0;
  for (; size - i >= sizeof(Block); i += sizeof(Block)) {
    Block block;
    std::memcpy(&block, source + i, sizeof block);
    block ^= pakScrambleKey;
    std::memcpy(target + i, &block, sizeof block);
  }
  for (; i < size; ++i) target[i] = ScramblePakByte(source[i]);
}

// May run only on a processor with these instructions, so it is reached through the choice made in
// Unscramble.
[[gnu::target("avx512f,avx512bw")]] void UnscrambleAvx512(std::uint8_t* target, const std::uint8_t* source,
                                                          std::size_t size) {
  UnscrambleBlocks<Bytes64>(target, source, size);
}

[[gnu::target("avx2")]] void UnscrambleAvx2(std::uint8_t* target, const std::uint8_t* source, std::size_t size) {
  UnscrambleBlocks<Bytes32>(target, source, size);
}

void UnscrambleSse2(std::uint8_t* target, const std::uint8_t* source, std::size_t size) {
  UnscrambleBlocks<Bytes16>(target, source, size);
}

void Unscramble(std::uint8_t* target, const std::uint8_t* source, std::size_t size) {
  using Unscrambler = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t);
  // The processor is asked once, on the first call; later calls reuse the chosen function.
  static const Unscrambler widest = [] {
    switch (platform::widest_vectors()) {
      case platform::VectorWidth::avx512: return UnscrambleAvx512;
      case platform::VectorWidth::avx2: return UnscrambleAvx2;
      default: return UnscrambleSse2;
    }
  }();
  widest(target, source, size);
}

// Reads the unscrambled header and table of a mapped archive.
class TableReader {
 public:
  TableReader(const std::uint8_t* bytes, std::uint32_t size) : bytes_(bytes), size_(size) {}

  bool Byte(std::uint8_t* value) {
    if (position_ >= size_) return false;
    *value = ScramblePakByte(bytes_[position_++]);
    return true;
  }
  bool U32(std::uint32_t* value) {
    std::uint64_t wide;
    if (!Little(4, &wide)) return false;
    *value = static_cast<std::uint32_t>(wide);
    return true;
  }
  bool U64(std::uint64_t* value) { return Little(8, value); }
  bool Text(std::size_t length, std::string* text) {
    // Comparing with the bytes left, rather than adding length to the position, cannot overflow. A
    // failed read leaves the position where it was.
    if (size_ - position_ < length) return false;
    text->resize(length);
    for (std::size_t i = 0; i < length; ++i) (*text)[i] = static_cast<char>(ScramblePakByte(bytes_[position_ + i]));
    position_ += static_cast<std::uint32_t>(length);
    return true;
  }
  std::uint32_t position() const { return position_; }

 private:
  // Reads the lowest byte first: the bytes 0x34 0x12 would give 0x1234.
  bool Little(int width, std::uint64_t* value) {
    if (size_ - position_ < static_cast<std::uint32_t>(width)) return false;
    *value = 0;
    for (int i = 0; i < width; ++i)
      *value |= static_cast<std::uint64_t>(ScramblePakByte(bytes_[position_ + i])) << (8 * i);
    position_ += static_cast<std::uint32_t>(width);
    return true;
  }

  const std::uint8_t* bytes_;
  std::uint32_t size_;
  // Never passes size_, which keeps size_ - position_ from wrapping in the length tests.
  std::uint32_t position_ = 0;
};

struct TableEntry {
  std::string name;
  std::uint64_t fileTime = 0;
  std::uint64_t offset = 0;  // from the start of the data
  std::uint32_t size = 0;
};

// The entries of an archive whose data lies inside it; on failure, what is
// wrong with it in words, and no entries. An archive is whole when its
// header is right, its table ends inside the file and every entry's data
// lies inside the file.
std::string ReadTable(const PakCollection& collection, std::vector<PakRecord>* records) {
  TableReader reader(collection.mapped, collection.size);
  std::uint32_t magic, version;
  if (!reader.U32(&magic) || magic != pakMagic || !reader.U32(&version) || version != pakVersion)
    return "it is no archive of this format (its header is wrong)";

  std::vector<TableEntry> entries;
  // The table stores sizes but no offsets: the data lies in table order without gaps, so sizes 10,
  // 20 and 5 give offsets 0, 10 and 30. The sum is 64-bit so that large sizes cannot wrap it past
  // the check below.
  std::uint64_t offset = 0;
  for (;;) {
    std::uint8_t flags, length;
    TableEntry entry;
    if (!reader.Byte(&flags)) return "its table of contents runs past the end of the file";
    if (flags & pakEndOfTable) break;
    if (!reader.Byte(&length) || !reader.Text(length, &entry.name) || !reader.U32(&entry.size) ||
        !reader.U64(&entry.fileTime))
      return "its table of contents runs past the end of the file";
    entry.offset = offset;
    offset += entry.size;
    entries.push_back(std::move(entry));
  }

  // The data begins right after the end marker, a place known only once the whole table is read.
  // That is why the entries are checked in a second pass.
  const std::uint64_t dataStart = reader.position();
  for (const TableEntry& entry : entries) {
    const std::uint64_t end = dataStart + entry.offset + entry.size;
    if (end > collection.size)
      return "the data of " + entry.name + " ends at byte " + std::to_string(end) + ", past the end of the file (" +
             std::to_string(collection.size) + " bytes)";
  }
  for (TableEntry& entry : entries) {
    // A name holding a NUL character names nothing a caller can spell, and a
    // find would report it cut short: as an empty folder name, say, which a
    // caller walking the folders would enter again and again.
    if (entry.name.find('\0') != std::string::npos) continue;
    PakRecord record;
    // Keeps a plain pointer, so the collection must stay at its address for as long as the record
    // is in use.
    record.collection = &collection;
    record.fileName = std::move(entry.name);
    record.fileTime = entry.fileTime;
    // The narrowing to 32 bits signed relies on pakMaxArchiveSize, which MountPakFile enforces,
    // staying within that range.
    record.start = static_cast<std::int32_t>(dataStart + entry.offset);
    record.size = static_cast<std::int32_t>(entry.size);
    records->push_back(std::move(record));
  }
  return std::string();
}

// Separators stay as the archive stores them, while MakePakKey writes backslashes. An entry in a
// folder is therefore found only if its stored name uses backslashes.
std::string UpperCaseKey(const std::string& name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), UpperAscii);
  return key;
}

// Case is ignored. Any other mode, "r+" included, makes FOpen go straight to the disk.
bool IsReadMode(const char* mode) {
  static const char* const readModes[] = {"r", "rb", "rt"};
  for (const char* readMode : readModes)
    if (strcasecmp(mode, readMode) == 0) return true;
  return false;
}

// The text before the extension: cut at the last "." unless a separator follows it.
std::string StripExtension(const std::string& name) {
  // "data\a.txt" gives "data\a", while "dir.v1\readme" stays whole because its last dot belongs to
  // the folder.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string::npos && separator > dot) return name;
  return name.substr(0, dot);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void FillFindData(platform::FindData* data, const std::string& name, const PakRecord& record, bool folder) {
  *data = platform::FindData{};
  // A longer name is cut to leave room for the terminator.
  const std::size_t length = std::min(name.size(), static_cast<std::size_t>(platform::max_path - 1));
  std::memcpy(data->name, name.data(), length);
  data->name[length] = '\0';
  // For a folder, the size and times are those of the first entry found below it.
  data->size = static_cast<std::uint32_t>(record.size);
  data->creation_time = data->last_access_time = data->last_write_time = record.fileTime;
  data->attributes = folder ? platform::file_attribute_directory : 0;
}

}  // namespace

// Builds the table key for a name: upper case, single backslashes, and ".." after a separator
// resolved. "data/../images//a.png" becomes "IMAGES\A.PNG". A ".." at the very start has no folder
// to step over and is copied as it is. On failure the key is left empty.
bool MakePakKey(const char* name, std::string* key) {
  key->clear();
  if (!name) return false;
  const char* c = SkipWorkingFolder(name);
  bool afterSeparator = false;  // the previous input character was a separator
  bool afterParent = false;     // the previous input characters were a "\.." just stepped over
  for (; *c; ++c) {
    if (IsSeparator(*c)) {
      // After a step to the parent, the key is empty or already ends in a backslash, so the
      // separator that follows is dropped.
      if (!afterSeparator && !afterParent) key->push_back('\\');
      afterSeparator = true;
      afterParent = false;
      continue;
    }
    if (*c == '.' && afterSeparator && c[1] == '.') {
      // Step back over the previous folder name, to just after the backslash before it.
      if (!key->empty() && key->back() == '\\') key->pop_back();
      // With the trailing backslash gone, this finds the one before the last folder: "A\B" is cut
      // to "A\", and "A" to nothing.
      const std::size_t separator = key->rfind('\\');
      key->resize(separator == std::string::npos ? 0 : separator + 1);
      ++c;
      afterSeparator = false;
      afterParent = true;
      continue;
    }
    key->push_back(UpperAscii(*c));
    afterSeparator = afterParent = false;
  }
  if (key->size() > maxKeyLength) {
    key->clear();
    return false;
  }
  return true;
}

// Its constructor also makes it the shared instance, unless another was constructed earlier.
PakInterface* gPakInterface = new PakInterface;

PakInterface* GetSharedPakInterface() { return sharedPakInterface; }

PakInterface::PakInterface() {
  if (!sharedPakInterface) sharedPakInterface = this;
}

// Unmapping pulls the bytes from under every record and open archive handle.
PakInterface::~PakInterface() {
  for (const auto& collection : collections)
    platform::unmap_view_of_file(collection->mapped, collection->size);
  if (sharedPakInterface == this) sharedPakInterface = nullptr;
}

// Opens, maps and checks the archive before touching the shared table, so a failed mount leaves
// the mounted archives as they were.
PakMountResult PakInterface::MountPakFile(const std::string& path) {
  const platform::FileHandle file = platform::create_file(path.c_str(), platform::generic_read,
                                                          platform::file_share_read, platform::open_existing, 0);
  if (file == platform::invalid_file_handle) return {PakMountResult::missing, "it cannot be opened"};
  const std::int64_t size = platform::get_file_size(file);
  const std::uint8_t* view = nullptr;
  // An empty file, a negative size or one above the limit is never mapped, and the missing view is
  // then reported as damage.
  if (size > 0 && static_cast<std::uint64_t>(size) <= pakMaxArchiveSize)
    view = platform::map_view_of_file(file, static_cast<std::size_t>(size));
  platform::close_handle(file);  // the mapping keeps the bytes
  if (!view) return {PakMountResult::damaged, "it cannot be read whole (" + std::to_string(size) + " bytes)"};

  auto collection = std::make_unique<PakCollection>();
  collection->mapped = view;
  collection->size = static_cast<std::uint32_t>(size);
  collection->path = path;
  std::vector<PakRecord> records;
  std::string damage = ReadTable(*collection, &records);
  if (!damage.empty()) {
    // The destructor unmaps only collections in the list, and this one never gets there, so its
    // view is released here.
    platform::unmap_view_of_file(view, collection->size);
    return {PakMountResult::damaged, std::move(damage)};
  }
  for (PakRecord& record : records) {
    std::string key = UpperCaseKey(record.fileName);
    // An entry whose key is already in the table replaces the earlier one, so the archive mounted
    // last wins.
    table[std::move(key)] = std::move(record);
  }
  // Moving the unique_ptr leaves the collection itself in place, so the pointers held by the
  // records stay good.
  collections.push_back(std::move(collection));
  return {};
}

bool PakInterface::AddPakFile(const std::string& path) { return MountPakFile(path).kind == PakMountResult::mounted; }

const PakRecord* PakInterface::Lookup(const char* name) const {
  std::string key;
  if (!MakePakKey(name, &key)) return nullptr;
  const auto found = table.find(key);
  return found == table.end() ? nullptr : &found->second;
}

void SetPakOpenObserver(PakOpenObserver observer) { openObserver = observer; }

// For reading, an archive entry wins over a disk file of the same name. Files written through here
// go to the disk, so reading one back still gives the archive's entry if there is one.
PakFileHandle* PakInterface::FOpen(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  if (IsReadMode(mode)) {
    // The observer is loaded once, so the pointer tested is the pointer called even if another
    // thread changes it. It hears of each read request, whether or not the file exists.
    if (const PakOpenObserver observer = openObserver) observer(name);
    if (const PakRecord* record = Lookup(name)) {
      auto* handle = new PakFileHandle;
      handle->record = record;
      return handle;
    }
  }
  return DiskFOpen(name, mode);
}

int PakInterface::FClose(PakFileHandle* handle) {
  // A disk handle is passed to DiskFClose; an archive handle owns nothing beyond itself, and
  // deleting null does nothing.
  if (handle && handle->file)
    DiskFClose(handle);
  else
    delete handle;
  return 0;
}

int PakInterface::FSeek(PakFileHandle* handle, std::int32_t offset, int origin) {
  if (!handle) return -1;
  if (!handle->record) return DiskFSeek(handle, offset, origin);
  const std::int64_t size = handle->record->size;
  // Origin 1 counts from the current position, 2 from the end, and any other value from the start.
  // The sum is 64-bit and then held within the entry: in one of 100 bytes, +50 from the end lands
  // on 100. The reads rely on the position never leaving 0..size.
  std::int64_t position = offset;
  if (origin == 1) position += handle->position;
  else if (origin == 2) position += size;
  handle->position = static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, size));
  return 0;
}

std::int32_t PakInterface::FTell(PakFileHandle* handle) {
  if (!handle) return -1;
  return handle->record ? handle->position : DiskFTell(handle);
}

int PakInterface::FRead(void* buffer, int elementSize, int count, PakFileHandle* handle) {
  if (!handle || !buffer) return 0;
  if (!handle->record) return DiskFRead(buffer, elementSize, count, handle);
  if (elementSize <= 0 || count <= 0) return 0;
  const PakRecord& record = *handle->record;
  const std::int64_t wanted = static_cast<std::int64_t>(elementSize) * count;
  const std::int64_t available = record.size - handle->position;
  // The copy stops at the end of the entry, and the result counts whole elements only. Asking for
  // 10 elements of 4 bytes with 18 bytes left copies all 18, moves to the end and returns 4.
  const auto length = static_cast<std::size_t>(std::min(wanted, available));
  Unscramble(static_cast<std::uint8_t*>(buffer), record.collection->mapped + record.start + handle->position, length);
  handle->position += static_cast<std::int32_t>(length);
  return static_cast<int>(length / static_cast<std::size_t>(elementSize));
}

int PakInterface::FGetC(PakFileHandle* handle) {
  if (!handle) return -1;
  if (!handle->record) return DiskFGetC(handle);
  const PakRecord& record = *handle->record;
  // Carriage returns are skipped whatever mode the file was opened in, so CR LF reads as a single
  // newline. FRead does not do this.
  while (handle->position < record.size) {
    const std::uint8_t c = ScramblePakByte(record.collection->mapped[record.start + handle->position++]);
    if (c != carriageReturn) return c;
  }
  return -1;
}

// A single byte left at the end of an entry of odd length is not a unit: the
// read reports the end and leaves it in place.
std::uint16_t PakInterface::FGetWC(PakFileHandle* handle) {
  if (!handle) return 0xFFFF;
  if (!handle->record) return DiskFGetWC(handle);
  const PakRecord& record = *handle->record;
  while (record.size - handle->position >= 2) {
    const std::uint8_t* bytes = record.collection->mapped + record.start + handle->position;
    handle->position += 2;
    // The low byte comes first: 0x41 0x00 gives 0x0041.
    const auto unit = static_cast<std::uint16_t>(ScramblePakByte(bytes[0]) | (ScramblePakByte(bytes[1]) << 8));
    if (unit != carriageReturn) return unit;
  }
  return 0xFFFF;
}

int PakInterface::UnGetC(int c, PakFileHandle* handle) {
  if (!handle) return -1;
  if (!handle->record) return DiskUnGetC(c, handle);
  // Only steps back one byte: c is not stored, so the next read returns what the archive holds
  // there. At the start the position stays 0.
  handle->position = std::max(handle->position - 1, 0);
  return c;
}

char* PakInterface::FGets(char* buffer, int size, PakFileHandle* handle) {
  if (!handle || !buffer || size <= 0) return nullptr;
  int stored = 0;
  // One place is kept for the terminator. The newline is stored and ends the line; carriage
  // returns are already gone because the characters come through FGetC.
  while (stored < size - 1) {
    const int c = FGetC(handle);
    if (c < 0) break;
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  // Null means that nothing was stored: the end of the file, or a buffer of size 1.
  return stored == 0 ? nullptr : buffer;
}

int PakInterface::FEof(PakFileHandle* handle) {
  if (!handle) return 1;
  if (!handle->record) return DiskFEof(handle);
  // True as soon as the last byte has been read, whereas the C library's feof waits for a read to
  // fail.
  return handle->position >= handle->record->size ? 1 : 0;
}

bool PakInterface::IsInPak(const char* name) { return Lookup(name) != nullptr; }

bool PakInterface::FileExists(const char* name) { return IsInPak(name) || DiskFileExists(name); }

bool PakInterface::HasEntryIgnoringExtension(std::string name) {
  std::string key;
  if (!MakePakKey(StripExtension(name).c_str(), &key)) return false;
  const auto found = table.lower_bound(key);
  return found != table.end() && StripExtension(found->first) == key;
}

// Delivers archive matches first and turns to the disk when there are none. The caller owns the
// returned find and must pass it to FindClose; on failure it is freed here.
PakFindData* PakInterface::FindFirst(const char* pattern, platform::FindData* data) {
  if (!pattern || !data) return nullptr;
  auto find = std::make_unique<PakFindData>();
  if (!MakePakKey(pattern, &find->patternKey)) return nullptr;
  if (FindInPaks(*find, data)) return find.release();
  find->diskSearch = platform::find_first(find->patternKey.c_str(), *data);
  return find->diskSearch ? find.release() : nullptr;
}

bool PakInterface::FindNext(PakFindData* find, platform::FindData* data) {
  if (!find || !data) return false;
  // Once a disk search is open, the archives are finished and are not looked at again.
  if (find->diskSearch) return platform::find_next(find->diskSearch, *data);
  if (FindInPaks(*find, data)) return true;
  // The archives are done: the first disk result is delivered here.
  find->diskSearch = platform::find_first(find->patternKey.c_str(), *data);
  return find->diskSearch != nullptr;
}

bool PakInterface::FindClose(PakFindData* find) {
  if (find && find->diskSearch) platform::find_close(find->diskSearch);
  delete find;
  return true;
}

// The next entry of the table that matches the find's pattern. Keys that share
// the pattern's text before the star are contiguous in the sorted table, and
// so is every folder below it, so the walk starts at the first candidate and
// steps over a folder's whole subtree once the folder was considered.
bool PakInterface::FindInPaks(PakFindData& find, platform::FindData* data) const {
  const std::string& pattern = find.patternKey;
  const std::size_t star = pattern.find('*');
  // Without a star nothing in the archives matches, and the caller goes on to the disk.
  if (star == std::string::npos) return false;
  const std::string prefix = pattern.substr(0, star);
  const std::string suffix = pattern.substr(star + 1);

  Table::const_iterator it;
  // An empty lastKey marks a new search. Otherwise the walk resumes just after the last entry
  // reported, which for a folder is the first key below it.
  if (find.lastKey.empty()) {
    it = table.lower_bound(prefix);
  } else {
    it = table.find(find.lastKey);
    if (it == table.end()) return false;
    ++it;
  }
  // Every key below folder F of the prefix lies before prefix + F + ']', the
  // character after the backslash.
  const auto pastFolder = [&](const std::string& folder) { return table.lower_bound(prefix + folder + ']'); };

  while (it != table.end() && StartsWith(it->first, prefix)) {
    std::string rest = it->first.substr(prefix.size());
    const std::size_t separator = rest.find('\\');
    const bool folder = separator != std::string::npos;
    if (folder) {
      rest.resize(separator);
      // A folder is considered once, at its first key. With SUB\B.TXT and SUB\C.TXT, the first
      // reports SUB; at the second the insert fails and the walk jumps past the subtree.
      if (!find.folders.insert(rest).second) {
        it = pastFolder(rest);
        continue;
      }
    }
    // An empty suffix or ".*" accepts any name, even one without a dot. Any other suffix may stand
    // anywhere in the rest, so "*.TXT" also matches "A.TXT.BAK".
    const bool matches = !rest.empty() && (suffix.empty() || suffix == ".*" || rest.find(suffix) != std::string::npos);
    if (!matches) {
      it = folder ? pastFolder(rest) : std::next(it);
      continue;
    }
    // The reported name has no folder path but regains the pattern's text before the star: for
    // "DATA\LEV*.TXT" and the key "DATA\LEVEL1.TXT", "LEV" and "EL1.TXT" are joined again.
    const std::size_t nameStart = pattern.rfind('\\', star);
    const std::size_t from = nameStart == std::string::npos ? 0 : nameStart + 1;
    FillFindData(data, pattern.substr(from, star - from) + rest, it->second, folder);
    find.lastKey = it->first;
    return true;
  }
  return false;
}

}  // namespace Kite
