#pragma once

#include "platform/find_files.hpp"

#include <string>

namespace corva {

// The entries that match a wildcard pattern (a folder and a name pattern such
// as "xml\*.xml"), folders when bit 0 of the flags is set and files when bit 1
// is set, in the platform's listing order (by upper-cased name). A listing is
// walked once: its iterators share its search.
class DirectoryListing {
 public:
  static constexpr int list_folders = 1;
  static constexpr int list_files = 2;

  class Iterator {
   public:
    Iterator() = default;

    const platform::FindData& operator*() const { return data_; }
    const platform::FindData* operator->() const { return &data_; }
    // The entry's name, and its path: the pattern's folder part and the name.
    std::string name() const { return data_.name; }
    std::string path() const { return folder_ + data_.name; }
    bool is_folder() const;

    Iterator& operator++();
    // Exhausted iterators are all equal, so any of them equals end().
    bool operator==(const Iterator& other) const { return valid_ == other.valid_; }

   private:
    friend class DirectoryListing;
    Iterator(platform::FileSearch* search, std::string folder, int flags, const platform::FindData& data);
    // Moves on from the current entry to the first one of a wanted kind.
    void skip_unwanted();
    bool wanted() const;

    platform::FileSearch* search_ = nullptr;
    std::string folder_;
    int flags_ = 0;
    platform::FindData data_;
    bool valid_ = false;
  };

  DirectoryListing(const std::string& pattern, int flags);
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  Iterator begin();
  Iterator end() const { return {}; }

 private:
  std::string pattern_;
  int flags_;
  platform::FindData data_;  // the first entry, filled when the search starts
  platform::FileSearch* search_;
};

}  // namespace corva
