/*
 * Checks wildcard search over real folders: which names a pattern matches, their order, the record
 * filled for a match, and the null result when there is none. A search starts with find_first,
 * which already delivers the first match, goes on with find_next until that returns false, and
 * must end with find_close. The names helper runs this whole cycle, while the record test calls
 * the steps itself.
 */
#include "platform/find_files.hpp"

#include "platform/file_system.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::make_folder;
using test_support::TempFolder;
using test_support::write_file;

std::vector<std::string> names(const std::string& pattern) {
  std::vector<std::string> found;
  platform::FindData data;
  platform::FileSearch* search = platform::find_first(pattern.c_str(), data);
  // A null search means no match, so there is nothing to close and the list stays empty.
  if (search == nullptr) return found;
  // The body runs before find_next because find_first has already filled data; a plain while loop
  // would lose the first name.
  do found.push_back(data.name);
  while (platform::find_next(search, data));
  EXPECT_TRUE(platform::find_close(search));
  return found;
}

TEST(FindFiles, ListsSortedByUpperCasedName) {
  TempFolder folder;
  // The files are made out of order so that the result shows the search's own sorting. Digits
  // compare as characters, so "a10" precedes "a2".
  for (const char* name : {"b.xml", "A.xml", "c.txt", "_z.xml", "a10.xml", "a2.xml", "noext"})
    write_file(folder.file(name), "");
  // "_" (0x5F) sorts after the capital letters, as upper-cased names do.
  EXPECT_EQ(names(folder.path() + "\\*.xml"), (std::vector<std::string>{"A.xml", "a10.xml", "a2.xml", "b.xml", "_z.xml"}));
  // "*." keeps the names without a dot, the two dot entries among them.
  EXPECT_EQ(names(folder.path() + "/*."), (std::vector<std::string>{".", "..", "noext"}));
}

TEST(FindFiles, StarDotStarListsEverythingWithDotEntries) {
  TempFolder folder;
  make_folder(folder.file("Sub"));
  write_file(folder.file("file"), "");
  // "*.*" also matches names without a dot, such as "file" and "Sub".
  const auto all = names(folder.path() + "/*.*");
  EXPECT_EQ(all, (std::vector<std::string>{".", "..", "file", "Sub"}));
}

TEST(FindFiles, FillsTheRecord) {
  TempFolder folder;
  make_folder(folder.file("sub"));
  write_file(folder.file("five.bin"), "12345");
  platform::FindData data;
  // A pattern without wildcards matches one name, in any case, and the record carries the disk's
  // spelling.
  platform::FileSearch* search = platform::find_first((folder.path() + "/FIVE.BIN").c_str(), data);
  ASSERT_NE(search, nullptr);
  EXPECT_STREQ(data.name, "five.bin");
  EXPECT_EQ(data.size, 5u);
  EXPECT_EQ(data.attributes, platform::file_attribute_normal);
  EXPECT_GT(data.last_write_time, 116444736000000000ull);  // after 1970
  // Running out of matches does not close the search, so find_close is still needed.
  EXPECT_FALSE(platform::find_next(search, data));
  platform::find_close(search);

  search = platform::find_first((folder.path() + "/s*").c_str(), data);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(data.attributes, platform::file_attribute_directory);
  platform::find_close(search);
}

TEST(FindFiles, FolderPartIgnoresCaseAndNamesComeAsAnsi) {
  TempFolder folder;
  make_folder(folder.file("Levels"));
  write_file(folder.file("Levels/\xD1\x83\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C.xml"), "");  // "уровень" in UTF-8
  // The folder part is matched regardless of case, and the fourteen UTF-8 bytes of the stem come
  // back as seven.
  EXPECT_EQ(names(folder.path() + "\\LEVELS\\*.XML"),
            (std::vector<std::string>{"\xF3\xF0\xEE\xE2\xE5\xED\xFC.xml"}));  // the same in windows-1251
}

TEST(FindFiles, NothingMatchingGivesNoSearch) {
  TempFolder folder;
  platform::FindData data;
  EXPECT_EQ(platform::find_first((folder.path() + "/*.xml").c_str(), data), nullptr);
  EXPECT_EQ(platform::find_first((folder.path() + "/missing/*.*").c_str(), data), nullptr);
  // A path that ends in a slash leaves no name to match, so it gives null like a missing folder
  // does.
  EXPECT_EQ(platform::find_first((folder.path() + "/").c_str(), data), nullptr);
  EXPECT_FALSE(platform::find_close(nullptr));
}

}  // namespace
