#include "core/list_directory.hpp"

#include "corva/paths.hpp"
#include "engine/PakInterface.hpp"
#include "platform/find_files.hpp"

namespace corva::tidewell::core {

namespace {

// The archive interface when one exists, else the system's search; both
// deliver the same find records.
class FolderSearch {
 public:
  explicit FolderSearch(const std::string& pattern) : paks_(Kite::GetSharedPakInterface()) {
    if (paks_) {
      pak_find_ = paks_->FindFirst(pattern.c_str(), &data_);
    } else {
      disk_find_ = platform::find_first(pattern.c_str(), data_);
    }
  }
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;

  bool found() const { return pak_find_ || disk_find_; }
  const char* name() const { return data_.name; }
  bool next() { return paks_ ? paks_->FindNext(pak_find_, &data_) : platform::find_next(disk_find_, data_); }
  int close() { return paks_ ? paks_->FindClose(pak_find_) : platform::find_close(disk_find_); }

 private:
  Kite::PakInterface* paks_;
  Kite::PakFindData* pak_find_ = nullptr;
  platform::FileSearch* disk_find_ = nullptr;
  platform::FindData data_;
};

// "." and "..", and names with more than one dot, have a base name that is
// empty or holds a dot.
bool is_listed(const char* name) {
  const auto base_name = split_path(name).base_name;
  return !base_name.empty() && base_name.find('.') == std::string_view::npos;
}

}  // namespace

int list_directory(const std::string& pattern, std::vector<std::string>& names) {
  FolderSearch search(pattern);
  if (!search.found()) return -1;
  do {
    if (is_listed(search.name())) names.emplace_back(search.name());
  } while (search.next());
  return search.close();
}

}  // namespace corva::tidewell::core
