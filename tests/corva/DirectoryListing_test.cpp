/*
 * Runs corva::DirectoryListing over small temporary folders and compares the names it yields, in
 * order. The list helper walks a listing from begin to end, while one test holds the iterator
 * itself to look at path, size and behaviour at the end. The expected vectors fix the sort order
 * as well as the matches.
 */
#include "corva/DirectoryListing.hpp"

#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using corva::DirectoryListing;
using test_support::TempFolder;

std::vector<std::string> list(const std::string& pattern, int flags) {
  std::vector<std::string> names;
  DirectoryListing listing(pattern, flags);
  for (auto entry = listing.begin(); entry != listing.end(); ++entry) names.push_back(entry.name());
  return names;
}

// Each file holds its own name as content, so notes.txt is 9 bytes long, which the size check
// below relies on.
struct ListingFolder : TempFolder {
  ListingFolder() {
    std::filesystem::create_directory(file("Levels"));
    std::filesystem::create_directory(file("beach"));
    for (const char* name : {"b.xml", "A.xml", "notes.txt"}) test_support::write_file(file(name), name);
  }
};

TEST(DirectoryListing, FilesOnlyNeverGivesFolders) {
  ListingFolder folder;
  EXPECT_EQ(list(folder.path() + "\\*.*", DirectoryListing::list_files),
            (std::vector<std::string>{"A.xml", "b.xml", "notes.txt"}));
  EXPECT_EQ(list(folder.path() + "\\*.xml", DirectoryListing::list_files), (std::vector<std::string>{"A.xml", "b.xml"}));
}

TEST(DirectoryListing, FoldersOnlyAndBoth) {
  ListingFolder folder;
  // The order ignores case: by byte value "Levels" would come before "beach".
  EXPECT_EQ(list(folder.path() + "/*", DirectoryListing::list_folders),
            (std::vector<std::string>{".", "..", "beach", "Levels"}));
  // Flags 3 asks for files and folders together. Brackets are no wildcard here, so this pattern
  // matches nothing although b.xml and beach exist.
  EXPECT_EQ(list(folder.path() + "/[a-b]*", 3), std::vector<std::string>{});
  EXPECT_EQ(list(folder.path() + "/b*", 3), (std::vector<std::string>{"b.xml", "beach"}));
}

TEST(DirectoryListing, EntriesCarryThePatternsFolder) {
  ListingFolder folder;
  // The folder part is spelled unlike the one on disk and goes through "..", yet path() must give
  // it back unchanged.
  DirectoryListing listing(folder.path() + "\\LEVELS\\..\\*.txt", DirectoryListing::list_files);
  auto entry = listing.begin();
  ASSERT_NE(entry, listing.end());
  EXPECT_EQ(entry.path(), folder.path() + "\\LEVELS\\..\\notes.txt");
  EXPECT_FALSE(entry.is_folder());
  EXPECT_EQ(entry->size, 9u);
  EXPECT_EQ(++entry, listing.end());
  EXPECT_EQ(++entry, listing.end());  // an exhausted iterator stays exhausted
}

TEST(DirectoryListing, NothingToListGivesEmptyListings) {
  TempFolder folder;
  EXPECT_TRUE(list(folder.path() + "/missing/*.*", 3).empty());
  EXPECT_TRUE(list(folder.path() + "/*.xml", 3).empty());
  EXPECT_TRUE(list(folder.path() + "/*.*", DirectoryListing::list_files).empty());  // only "." and ".."
}

}  // namespace
