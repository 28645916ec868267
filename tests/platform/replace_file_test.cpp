#include "platform/replace_file.hpp"

#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace {

using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

std::size_t entries_in(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

mode_t mode_of(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(ReplaceFile, ReplacesTheContentWholeKeepingThePermissionsAndNothingBeside) {
  TempFolder folder;
  const std::string path = folder.file("Saves.dat");
  write_file(path, "old content that is longer than the new");
  ::chmod(path.c_str(), 0640);
  EXPECT_TRUE(platform::replace_file(folder.path() + "\\SAVES.DAT", "new"));
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

TEST(ReplaceFile, ANewFileGetsThePermissionsTheProcessGivesNewFiles) {
  TempFolder folder;
  const mode_t mask = ::umask(022);
  EXPECT_TRUE(platform::replace_file(folder.file("new.dat"), std::string("\0\1\2", 3)));
  ::umask(mask);
  EXPECT_EQ(read_file(folder.file("new.dat")), std::string("\0\1\2", 3));
  EXPECT_EQ(mode_of(folder.file("new.dat")), 0644u);
}

TEST(ReplaceFile, FailsWithoutTouchingAnythingWhereItCannotWrite) {
  TempFolder folder;
  EXPECT_FALSE(platform::replace_file(folder.file("missing/file.dat"), "x"));
  EXPECT_FALSE(platform::replace_file(folder.path() + "/", "x"));
  // A folder in the way of the rename: the target cannot become a file.
  std::filesystem::create_directories(folder.file("taken/inner"));
  EXPECT_FALSE(platform::replace_file(folder.file("taken"), "x"));
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

// Threads saving the same file at once each write their own temporary, so
// the file always ends as one of the complete contents.
TEST(ReplaceFile, ConcurrentSavesNeverMixTheirBytes) {
  TempFolder folder;
  const std::string path = folder.file("shared.dat");
  std::vector<std::thread> writers;
  for (char c = 'a'; c < 'e'; ++c) {
    writers.emplace_back([&path, c] {
      for (int i = 0; i < 50; ++i) EXPECT_TRUE(platform::replace_file(path, std::string(4096, c)));
    });
  }
  for (auto& writer : writers) writer.join();
  const std::string content = read_file(path);
  ASSERT_EQ(content.size(), 4096u);
  EXPECT_EQ(content, std::string(4096, content[0]));
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

TEST(KeepAside, MovesOrCopiesTheDamagedFileToBad) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  write_file(path, "damaged");
  EXPECT_TRUE(platform::keep_copy_aside(path));
  EXPECT_EQ(read_file(path), "damaged");
  EXPECT_EQ(read_file(path + ".bad"), "damaged");
  write_file(path, "damaged again");
  EXPECT_TRUE(platform::keep_aside(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(read_file(path + ".bad"), "damaged again");
  EXPECT_TRUE(platform::keep_aside(path)) << "nothing to keep is no failure";
}

}  // namespace
