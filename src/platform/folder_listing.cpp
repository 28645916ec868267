#include "platform/folder_listing.hpp"

#include "platform/code_page.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {
namespace {

// Folder times come from a clock that ticks at most every few milliseconds
// on Linux file systems: a change made in the same tick as the read leaves
// the time as it was. A listing is trusted only once its folder has been
// still for longer than that when it was read.
constexpr std::int64_t settling_nanoseconds = 100'000'000;

// Past this many folders everything kept is dropped: folders that came and
// went (temporary ones) must not pile up in a long run.
constexpr std::size_t kept_folders_limit = 4096;

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ansi_name(std::string_view utf8) { return is_ascii(utf8) ? std::string(utf8) : utf8_to_ansi(utf8); }

std::int64_t nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

std::int64_t now_nanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const {
    const auto inode = static_cast<std::uint64_t>(id.inode);
    return std::hash<std::uint64_t>()(inode * 31 + static_cast<std::uint64_t>(id.device));
  }
};

struct KeptListing {
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  bool settled = false;  // the folder was still for long enough before the read
  std::shared_ptr<const FolderListing> listing;
};

class ListingCache {
 public:
  std::shared_ptr<const FolderListing> find(const FolderId& id, std::int64_t modified, std::int64_t changed) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = kept_.find(id);
    if (found == kept_.end()) return nullptr;
    const KeptListing& kept = found->second;
    if (!kept.settled || kept.modified != modified || kept.changed != changed) return nullptr;
    return kept.listing;
  }

  void keep(const FolderId& id, KeptListing listing) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kept_.size() >= kept_folders_limit) kept_.clear();
    kept_[id] = std::move(listing);
  }

  void forget(const FolderId& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.erase(id);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<FolderId, KeptListing, FolderIdHash> kept_;
};

// Never destroyed: objects destroyed at exit may still save files.
ListingCache& cache() {
  static ListingCache* const kept = new ListingCache;
  return *kept;
}

std::shared_ptr<const FolderListing> read_listing(const std::string& folder) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return nullptr;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(directory);
  return std::make_shared<const FolderListing>(std::move(names));
}

const char* folder_argument(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

}  // namespace

FolderListing::FolderListing(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    std::string key = upper_case_ansi(ansi_name(name));
    stems_.insert(key.substr(0, key.rfind('.')));
    spellings_[std::move(key)].push_back(std::move(name));
  }
}

bool FolderListing::holds_stem(std::string_view ansi_stem) const {
  return stems_.count(upper_case_ansi(ansi_stem)) != 0;
}

std::string_view FolderListing::find(std::string_view ansi) const {
  const auto found = spellings_.find(upper_case_ansi(ansi));
  if (found == spellings_.end()) return {};
  const std::vector<std::string>& names = found->second;
  if (names.size() > 1) {
    const std::string exact = disk_name(ansi);
    const auto spelled = std::lower_bound(names.begin(), names.end(), exact);
    if (spelled != names.end() && *spelled == exact) return *spelled;
  }
  return names.front();
}

FolderLookup look_up_folder(const std::string& disk_folder) {
  const std::string path = folder_argument(disk_folder);
  // Taken before the folder is looked at: a change made after this moment
  // gives the folder a later time than a settled one had.
  const std::int64_t read_at = now_nanoseconds();
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
  const FolderId id{status.st_dev, status.st_ino};
  const std::int64_t modified = nanoseconds(status.st_mtim);
  const std::int64_t changed = nanoseconds(status.st_ctim);
  if (auto listing = cache().find(id, modified, changed)) return {true, std::move(listing)};
  std::shared_ptr<const FolderListing> listing = read_listing(path);
  if (listing == nullptr) return {true, nullptr};
  const bool settled = std::max(modified, changed) < read_at - settling_nanoseconds;
  cache().keep(id, {modified, changed, settled, listing});
  return {true, std::move(listing)};
}

void forget_folder_of(const std::string& disk_path) {
  const std::size_t end = disk_path.find_last_not_of('/');
  const std::size_t slash = end == std::string::npos ? std::string::npos : disk_path.rfind('/', end);
  const std::string folder = slash == std::string::npos ? "." : disk_path.substr(0, std::max<std::size_t>(slash, 1));
  struct stat status;
  if (::stat(folder.c_str(), &status) == 0) cache().forget({status.st_dev, status.st_ino});
}

std::string disk_name(std::string_view ansi) { return is_ascii(ansi) ? std::string(ansi) : ansi_to_utf8(ansi); }

}  // namespace platform
