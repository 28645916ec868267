#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
struct FindData;
class FileSearch;
}  // namespace platform

namespace Kite {

// One mounted archive, mapped read-only for the life of its interface.
struct PakCollection {
  const std::uint8_t* mapped = nullptr;
  std::uint32_t size = 0;
  std::string path;  // as it was mounted; names the archive an entry came from
};

// One file inside the archives. Its bytes lie within its archive's mapping:
// entries that would reach outside it are never entered.
struct PakRecord {
  const PakCollection* collection = nullptr;
  std::string fileName;  // as stored in the table
  std::uint64_t fileTime = 0;
  std::int32_t start = 0;  // from the start of the archive file
  std::int32_t size = 0;
};

// An open file: a pak entry (record set) or a disk file (file set).
struct PakFileHandle {
  const PakRecord* record = nullptr;
  std::int32_t position = 0;
  std::FILE* file = nullptr;
  // A disk file opened without "b" reads each carriage return and line feed
  // as a line feed, as text mode did on the original platform.
  bool textMode = false;
};

// A running find: first over the archives' entries, then over the disk.
struct PakFindData {
  platform::FileSearch* diskSearch = nullptr;  // null while the find is still in the archives
  std::string lastKey;                         // the last pak entry returned, empty before the first
  std::string patternKey;
  std::set<std::string> folders;  // folder names already considered
};

// What mounting an archive came to; for an archive not mounted, what is
// wrong with it in words (for the log and the error report).
struct PakMountResult {
  enum Kind { mounted, missing, damaged };
  Kind kind = mounted;
  std::string problem;
};

// The lookup key of a file name: separators folded into single backslashes,
// "folder\.." steps removed, ASCII letters upper-cased, and the current folder
// dropped from an absolute name inside it. False for a key over 259
// characters, which names nothing in the archives.
bool MakePakKey(const char* name, std::string* key);

// The archive interface: the file operations of the engine, answered from the
// mounted archives first and from the disk otherwise. Finds return null where
// the system's find returned an invalid handle.
class PakInterfaceBase {
 public:
  virtual ~PakInterfaceBase() = default;
  virtual PakFileHandle* FOpen(const char* name, const char* mode) = 0;
  virtual int FClose(PakFileHandle* handle) = 0;
  virtual int FSeek(PakFileHandle* handle, std::int32_t offset, int origin) = 0;
  virtual std::int32_t FTell(PakFileHandle* handle) = 0;
  virtual int FRead(void* buffer, int elementSize, int count, PakFileHandle* handle) = 0;
  virtual int FGetC(PakFileHandle* handle) = 0;
  virtual std::uint16_t FGetWC(PakFileHandle* handle) = 0;
  virtual int UnGetC(int c, PakFileHandle* handle) = 0;
  virtual char* FGets(char* buffer, int size, PakFileHandle* handle) = 0;
  virtual int FEof(PakFileHandle* handle) = 0;
  virtual bool FileExists(const char* name) = 0;
  virtual bool IsInPak(const char* name) = 0;
  virtual bool HasEntryIgnoringExtension(std::string name) = 0;
  virtual PakFindData* FindFirst(const char* pattern, platform::FindData* data) = 0;
  virtual bool FindNext(PakFindData* find, platform::FindData* data) = 0;
  virtual bool FindClose(PakFindData* find) = 0;
};

class PakInterface : public PakInterfaceBase {
 public:
  // The first interface built in the process becomes the shared one.
  PakInterface();
  ~PakInterface() override;
  PakInterface(const PakInterface&) = delete;
  PakInterface& operator=(const PakInterface&) = delete;

  // Mounts an archive; its entries override same-named entries of archives
  // mounted before. An archive that cannot be opened is missing; one that
  // cannot be mapped, has a wrong magic or version, a table that runs past
  // the end of the file or an entry whose data does, is damaged. Neither adds
  // any of its entries.
  PakMountResult MountPakFile(const std::string& path);
  // MountPakFile, answering whether the archive was mounted.
  bool AddPakFile(const std::string& path);

  PakFileHandle* FOpen(const char* name, const char* mode) override;
  int FClose(PakFileHandle* handle) override;
  int FSeek(PakFileHandle* handle, std::int32_t offset, int origin) override;
  std::int32_t FTell(PakFileHandle* handle) override;
  int FRead(void* buffer, int elementSize, int count, PakFileHandle* handle) override;
  int FGetC(PakFileHandle* handle) override;
  std::uint16_t FGetWC(PakFileHandle* handle) override;
  int UnGetC(int c, PakFileHandle* handle) override;
  char* FGets(char* buffer, int size, PakFileHandle* handle) override;
  int FEof(PakFileHandle* handle) override;
  bool FileExists(const char* name) override;
  bool IsInPak(const char* name) override;
  bool HasEntryIgnoringExtension(std::string name) override;
  PakFindData* FindFirst(const char* pattern, platform::FindData* data) override;
  bool FindNext(PakFindData* find, platform::FindData* data) override;
  bool FindClose(PakFindData* find) override;

 private:
  using Table = std::map<std::string, PakRecord>;

  bool FindInPaks(PakFindData& find, platform::FindData* data) const;
  const PakRecord* Lookup(const char* name) const;

  std::vector<std::unique_ptr<PakCollection>> collections;
  Table table;
};

// The process's shared interface, or null when none has registered.
PakInterface* GetSharedPakInterface();

// The process's interface, built before the entry function runs and deleted
// by the application object; no pak-aware function may be used after that.
extern PakInterface* gPakInterface;

}  // namespace Kite
