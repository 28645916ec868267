/*
 * Exercises saving a file through a temporary that is renamed over the target, and setting damaged
 * files aside under a .bad name. Each test works in its own temporary folder and checks the
 * content left behind. Several also count the folder's entries, because a stray temporary or a
 * second spelling of the name would show up there. The later tests cover concurrent savers and the
 * temporaries of interrupted saves, where a file lock tells a live save from a dead one.
 */
#include "platform/replace_file.hpp"

#include "support/TempFolder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace {

using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

// Walks from the folder's first entry to the default-constructed end iterator. Subfolders count as
// one entry and are not entered.
std::size_t entries_in(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The mask drops the file type bits, so the result compares directly with values such as 0640. If
// stat fails, the zeroed struct gives 0.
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
  // The path uses a backslash and other letter case, yet must reach Saves.dat. A save that took
  // the name literally would leave a second entry and fail the count below.
  EXPECT_TRUE(platform::replace_file(folder.path() + "\\SAVES.DAT", "new"));
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

TEST(ReplaceFile, ANewFileGetsThePermissionsTheProcessGivesNewFiles) {
  TempFolder folder;
  // The umask belongs to the whole process, so it is fixed for a known result and then put back:
  // 0666 without 022 is 0644.
  const mode_t mask = ::umask(022);
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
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
  // Only "taken" remains, so the failed rename left no temporary behind.
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

// Threads saving the same file at once each write their own temporary, so
// the file always ends as one of the complete contents.
TEST(ReplaceFile, ConcurrentSavesNeverMixTheirBytes) {
  TempFolder folder;
  const std::string path = folder.file("shared.dat");
  std::vector<std::thread> writers;
  // Four writers, 'a' to 'd', save 50 times each; every save fills the file with one letter.
  for (char c = 'a'; c < 'e'; ++c) {
    writers.emplace_back([&path, c] {
      for (int i = 0; i < 50; ++i) EXPECT_TRUE(platform::replace_file(path, std::string(4096, c)));
    });
  }
  for (auto& writer : writers) writer.join();
  const std::string content = read_file(path);
  ASSERT_EQ(content.size(), 4096u);
  // Which writer comes last is open, so the first byte picks the letter that all 4096 must share.
  EXPECT_EQ(content, std::string(4096, content[0]));
  EXPECT_EQ(entries_in(folder.path()), 1u);
}

// A save killed before its rename leaves its new file; the next save of the
// same file removes it, and only files of that file's own temporary names
// that no save under way holds.
TEST(ReplaceFile, RemovesTheNewFilesOfEarlierKilledSavesOfTheSameFile) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  write_file(path, "old");
  const std::vector<std::string> leftovers = {"profiles.dat.tmp4242-0", "profiles.dat.tmp7-15"};
  // Near misses of the name pattern: a missing or non-numeric number, extra text after the second
  // number, another base name or other letter case. The cleanup must leave them alone.
  const std::vector<std::string> others = {
      "profiles.dat.tmp",     "profiles.dat.tmp12-",   "profiles.dat.tmp1-2.bak", "profiles.dat.tmpa-1",
      "profiles.dat.tmp-1",   "profiles.dat.bad",      "other.dat.tmp5-1",        "xprofiles.dat.tmp1-1",
      "profiles.dat.tmp9-9a", "Profiles.dat.tmp3-3"};
  for (const auto& name : leftovers) write_file(folder.file(name), "partial");
  for (const auto& name : others) write_file(folder.file(name), "keep");
  // A save of another process under way holds its file locked.
  const std::string in_use = folder.file("profiles.dat.tmp88-1");
  write_file(in_use, "being written");
  const int held = ::open(in_use.c_str(), O_RDONLY);
  // flock locks belong to the open file description, so this descriptor conflicts with one opened
  // by the save even within the same process. It must stay open until replace_file has returned,
  // since closing it releases the lock.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  EXPECT_TRUE(platform::replace_file(path, "new"));
  ::close(held);
  EXPECT_EQ(read_file(path), "new");
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder.file(name))) << name;
  for (const auto& name : others) EXPECT_EQ(read_file(folder.file(name)), "keep") << name;
  EXPECT_EQ(read_file(in_use), "being written");
}

TEST(KeepAside, MovesOrCopiesTheDamagedFileToBad) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  write_file(path, "damaged");
  EXPECT_TRUE(platform::keep_copy_aside(path));
  EXPECT_EQ(read_file(path), "damaged");
  EXPECT_EQ(read_file(path + ".bad"), "damaged");
  write_file(path, "damaged again");
  // Unlike the copy above, this moves the file away, and it replaces the .bad file that the copy
  // left.
  EXPECT_TRUE(platform::keep_aside(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(read_file(path + ".bad"), "damaged again");
  EXPECT_TRUE(platform::keep_aside(path)) << "nothing to keep is no failure";
}

}  // namespace
