/*
 * Walks one platform file search and hands out the entries of the wanted kinds. The constructor
 * starts the search and keeps its first entry, begin() copies that entry into an iterator, and
 * each increment advances the shared search. Iterators borrow the search, so they must not be
 * advanced once the listing is gone.
 */
#include "corva/DirectoryListing.hpp"

#include "corva/paths.hpp"
#include "platform/file_system.hpp"

#include <utility>

namespace corva {

// data_ is declared before search_, so it is constructed before find_first fills it.
DirectoryListing::DirectoryListing(const std::string& pattern, int flags)
    : pattern_(pattern), flags_(flags), search_(platform::find_first(pattern.c_str(), data_)) {}

DirectoryListing::~DirectoryListing() {
  if (search_ != nullptr) platform::find_close(search_);
}

DirectoryListing::Iterator DirectoryListing::begin() {
  if (search_ == nullptr) return end();
  // The folder part keeps its separator so that the path is folder + name.
  const std::ptrdiff_t separator = find_last_of(pattern_, "\\/");
  // For "xml\*.xml" the separator is at 3, which gives the folder "xml\".
  Iterator first(search_, pattern_.substr(0, separator + 1), flags_, data_);
  // The search's first entry may itself be of an unwanted kind.
  first.skip_unwanted();
  return first;
}

DirectoryListing::Iterator::Iterator(platform::FileSearch* search, std::string folder, int flags,
                                     const platform::FindData& data)
    : search_(search), folder_(std::move(folder)), flags_(flags), data_(data), valid_(true) {}

bool DirectoryListing::Iterator::is_folder() const {
  return (data_.attributes & platform::file_attribute_directory) != 0;
}

bool DirectoryListing::Iterator::wanted() const {
  return (flags_ & (is_folder() ? list_folders : list_files)) != 0;
}

void DirectoryListing::Iterator::skip_unwanted() {
  while (valid_ && !wanted()) valid_ = platform::find_next(search_, data_);
}

DirectoryListing::Iterator& DirectoryListing::Iterator::operator++() {
  if (valid_) {
    valid_ = platform::find_next(search_, data_);
    skip_unwanted();
  }
  return *this;
}

}  // namespace corva
