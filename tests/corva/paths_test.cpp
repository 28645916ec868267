/*
 * Checks path splitting, system folder lookups and the making of missing folders, with backslashes
 * and slashes both accepted as separators. The tests that create something work in a temporary
 * folder and look at the disk afterwards. Several also put a plain file where a folder is needed,
 * to see the failure reported.
 */
#include "corva/paths.hpp"

#include "platform/file_system.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using test_support::TempFolder;
namespace fs = std::filesystem;

struct SplitCase {
  const char* path;
  const char* folder;
  const char* base_name;
  const char* extension;
};

// The folder comes back without its final separator and the extension with its dot. Only the last
// dot of the file name counts, so a dot in a folder name gives no extension, and "/.profile" is
// all extension.
TEST(Paths, SplitIntoFolderBaseNameAndExtension) {
  const SplitCase cases[] = {
      {"a\\b.c\\d", "a\\b.c", "d", ""},
      {"x.tar.gz", "", "x.tar", ".gz"},
      {"C:\\game/saves\\profiles.dat", "C:\\game/saves", "profiles", ".dat"},
      {"folder/", "folder", "", ""},
      {"/.profile", "", "", ".profile"},
      {"", "", "", ""},
  };
  for (const SplitCase& c : cases) {
    const corva::PathParts parts = corva::split_path(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.base_name, c.base_name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
  EXPECT_EQ(corva::split_path("a.b/c").extension, "");
}

TEST(Paths, FindLastOfASet) {
  EXPECT_EQ(corva::find_last_of("a\\b/c", "\\/"), 3);
  // The third argument is where the backward search starts: from index 2 the slash at 3 is out of
  // reach and the backslash at 1 is found.
  EXPECT_EQ(corva::find_last_of("a\\b/c", "\\/", 2), 1);
  EXPECT_EQ(corva::find_last_of("abc", "\\/"), -1);
}

TEST(Paths, ExecutableAndSystemFolders) {
  corva::FixedPath executable;
  const std::size_t length = corva::module_file_path(executable);
  EXPECT_EQ(length, executable.size());
  EXPECT_EQ(corva::split_path(executable.c_str()).base_name, "corva_tests");
  EXPECT_EQ(corva::short_path_name(L"/no/such/file").size(), 0u);
  EXPECT_STREQ(corva::short_path_name(L"/").c_str(), "/");

  corva::FixedPath temp;
  EXPECT_GT(corva::temp_directory(temp), 0u);
  // The trailing slash lets a file name be appended directly.
  EXPECT_EQ(temp.c_str()[temp.size() - 1], '/');
  EXPECT_EQ(corva::app_data_folder().size(), platform::special_folder_path(platform::csidl_appdata).size());
}

TEST(Paths, CreatesEveryMissingFolder) {
  TempFolder folder;
  // The last part of the path is taken as a file name, so "a" and "b" are made but "c.txt" is not.
  EXPECT_TRUE(corva::create_path_directories(folder.path() + "\\a\\b/c.txt"));
  EXPECT_TRUE(fs::is_directory(folder.file("a/b")));
  EXPECT_FALSE(fs::exists(folder.file("a/b/c.txt")));

  // Existing folders are met in any letter case.
  fs::create_directory(folder.file("Saves"));
  EXPECT_TRUE(corva::create_path_directories(folder.path() + "/saves//new/profiles.dat"));
  EXPECT_TRUE(fs::is_directory(folder.file("Saves/new")));

  // Without a folder part there is nothing to make, and that counts as success.
  EXPECT_TRUE(corva::create_path_directories("name-only.txt"));

  test_support::write_file(folder.file("plain"), "x");
  EXPECT_FALSE(corva::create_path_directories(folder.path() + "/plain/sub/x.txt"));
}

TEST(Paths, RelativeFoldersStartAtTheCurrentFolder) {
  TempFolder folder;
  fs::create_directory(folder.file("here"));
  const fs::path saved = fs::current_path();
  fs::current_path(folder.file("here"));
  // The current folder belongs to the whole process. The result is therefore kept and checked only
  // after the old folder is restored.
  const bool created = corva::create_path_directories("..\\x\\y.txt") && corva::create_path_directories(".\\z\\w.txt");
  fs::current_path(saved);
  EXPECT_TRUE(created);
  EXPECT_TRUE(fs::is_directory(folder.file("x")));
  EXPECT_TRUE(fs::is_directory(folder.file("here/z")));
}

TEST(Paths, OpenOutputFileMakesItsFolders) {
  TempFolder folder;
  std::ofstream stream;
  ASSERT_TRUE(corva::open_output_file(stream, folder.path() + "\\saves\\slot.dat", std::ios::out | std::ios::binary, 0));
  stream << "data";
  // Closing writes out the buffered text, which the read below depends on.
  stream.close();
  EXPECT_EQ(test_support::read_file(folder.file("saves/slot.dat")), "data");
  test_support::write_file(folder.file("plain"), "x");
  std::ofstream blocked;
  EXPECT_FALSE(corva::open_output_file(blocked, folder.path() + "/plain/slot.dat", std::ios::out, 0));
}

}  // namespace
