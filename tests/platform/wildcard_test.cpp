#include "platform/wildcard.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* pattern;
  const char* name;
  bool matches;
};

// The original platform's rules, including the ones that surprise.
const Case cases[] = {
    {"*", "readme", true},
    {"*", ".", true},
    {"*.*", "readme", true},  // also names without a dot
    {"*.*", "a.b.c", true},
    {"*.*", ".profile", true},
    {"*.xml", "app.xml", true},
    {"*.xml", "APP.XML", true},  // letter case is ignored
    {"*.xml", "app.xml.bak", false},
    {"*.xml", "app.xmll", false},
    {"*.xml", "xml", false},
    {"app.*", "app", true},
    {"app.*", "app.xml", true},
    {"app.*", "apple.xml", false},
    {"*.", "readme", true},  // the names without a dot
    {"*.", "readme.txt", false},
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    {"a?c", "a.c", false},
    {"a?", "a", true},  // "?" may match nothing at the end
    {"a??.txt", "a.txt", true},
    {"a??.txt", "abc.txt", true},
    {"a??.txt", "abcd.txt", false},
    {"level_*.xml", "LEVEL_01.XML", true},
    {"*_*.pak", "data-ru.pak", false},
    {"data*.pak", "data-ru.pak", true},
    {"\xEF\xF0*", "\xCF\xD0\xC8\xC2\xC5\xD2", true},  // Cyrillic letters ignore case too
    {"exact.txt", "Exact.TXT", true},
    {"exact.txt", "exact.txt2", false},
    {"", "anything", false},
};

TEST(Wildcard, FollowsTheOriginalRules) {
  for (const Case& c : cases)
    EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.matches) << '"' << c.pattern << "\" on \"" << c.name << '"';
}

TEST(Wildcard, TellsPatternsFromNames) {
  EXPECT_TRUE(platform::has_wildcards("*.xml"));
  EXPECT_TRUE(platform::has_wildcards("a?"));
  EXPECT_FALSE(platform::has_wildcards("plain.xml"));
}

}  // namespace
