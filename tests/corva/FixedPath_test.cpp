/*
 * Checks corva::FixedPath, a string of bounded length whose editing calls cut text to fit instead
 * of failing.
 */
#include "corva/FixedPath.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using corva::FixedPath;

TEST(FixedPath, KeepsTextWithinItsCapacity) {
  FixedPath path("C:\\game");
  EXPECT_EQ(path.size(), 7u);
  // The second argument is a count: 2 takes just "/x" from "/x.dat".
  path.append("\\saves").append("/x.dat", 2);
  EXPECT_STREQ(path.c_str(), "C:\\game\\saves/x");
  path.append(FixedPath("yz"));
  EXPECT_STREQ(path.c_str(), "C:\\game\\saves/xyz");

  const std::string long_text(300, 'a');
  path.assign(long_text.c_str());
  EXPECT_EQ(path.size(), FixedPath::capacity);
  // The path is already full at 260 characters, so nothing is added.
  path.append("more");
  EXPECT_EQ(std::string(path.c_str()), std::string(260, 'a'));
}

TEST(FixedPath, EraseInsertResizeAndSearch) {
  FixedPath path("a/b/c.txt");
  // Removes "/c", the two characters from index 3.
  path.erase(3, 2);
  EXPECT_STREQ(path.c_str(), "a/b.txt");
  path.erase(3, 100);  // cut to what is there
  EXPECT_STREQ(path.c_str(), "a/b");
  path.insert(1, "/x", 2);
  EXPECT_STREQ(path.c_str(), "a/x/b");
  EXPECT_EQ(path.find_last("/"), 3u);
  EXPECT_EQ(path.find_last("?"), FixedPath::npos);
  path.erase(1);
  EXPECT_STREQ(path.c_str(), "a");
  path.resize(3, '_');
  EXPECT_STREQ(path.c_str(), "a__");
  path.resize(0);
  EXPECT_TRUE(path.empty());

  FixedPath full(std::string(259, 'b').c_str());
  // 3 + 259 makes 262 characters, so the last two are dropped and the inserted text stays whole.
  full.insert(0, "xyz", 3);  // the tail that no longer fits is cut
  EXPECT_EQ(full.size(), FixedPath::capacity);
  EXPECT_EQ(std::string(full.c_str(), 3), "xyz");
}

}  // namespace
