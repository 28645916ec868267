/*
 * Checks how ValueMap flattens an XML file into a map from element path and attribute name to
 * attribute value, and how that map is then queried. Each test writes a small document into its
 * own folder and compares the resulting keys, which fix the rules for the outermost element,
 * numbered elements and duplicates. The last tests cover encoding, absent files and broken syntax.
 */
#include <gtest/gtest.h>

#include <string>

#include "corva/kite/xml/ValueMap.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::xml::ValueMap;
using test_support::TempFolder;
using test_support::write_file;

// Adds the XML declaration, so callers pass elements only. Calls with the same folder overwrite
// one m.xml, which is fine because the returned map holds what was read.
ValueMap loaded(const TempFolder& folder, const std::string& xml) {
  write_file(folder.file("m.xml"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + xml);
  ValueMap map;
  EXPECT_TRUE(map.load(folder.file("m.xml")));
  EXPECT_TRUE(map.is_loaded());
  return map;
}

TEST(ValueMap, KeysDropTheOutermostElementExceptItsOwn) {
  TempFolder folder;
  EXPECT_EQ(loaded(folder, "<language lang=\"en\"/>").values(), (ValueMap::Values{{"language/@lang", "en"}}));
  EXPECT_EQ(loaded(folder, "<root><language lang=\"en\"/></root>").values(), (ValueMap::Values{{"language/@lang", "en"}}));
  // The outermost name appears only for its own attributes: root/@v, but a/@v and a/b/@w without
  // root in front.
  EXPECT_EQ(loaded(folder, "<root v=\"1\"><a v=\"2\"><b w=\"3\"/></a></root>").values(),
            (ValueMap::Values{{"root/@v", "1"}, {"a/@v", "2"}, {"a/b/@w", "3"}}));
}

TEST(ValueMap, NumbersRepeatedElementsPerParent) {
  TempFolder folder;
  const ValueMap first = loaded(folder,
                                "<root><p>"
                                "<item. x=\"1\"/>"
                                "<item. x=\"2\"><sub. y=\"a\"/><sub. y=\"b\"/></item.>"
                                "<item. x=\"3\"><sub. y=\"c\"/></item.>"
                                "</p></root>");
  // A name ending in a dot gets a number after it. Sub-elements count afresh under each item., so
  // y="c" is sub.1 of item.3 and not sub.3.
  EXPECT_EQ(first.values(), (ValueMap::Values{{"p/item.1/@x", "1"},
                                              {"p/item.2/@x", "2"},
                                              {"p/item.2/sub.1/@y", "a"},
                                              {"p/item.2/sub.2/@y", "b"},
                                              {"p/item.3/@x", "3"},
                                              {"p/item.3/sub.1/@y", "c"}}));

  // Under a second p the numbering starts again; an item. without attributes
  // is not counted.
  const ValueMap second = loaded(folder,
                                 "<root><p><item. x=\"1\"/><item. x=\"2\"/></p>"
                                 "<p><item./><item. x=\"3\"/></p></root>");
  // The x="3" element is number 1 in the second p and replaces the earlier "1", while item.2 keeps
  // its value from the first p.
  EXPECT_EQ(second.values(), (ValueMap::Values{{"p/item.1/@x", "3"}, {"p/item.2/@x", "2"}}));
}

TEST(ValueMap, RepeatedKeyKeepsTheLastValueAndTextIsSkipped) {
  TempFolder folder;
  const ValueMap map = loaded(folder, "<root><a v=\"1\">text<!-- c --></a><a v=\"2\"/></root>");
  EXPECT_EQ(map.values(), (ValueMap::Values{{"a/@v", "2"}}));
}

TEST(ValueMap, LookupsAndSections) {
  TempFolder folder;
  ValueMap map = loaded(folder, "<root><p x=\"1\" y=\"2\"><q z=\"3\"/></p><pq w=\"4\"/></root>");
  EXPECT_TRUE(map.has("p/@x"));
  EXPECT_FALSE(map.has("p/@z"));
  EXPECT_EQ(map.get("p/@y"), "2");
  EXPECT_EQ(map.get("missing/@key"), "");
  EXPECT_FALSE(map.has("missing/@key"));

  ValueMap::Values section{{"stale", "x"}};
  // Replaces the target's content, so stale goes, and strips both "p/" and "@" from the keys. The
  // nested p/q/@z and the merely similar pq/@w are left out.
  map.copy_section("p", section);
  EXPECT_EQ(section, (ValueMap::Values{{"x", "1"}, {"y", "2"}}));

  map.value_ref("new/@v") = "5";
  EXPECT_EQ(map.get("new/@v"), "5");
  // Unlike get(), which leaves an absent key absent, value_ref() inserts it with an empty value.
  EXPECT_EQ(map.value_ref("other/@v"), "");
  EXPECT_TRUE(map.has("other/@v"));
}

TEST(ValueMap, ConvertsWindows1251Texts) {
  TempFolder folder;
  // Without a byte-order mark the file is windows-1251: its bytes come back as written.
  const ValueMap map = loaded(folder, "<root><t v=\"\xCF\xF0\xE8\xE2\xE5\xF2\"/></root>");
  EXPECT_EQ(map.get("t/@v"), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST(ValueMap, MissingFileLeavesTheMapEmptyAndNotLoaded) {
  TempFolder folder;
  ValueMap map = loaded(folder, "<root><a v=\"1\"/></root>");
  // A failed load also discards the entries of the earlier successful one.
  EXPECT_FALSE(map.load(folder.file("absent.xml")));
  EXPECT_FALSE(map.is_loaded());
  EXPECT_TRUE(map.values().empty());
  EXPECT_FALSE(ValueMap(folder.file("absent.xml")).is_loaded());
}

TEST(ValueMap, KeepsWhatWasReadBeforeASyntaxError) {
  TempFolder folder;
  // loaded() expects load() to return true even here, so success does not prove that the document
  // was well formed. Only the element completed before the error is checked.
  const ValueMap map = loaded(folder, "<root><a v=\"1\"/><b v=\"2\" <<</root>");
  EXPECT_EQ(map.get("a/@v"), "1");
}

}  // namespace
