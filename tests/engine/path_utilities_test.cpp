/*
 * Checks how Kite's path functions treat both separators, letter case, wildcards and links. Some
 * tests only compare returned text; those that touch the disk first declare an
 * engine_test::CurrentFolder, because every file they make has a relative name. What a call did to
 * the disk is then checked with std::filesystem or the support helpers.
 */
#include "engine/path_utilities.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

#include "engine_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::write_file;

TEST(PathUtilities, ResolvePathTable) {
  // A ".." cancels the folder before it: "../../up.txt" on "base" uses up "base" and keeps one
  // "..". A ".." in the base cannot be cancelled, so "..\\..\\a" on "..\\" has three, and at the
  // root "/" it is dropped. A backslash in the path turns the base's slashes too, as in
  // "\\root\\a\\b".
  const struct {
    const char* path;
    const char* base;
    const char* resolved;
  } cases[] = {
      {"..\\b.txt", "C:\\x\\y", "C:\\x\\b.txt"},
      {"\\b.txt", "C:\\x", "C:\\b.txt"},
      {"b/c.txt", "base", "base/b/c.txt"},
      {"D:\\any\\..\\thing", "C:\\x", "D:\\any\\..\\thing"},
      {"./a/./b", "/home/u", "/home/u/a/b"},
      {"../../up.txt", "base", "../up.txt"},
      {"..\\..\\a", "..\\", "..\\..\\..\\a"},
      {"../x", "/", "/x"},
      {"a\\b", "/root", "\\root\\a\\b"},
      {"rel/file", "", "rel/file"},
  };
  for (const auto& c : cases) EXPECT_EQ(Kite::ResolvePath(c.path, c.base), c.resolved) << c.path << " on " << c.base;
}

TEST(PathUtilities, PathPieces) {
  EXPECT_EQ(Kite::PathLeaf("a.b/c", true), "c");
  // Only the last extension goes, so "file.tar.gz" keeps ".tar".
  EXPECT_EQ(Kite::PathLeaf("dir\\file.tar.gz", true), "file.tar");
  EXPECT_EQ(Kite::PathLeaf("dir\\file.txt", false), "file.txt");
  EXPECT_EQ(Kite::PathLeaf("plain", false), "plain");
  EXPECT_EQ(Kite::PathFolder("a/b\\c.txt", false), "a/b");
  EXPECT_EQ(Kite::PathFolder("a/b\\c.txt", true), "a/b\\");
  EXPECT_EQ(Kite::PathFolder("c.txt", true), "");
  EXPECT_EQ(Kite::StripTrailingSeparator("a\\b\\"), "a\\b");
  // One call takes off one separator, not the whole run.
  EXPECT_EQ(Kite::StripTrailingSeparator("a/b//"), "a/b/");
  EXPECT_EQ(Kite::StripTrailingSeparator("a"), "a");
}

TEST(PathUtilities, FoldersOnTheDisk) {
  engine_test::CurrentFolder folder;
  EXPECT_EQ(Kite::WorkingFolder(), folder.path());
  EXPECT_EQ(Kite::AbsolutePath("x/y.txt"), folder.path() + "/x/y.txt");
  Kite::CreateFolderPath("One\\two/Three");
  EXPECT_TRUE(fs::is_directory("One/two/Three"));
  Kite::CreateFolderPath("one\\TWO\\four");  // existing folders are found in any letter case
  EXPECT_TRUE(fs::is_directory("One/two/four"));
  write_file("One/two/file.txt", "x");
  EXPECT_TRUE(Kite::PathExists("ONE\\TWO\\FILE.TXT"));
  EXPECT_TRUE(Kite::PathExists("one\\two\\*.txt"));
  EXPECT_FALSE(Kite::PathExists("one\\two\\*.png"));

  // The access time comes first and the modification time second; they differ so that returning
  // the wrong one fails.
  struct utimbuf times = {1000000000, 1234567890};
  ASSERT_EQ(::utime("One/two/file.txt", &times), 0);
  EXPECT_EQ(Kite::FileModifiedTime("one/two/file.txt"), 1234567890);
  // A missing file gives 0 instead of an error.
  EXPECT_EQ(Kite::FileModifiedTime("one/two/none.txt"), 0);
}

TEST(PathUtilities, DeleteFolderTreeDoesNotFollowLinks) {
  engine_test::CurrentFolder folder;
  write_file("keep/precious.txt", "keep me");
  write_file("tree/a/b/file.txt", "x");
  write_file("tree/top.txt", "y");
  fs::create_directory("tree/empty");
  fs::create_directory_symlink("../keep", "tree/a/link-to-folder");
  // A link's relative target is looked up from the folder that holds the link, so this one leads
  // from "tree" to the file in "keep".
  fs::create_symlink("../keep/precious.txt", "tree/link-to-file");
  fs::create_directory_symlink("keep", "link-to-keep");

  EXPECT_TRUE(Kite::DeleteFolderTree("TREE"));
  EXPECT_FALSE(fs::exists("tree"));
  EXPECT_EQ(test_support::read_file("keep/precious.txt"), "keep me");
  // A link named as the folder goes as a link.
  EXPECT_TRUE(Kite::DeleteFolderTree("link-to-keep\\"));
  // symlink_status looks at the link itself; a plain exists would follow it and miss a link left
  // dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status("link-to-keep")));
  EXPECT_EQ(test_support::read_file("keep/precious.txt"), "keep me");

  // A folder that is not there counts as a failure, and "k" must not match "keep" by its first
  // letter.
  EXPECT_FALSE(Kite::DeleteFolderTree("missing"));
  EXPECT_FALSE(Kite::DeleteFolderTree("k"));
}

// A name holding a backslash cannot be spelled in the game's paths, where
// "\\" separates folders: no user, the superuser included, can delete that file
// through them, and the rest of the tree still goes.
TEST(PathUtilities, DeleteFolderTreeReportsWhatItCouldNotDelete) {
  engine_test::CurrentFolder folder;
  write_file("tree/stuck/back\\slash.txt", "x");
  write_file("tree/stuck/plain.txt", "x");
  write_file("tree/other/file.txt", "x");
  // One file left behind makes the whole call return false, though its neighbours are gone.
  EXPECT_FALSE(Kite::DeleteFolderTree("tree"));
  EXPECT_TRUE(fs::exists("tree/stuck/back\\slash.txt"));
  EXPECT_FALSE(fs::exists("tree/stuck/plain.txt"));
  EXPECT_FALSE(fs::exists("tree/other"));
}

// The added separator is a backslash even after forward slashes, and one already there is not
// doubled.
TEST(PathUtilities, UserDataFolderGetsASeparator) {
  Kite::SetUserDataFolder("/home/u/.local/share/Company/Product");
  EXPECT_EQ(Kite::UserDataFolder(), "/home/u/.local/share/Company/Product\\");
  Kite::SetUserDataFolder("C:\\data\\");
  EXPECT_EQ(Kite::UserDataFolder(), "C:\\data\\");
}

}  // namespace
