/*
 * Exercises the XML document from file to tree and back: loading, path lookups, attributes,
 * escaping and saving. Most tests write a small file into a temporary folder, load it and compare
 * the tree, or build a tree by path, save it and compare the bytes. The encoding found while
 * loading stays with the document and decides how it is saved, so the round trips cover both
 * encodings. Nodes are shared pointers, which lets a test hold on to a node while its document
 * changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "corva/kite/xml/Document.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::kite::xml;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

const std::string bom = "\xEF\xBB\xBF";
// Saved files begin with one of these two headers, line breaks and blank line included; the UTF-8
// one is preceded by the byte order mark.
const std::string cp1251_header = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n";
const std::string utf8_header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n\r\n";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// load the caller goes on with an empty document, so tests that index into the nodes check the
// size first.
Document loaded(const std::string& path) {
  Document document;
  EXPECT_TRUE(document.load(path)) << path;
  return document;
}

// Keeps order and duplicates, so one comparison checks both the number and the sequence of
// siblings.
std::vector<std::string> names_of(const NodeList& list) {
  std::vector<std::string> names;
  for (const NodePtr& node : list) names.push_back(node->name);
  return names;
}

TEST(XmlDocument, LoadsTheTree) {
  TempFolder folder;
  write_file(folder.file("d.xml"),
              "<?xml version=\"1.0\"?>\n<!-- comment -->\n<root a=\"1\">\n  <x b=\"2\" c=\"3\">hello <y/> world</x>\n"
              "  <x b=\"4\"/>\n</root>\n");
  const Document document = loaded(folder.file("d.xml"));
  // The file has neither a byte order mark nor a declared encoding, and is taken as windows-1251.
  EXPECT_EQ(document.encoding, windows_1251);
  // The declaration and the comment leave no nodes behind; root is the single top-level entry.
  ASSERT_EQ(names_of(document.nodes), std::vector<std::string>{"root"});
  const NodePtr root = document.nodes[0];
  EXPECT_EQ(root->attributes.at("a"), L"1");
  EXPECT_EQ(names_of(root->children), (std::vector<std::string>{"x", "x"}));
  const NodePtr x = root->children[0];
  EXPECT_EQ(x->text, L"world");  // the last piece of text wins
  EXPECT_EQ(x->attributes.size(), 2u);
  EXPECT_EQ(names_of(x->children), std::vector<std::string>{"y"});
  EXPECT_TRUE(x->children[0]->children.empty());
  EXPECT_EQ(root->children[1]->attributes.at("b"), L"4");
}

TEST(XmlDocument, MissingFileAndEmptyPathLeaveTheDocumentEmpty) {
  TempFolder folder;
  // The constructor loads too but cannot return a result, so a missing file shows only as an empty
  // node list.
  Document document(folder.file("missing.xml"));
  EXPECT_TRUE(document.nodes.empty());
  write_file(folder.file("d.xml"), "<a/>");
  ASSERT_TRUE(document.load(folder.file("d.xml")));
  EXPECT_EQ(document.nodes.size(), 1u);
  // A failed reload empties the document.
  EXPECT_FALSE(document.load(folder.file("missing.xml")));
  EXPECT_TRUE(document.nodes.empty());
  EXPECT_FALSE(document.load(""));
}

TEST(XmlDocument, SyntaxErrorKeepsWhatWasRead) {
  TempFolder folder;
  // The tag closing d has the wrong name, which stops the reading there: a, b, c and d are kept,
  // while f, which comes later, never appears. The load still reports success.
  write_file(folder.file("d.xml"), "<root><a k=\"1\"/><b><c/><d>oops</e></b><f/></root>");
  Document document;
  ASSERT_TRUE(document.load(folder.file("d.xml")));
  ASSERT_EQ(document.nodes.size(), 1u);
  const NodePtr root = document.nodes[0];
  EXPECT_EQ(names_of(root->children), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(names_of(root->children[1]->children), (std::vector<std::string>{"c", "d"}));
}

TEST(XmlDocument, NestingBeyondTheLimitEndsReading) {
  TempFolder folder;
  std::string deep;
  // None of these elements is closed, so each one nests in the one before it, far past the depth
  // at which reading stops.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  write_file(folder.file("d.xml"), deep);
  Document document;
  ASSERT_TRUE(document.load(folder.file("d.xml")));
  ASSERT_EQ(document.nodes.size(), 1u);
  int depth = 0;
  // Follows the first child at each level and counts the root as 1, so the depth below includes
  // it.
  for (NodePtr node = document.nodes[0]; node; node = node->children.empty() ? nullptr : node->children[0]) ++depth;
  EXPECT_EQ(depth, 256);
}

TEST(XmlDocument, PathLookups) {
  Document document;
  // Parents are made on demand: the first call creates root, the second reuses it and adds another
  // x beside the first.
  const NodePtr first_x = document.add_node("root/x");
  const NodePtr second_x = document.add_node("root/x");  // the last component is always new
  // Attached directly, since a path through "root/x" would reach the first x and not this one.
  const NodePtr y = second_x->children.emplace_back(std::make_shared<Node>("y"));
  ASSERT_EQ(document.nodes.size(), 1u);
  EXPECT_EQ(document.nodes[0]->children.size(), 2u);

  EXPECT_EQ(document.find_node("root/x"), first_x);  // the first sibling of a name wins
  EXPECT_EQ(document.find_node("root\\x"), first_x);
  EXPECT_EQ(document.find_node("root/x/y"), nullptr);  // only the first x is searched
  // The free function searches from a given list, which makes children of the second x reachable.
  EXPECT_EQ(find_node(second_x->children, "y"), y);
  // Empty components match nothing, wherever they stand in the path, and names are compared with
  // regard to case.
  for (const char* path : {"", "/root", "root/", "root//x", "Root/x", "root/x/"})
    EXPECT_EQ(document.find_node(path), nullptr) << path;

  // A trailing separator makes the last named component reuse its node.
  EXPECT_EQ(document.add_node("root/x/"), first_x);
  // A path without a single name yields null and adds no node, as the unchanged size below
  // confirms.
  EXPECT_EQ(document.add_node("//"), nullptr);
  EXPECT_EQ(document.add_node(""), nullptr);
  EXPECT_EQ(document.nodes.size(), 1u);
  // Adding skips the empty component between doubled separators, so z lands directly under other;
  // a lookup with such a path finds nothing.
  const NodePtr z = document.add_node("other\\\\z");
  EXPECT_EQ(document.find_node("other/z"), z);

  std::vector<std::string> parts;
  split_path("a\\b//c/", parts);
  // Splitting keeps empty components, the trailing one included, and replaces what the vector
  // held; an empty path gives one empty part.
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "", "c", ""}));
  split_path("", parts);
  EXPECT_EQ(parts, std::vector<std::string>{""});
}

TEST(XmlDocument, Attributes) {
  Document document;
  // Creates the missing nodes on the way. Unlike add_node, a second call with the same path
  // returns the existing node.
  const NodePtr node = document.add_attribute("root/item", "name", L"first");
  EXPECT_EQ(document.add_attribute("root/item", "name", L"second"), node);  // only adds
  EXPECT_EQ(node->attributes.at("name"), L"first");

  std::wstring value = L"preset";
  // A failed lookup, whether the attribute or the node is missing, leaves the caller's value
  // alone, so a default can be set beforehand.
  EXPECT_FALSE(document.get_attribute("root/item", "other", value));
  EXPECT_FALSE(document.get_attribute("root/none", "name", value));
  EXPECT_EQ(value, L"preset");
  EXPECT_TRUE(document.get_attribute("root/item", "name", value));
  EXPECT_EQ(value, L"first");
  EXPECT_EQ(node->find_attribute("other"), nullptr);
  EXPECT_EQ(node->find_attribute("name")->second, L"first");

  node->attributes["on"] = L"true";
  node->attributes["off"] = L"1";
  bool flag = true;
  EXPECT_FALSE(node->get_attribute("missing", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(node->get_attribute("off", flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(node->get_attribute("on", flag));
  EXPECT_TRUE(flag);
  for (const wchar_t* text : {L"1", L"TRUE", L"True", L" true", L"true ", L"yes", L""}) {
    // Starts as true so that the check proves false was written. Only the exact text "true"
    // converts to true; these others still report success.
    bool result = true;
    EXPECT_TRUE(from_text(std::wstring(text), result));
    EXPECT_FALSE(result);
  }
}

TEST(XmlDocument, SaveWritesTheLayout) {
  TempFolder folder;
  Document document;
  const NodePtr root = document.add_node("root");
  // Set in reverse order on purpose: the file lists the attributes sorted by name, a before b.
  root->attributes["b"] = L"2";
  root->attributes["a"] = L"1";
  document.add_node("root/empty");
  document.add_node("root/texted")->text = L"some text";
  document.add_attribute("root/full", "k", L"v")->text = L"t";
  // Reuses full and adds a child to it; in the file the child comes before the text "t", although
  // the text was set first.
  document.add_attribute("root/full/inner", "z", L"q");
  ASSERT_TRUE(document.save(folder.file("out/d.xml")));  // folders are made
  // Each attribute has its own line, indented one level deeper than its tag, and no line break
  // follows the last closing tag.
  EXPECT_EQ(read_file(folder.file("out/d.xml")), cp1251_header +
                                                      "<root\r\n"
                                                      "  a=\"1\"\r\n"
                                                      "  b=\"2\"\r\n"
                                                      ">\r\n"
                                                      "  <empty/>\r\n"
                                                      "  <texted>\r\n"
                                                      "    some text\r\n"
                                                      "  </texted>\r\n"
                                                      "  <full\r\n"
                                                      "    k=\"v\"\r\n"
                                                      "  >\r\n"
                                                      "    <inner\r\n"
                                                      "      z=\"q\"\r\n"
                                                      "    />\r\n"
                                                      "    t\r\n"
                                                      "  </full>\r\n"
                                                      "</root>");
}

TEST(XmlDocument, EscapesMarkupCharacters) {
  std::ostringstream out;
  write_escaped(out, L"q\" l< g> a' n\n amp& &lt;", windows_1251);
  // The ampersand of a text that already looks like an entity is escaped again, so "&lt;" becomes
  // "&amp;lt;" and reads back as the literal characters.
  EXPECT_EQ(out.str(), "q&quot; l&lt; g&gt; a&apos; n&cr; amp&amp; &amp;lt;");
  std::ostringstream none;
  // An encoding number that is neither of the two known ones writes nothing at all.
  write_escaped(none, L"text", 7);
  EXPECT_EQ(none.str(), "");
}

// Every text goes through save and load unchanged, in both encodings.
TEST(XmlDocument, TextsRoundTrip) {
  const std::wstring texts[] = {
      L"say \"hi\"",
      L"a<b>c",
      L"fish & chips",
      L"&lt; stays literal",
      L"it's",
      L"line\nfeed",
      L"\u041f\u0440\u0438\u0432\u0435\u0442 \u0451\u2116",  // Cyrillic of windows-1251
      L"ends with /",
      L"/",
  };
  // Quoted attribute values also keep their white space; texts between tags
  // are trimmed by the parser.
  const std::wstring spaced = L"  two  spaces\tand a tab ";
  for (const int encoding : {windows_1251, utf_8}) {
    TempFolder folder;
    Document document;
    document.encoding = encoding;
    document.add_attribute("root", "spaced", spaced);
    for (const std::wstring& text : texts) {
      // The last component is always new, so each text appends one item. and one text. node; text
      // i is therefore found at children 2 * i and 2 * i + 1.
      const NodePtr node = document.add_node("root/item.");
      node->attributes["value"] = text;
      node->attributes["\xe8\xec\xff"] = text;  // a windows-1251 name
      document.add_node("root/text.")->text = text;
    }
    ASSERT_TRUE(document.save(folder.file("d.xml")));
    const Document reread = loaded(folder.file("d.xml"));
    EXPECT_EQ(reread.encoding, encoding);
    ASSERT_EQ(reread.nodes.size(), 1u);
    EXPECT_EQ(reread.nodes[0]->attributes.at("spaced"), spaced);
    const NodeList& children = reread.nodes[0]->children;
    // Must stop the test on a mismatch, because the loop below indexes the children without
    // further checks.
    ASSERT_EQ(children.size(), 2 * std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      const NodePtr& item = children[2 * i];
      EXPECT_EQ(item->name, "item.");
      EXPECT_EQ(item->attributes.at("value"), texts[i]) << encoding << " " << i;
      EXPECT_EQ(item->attributes.at("\xe8\xec\xff"), texts[i]) << encoding << " " << i;
      EXPECT_EQ(children[2 * i + 1]->name, "text.");
      EXPECT_EQ(children[2 * i + 1]->text, texts[i]) << encoding << " " << i;
    }
  }
}

TEST(XmlDocument, EncodingFollowsTheByteOrderMark) {
  TempFolder folder;
  // "<a t="Привет"/>" in UTF-8 with its mark and in windows-1251 without.
  write_file(folder.file("utf8.xml"), bom + "<a t=\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"/>");
  write_file(folder.file("ansi.xml"), "<a t=\"\xCF\xF0\xE8\xE2\xE5\xF2\"/>");
  const std::wstring expected = L"\u041f\u0440\u0438\u0432\u0435\u0442";
  for (const char* name : {"utf8.xml", "ansi.xml"}) {
    const Document document = loaded(folder.file(name));
    ASSERT_EQ(document.nodes.size(), 1u) << name;
    EXPECT_EQ(document.nodes[0]->attributes.at("t"), expected) << name;
  }
  Document utf8 = loaded(folder.file("utf8.xml"));
  EXPECT_EQ(utf8.encoding, utf_8);
  // The document remembers that it was read as UTF-8, so the mark and the matching header are
  // written without setting anything.
  ASSERT_TRUE(utf8.save(folder.file("utf8-out.xml")));
  EXPECT_EQ(read_file(folder.file("utf8-out.xml")),
            bom + utf8_header + "<a\r\n  t=\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"\r\n/>");
  Document ansi = loaded(folder.file("ansi.xml"));
  EXPECT_EQ(ansi.encoding, windows_1251);
  ASSERT_TRUE(ansi.save(folder.file("ansi-out.xml")));
  EXPECT_EQ(read_file(folder.file("ansi-out.xml")), cp1251_header + "<a\r\n  t=\"\xCF\xF0\xE8\xE2\xE5\xF2\"\r\n/>");

  // A UTF-16 file is read as Unicode and saved as windows-1251.
  std::string utf16 = "\xFF\xFE";
  // A zero byte after each character makes little-endian UTF-16, matching the FF FE mark. The
  // braces matter: with parentheses the character would be taken as a repeat count.
  for (const char c : std::string("<a t=\"x\"/>")) utf16 += std::string{c, '\0'};
  write_file(folder.file("utf16.xml"), utf16);
  const Document wide = loaded(folder.file("utf16.xml"));
  EXPECT_EQ(wide.encoding, windows_1251);
  ASSERT_EQ(wide.nodes.size(), 1u);
  EXPECT_EQ(wide.nodes[0]->attributes.at("t"), L"x");
}

TEST(XmlDocument, NumberedSiblingsKeepTheirOrder) {
  TempFolder folder;
  write_file(folder.file("d.xml"),
              "<root><menu><item. id=\"1\"/><other/><item. id=\"2\"/><item. id=\"3\"/></menu>"
              "<menu><item. id=\"4\"/></menu></root>");
  const Document document = loaded(folder.file("d.xml"));
  ASSERT_TRUE(document.save(folder.file("again.xml")));
  const Document reread = loaded(folder.file("again.xml"));
  const NodePtr menu = reread.find_node("root/menu");
  ASSERT_TRUE(menu);
  // Siblings sharing a name are not grouped together: other keeps its place between the first and
  // second item.
  EXPECT_EQ(names_of(menu->children), (std::vector<std::string>{"item.", "other", "item.", "item."}));
  EXPECT_EQ(menu->children[2]->attributes.at("id"), L"2");
  EXPECT_EQ(menu->children[3]->attributes.at("id"), L"3");
  // The path stops at the first menu and the first item., so the item of the second menu has to be
  // reached by index.
  EXPECT_EQ(reread.find_node("root/menu/item.")->attributes.at("id"), L"1");
  EXPECT_EQ(reread.nodes[0]->children[1]->children[0]->attributes.at("id"), L"4");
}

TEST(XmlDocument, PathSeparatorsOpenTheSameFile) {
  TempFolder folder;
  std::filesystem::create_directories(folder.file("sub"));
  write_file(folder.file("sub/d.xml"), "<root><x/></root>");
  // The separators are mixed here, forward ones from the folder path possibly followed by
  // backslashes, and the file must still open.
  const std::string with_backslash = folder.path() + "\\sub\\d.xml";
  EXPECT_TRUE(loaded(with_backslash).find_node("root\\x"));
  EXPECT_TRUE(loaded(folder.file("sub/d.xml")).find_node("root/x"));
}

TEST(XmlDocument, NodesOutliveTheirDocument) {
  TempFolder folder;
  write_file(folder.file("d.xml"), "<root><x k=\"v\"><y/></x></root>");
  NodePtr x;
  {
    Document document(folder.file("d.xml"));
    x = document.find_node("root/x");
    // Empties the document before it is destroyed as well; the shared pointer held in x keeps the
    // node and its subtree alive through both.
    document.load(folder.file("missing.xml"));
  }
  ASSERT_TRUE(x);
  EXPECT_EQ(x->attributes.at("k"), L"v");
  EXPECT_EQ(x->children.size(), 1u);
}

TEST(XmlDocument, FailedSaveKeepsTheOldFile) {
  TempFolder folder;
  // A plain file stands where the save would need a folder, so the folder cannot be made and the
  // save has to fail.
  write_file(folder.file("blocker"), "old");
  Document document;
  document.add_node("root");
  EXPECT_FALSE(document.save(folder.file("blocker/d.xml")));
  EXPECT_FALSE(document.save(folder.path() + "/"));
  EXPECT_EQ(read_file(folder.file("blocker")), "old");
  // Exactly one entry may remain, so the failed saves left no partial or temporary file in the
  // folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
