/*
 * Answers wildcard searches from a snapshot: find_first reads the whole folder, keeps the matching
 * entries sorted, and find_next hands them out one by one. Later changes to the folder therefore
 * do not show in a running search. The caller owns the search that find_first returns and ends it
 * with find_close; when nothing matches, it is freed here and null comes back.
 */
#include "platform/find_files.hpp"

#include "platform/code_page.hpp"
#include "platform/file_system.hpp"
#include "platform/wildcard.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

class FileSearch {
 public:
  std::vector<FindData> entries;
  std::size_t next = 0;
};

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t unix_epoch_in_file_time = 116444736000000000ull;

// One second is 10,000,000 units and 100 ns is one, so 1 s after 1970 gives 116444736010000000.
// Times before 1970 also come out right, because the unsigned sum wraps back.
std::uint64_t file_time(const timespec& time) {
  return unix_epoch_in_file_time + static_cast<std::uint64_t>(time.tv_sec) * 10000000ull +
         static_cast<std::uint64_t>(time.tv_nsec) / 100;
}

FindData describe_entry(const std::string& folder, const char* disk_name, const std::string& ansi_name) {
  FindData data;
  // The record starts zeroed and its last byte is never written, so a cut name still ends in a
  // null.
  std::strncpy(data.name, ansi_name.c_str(), max_path - 1);
  struct stat status;
  std::string path = folder + "/" + disk_name;
  // stat follows links; for a link whose target is gone, lstat describes the link itself, so the
  // entry is still listed.
  if (::stat(path.c_str(), &status) != 0 && ::lstat(path.c_str(), &status) != 0) {
    data.attributes = file_attribute_normal;
    return data;
  }
  if (S_ISDIR(status.st_mode)) data.attributes |= file_attribute_directory;
  if ((status.st_mode & S_IWUSR) == 0) data.attributes |= file_attribute_readonly;
  if (data.attributes == 0) data.attributes = file_attribute_normal;
  // This is the time of the last status change, so a chmod moves it too.
  data.creation_time = file_time(status.st_ctim);
  data.last_access_time = file_time(status.st_atim);
  data.last_write_time = file_time(status.st_mtim);
  data.size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
  return data;
}

// Listing order: by upper-cased name as unsigned bytes, then by name.
struct ListingKey {
  std::string upper;
  std::string name;
  bool operator<(const ListingKey& other) const {
    const auto less = [](const std::string& a, const std::string& b) {
      // Compared as unsigned, because a signed char would put letters from 0x80 up before the
      // ASCII ones.
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                          [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    };
    if (upper != other.upper) return less(upper, other.upper);
    return less(name, other.name);
  }
};

std::vector<FindData> matching_entries(const char* pattern) {
  std::string text(pattern);
  std::replace(text.begin(), text.end(), '\\', '/');
  const std::size_t separator = text.rfind('/');
  // "Data\*.txt" splits into folder "Data" and name pattern "*.txt". A pattern ending in a
  // separator leaves an empty name pattern and finds nothing.
  const std::string name_pattern = separator == std::string::npos ? text : text.substr(separator + 1);
  std::string folder = ".";
  if (separator == 0)
    folder = "/";
  else if (separator != std::string::npos)
    folder = disk_path(text.substr(0, separator).c_str());

  std::vector<std::pair<ListingKey, FindData>> found;
  DIR* directory = name_pattern.empty() ? nullptr : ::opendir(folder.c_str());
  if (directory != nullptr) {
    while (const dirent* entry = ::readdir(directory)) {
      std::string ansi_name = utf8_to_ansi(entry->d_name);
      if (!wildcard_match(name_pattern, ansi_name)) continue;
      // The disk's own spelling is needed to reach the file; the ANSI name serves only for
      // matching, sorting and the record.
      FindData data = describe_entry(folder, entry->d_name, ansi_name);
      found.emplace_back(ListingKey{upper_case_ansi(ansi_name), ansi_name}, data);
    }
    ::closedir(directory);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FindData> entries;
  for (auto& item : found) entries.push_back(item.second);
  return entries;
}

}  // namespace

FileSearch* find_first(const char* pattern, FindData& data) {
  if (pattern == nullptr) {
    errno = ENOENT;
    return nullptr;
  }
  auto search = new FileSearch{matching_entries(pattern), 0};
  if (!find_next(search, data)) {
    delete search;
    return nullptr;
  }
  return search;
}

bool find_next(FileSearch* search, FindData& data) {
  // The index stays put at the end, so further calls keep failing and leave data untouched.
  if (search == nullptr || search->next >= search->entries.size()) {
    errno = ENOENT;
    return false;
  }
  data = search->entries[search->next++];
  return true;
}

bool find_close(FileSearch* search) {
  if (search == nullptr) return false;
  delete search;
  return true;
}

}  // namespace platform
