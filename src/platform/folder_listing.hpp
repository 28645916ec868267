#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The names in one folder, read once and kept while the folder stays as it
// was, so that finding a name ignoring letter case is a hash probe and not a
// read of the whole folder. The game's content does not change while it
// runs; a folder that does change (a save, a new folder, anything another
// program writes) is read again at its next lookup: its change time tells,
// and the process's own writers drop what is kept of the folders they touch.
namespace platform {

class FolderListing {
 public:
  // The entries, as spelled on the disk (UTF-8).
  explicit FolderListing(std::vector<std::string> names);

  // The entry whose name equals the ANSI name ignoring letter case, as spelled
  // on the disk: the exact spelling when the folder holds it, else the first
  // in byte order; empty when there is none.
  std::string_view find(std::string_view ansi_name) const;

  // Whether an entry's name, without the extension its last "." starts,
  // equals the ANSI stem ignoring case: one probe for a name that several
  // extensions could complete.
  bool holds_stem(std::string_view ansi_stem) const;

 private:
  // Upper-case ANSI name → the spellings on the disk, in byte order.
  std::unordered_map<std::string, std::vector<std::string>> spellings_;
  // Upper-case ANSI names without their extensions.
  std::unordered_set<std::string> stems_;
};

// What the disk holds at a folder path (UTF-8; empty for the current folder).
struct FolderLookup {
  bool is_folder = false;
  // Null when there is no folder or it cannot be read.
  std::shared_ptr<const FolderListing> listing;
};

// The folder's listing, from what is kept while the folder is unchanged.
// Safe to call from any thread.
FolderLookup look_up_folder(const std::string& disk_folder);

// Drops what is kept of the folder that holds the disk path, which the
// process has just changed (made, removed or renamed an entry of).
void forget_folder_of(const std::string& disk_path);

// The UTF-8 name of an ANSI name; ASCII stays as it is without a conversion.
std::string disk_name(std::string_view ansi);

}  // namespace platform
