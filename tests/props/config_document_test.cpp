#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "corva/kite/ConfigDocument.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::ConfigDocument;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

const std::string header = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

ConfigDocument loaded(const std::string& path) {
  ConfigDocument document;
  EXPECT_TRUE(document.load(path));
  return document;
}

TEST(ConfigDocument, SaveWritesTheLayoutByteForByte) {
  TempFolder folder;
  ConfigDocument document;
  document.set<float>("app/@dt", 0.02f);
  document.set<bool>("app/@dt_fixed", true);
  document.set<int>("screen/@lx", 800);
  document.set<std::string>("beaches/@dir", "Xml/beaches");
  ASSERT_TRUE(document.save(folder.file("a.cfg.xml")));
  EXPECT_EQ(read_file(folder.file("a.cfg.xml")), header +
                                                      "<root>\r\n"
                                                      "  <app\r\n"
                                                      "    dt=\"0.0199999996\"\r\n"
                                                      "    dt_fixed=\"true\"/>\r\n"
                                                      "  <beaches\r\n"
                                                      "    dir=\"Xml/beaches\"/>\r\n"
                                                      "  <screen\r\n"
                                                      "    lx=\"800\"/>\r\n"
                                                      "</root>\r\n");

  ConfigDocument empty;
  ASSERT_TRUE(empty.save(folder.file("empty.cfg.xml")));
  EXPECT_EQ(read_file(folder.file("empty.cfg.xml")), header + "<root>\r\n</root>\r\n");
}

TEST(ConfigDocument, LoadReadsSectionsBelowTheRoot) {
  TempFolder folder;
  write_file(folder.file("c.xml"),
              "<?xml version=\"1.0\"?>\n<root>\n  <a b=\"5\" c=\"x\"/>\n  <a b=\"6\" d=\"7\"/>\n"
              "  <plain>text</plain>\n  <deep><er e=\"1\"/></deep>\n</root>\n");
  ConfigDocument document = loaded(folder.file("c.xml"));
  EXPECT_EQ(document.get<int>("a/@b", 0), 5);  // the first element of a name wins
  EXPECT_EQ(document.get<int>("a/@d", 0), 7);
  EXPECT_EQ(document.get<std::string>("a/@c", ""), "x");
  EXPECT_EQ(document.get<int>("deep/er/@e", 0), 1);
  EXPECT_FALSE(document.has("plain/@x"));
  EXPECT_EQ(document.sections.size(), 2u);  // elements without attributes make no section
  EXPECT_EQ(document.sections["a"].size(), 3u) << "each name once: the second element's b is dropped";

  // A top-level element with attributes is a section of its own name.
  write_file(folder.file("top.xml"), "<top k=\"v\"/>");
  EXPECT_EQ(loaded(folder.file("top.xml")).get<std::string>("top/@k", ""), "v");

  EXPECT_FALSE(document.load(folder.file("missing.xml")));
  EXPECT_TRUE(document.sections.empty());
}

// A section read from nested elements is written nested, so that a user's
// file edited that way reads back whole, with the sections after it.
TEST(ConfigDocument, NestedSectionsAreSavedNestedAndReadBack) {
  TempFolder folder;
  write_file(folder.file("nested.xml"), "<root><a><b x=\"1\"/></a><root r=\"2\"/><sound volume=\"40\"/></root>");
  ASSERT_TRUE(loaded(folder.file("nested.xml")).save(folder.file("saved.xml")));
  const ConfigDocument saved = loaded(folder.file("saved.xml"));
  EXPECT_EQ(saved.get<int>("a/b/@x", 0), 1);
  EXPECT_EQ(saved.get<int>("root/@r", 0), 2);
  EXPECT_EQ(saved.get<int>("sound/@volume", 0), 40);
  EXPECT_EQ(saved.sections.size(), 3u);

  // Names a damaged file let through that no file can hold are left out,
  // and what follows them still reads back.
  ConfigDocument damaged = saved;
  damaged.add("sound/@volume#\"x><a", "1");
  damaged.add("0bad/@a", "1");
  ASSERT_TRUE(damaged.save(folder.file("damaged.xml")));
  const ConfigDocument reread = loaded(folder.file("damaged.xml"));
  EXPECT_EQ(reread.get<int>("sound/@volume", 0), 40);
  EXPECT_EQ(reread.get<int>("a/b/@x", 0), 1);
  EXPECT_EQ(reread.sections.size(), 3u);
}

// A name the parser lets through but that no file can hold would be left
// out of the next save: it is not read either, so that what is used is
// what the next start reads.
TEST(ConfigDocument, ANameNoFileCanHoldIsNotRead) {
  TempFolder folder;
  write_file(folder.file("c.xml"), "<root><sound volume'=\"1\" volume=\"2\"/><x:y z=\"3\"/></root>");
  const ConfigDocument document = loaded(folder.file("c.xml"));
  EXPECT_FALSE(document.has("sound/@volume'"));
  EXPECT_EQ(document.get<int>("sound/@volume", 0), 2);
  ASSERT_TRUE(document.save(folder.file("saved.xml")));
  const ConfigDocument saved = loaded(folder.file("saved.xml"));
  EXPECT_EQ(saved.get<int>("sound/@volume", 0), 2);
  EXPECT_EQ(saved.get<int>("x:y/@z", 0), 3);
  EXPECT_EQ(saved.sections.size(), 2u);
  EXPECT_EQ(saved.sections.at("sound").size(), 1u);
}

TEST(ConfigDocument, TypedReadsAndWrites) {
  ConfigDocument document;
  EXPECT_EQ(document.get<int>("game/@n", 3), 3);
  EXPECT_EQ(document.get<std::string>("game/@s", "d"), "d");
  EXPECT_TRUE(document.get<bool>("game/@b", true));

  // A bool is added as a word and changed in place as a digit.
  document.set<bool>("game/@b", true);
  EXPECT_EQ(document.find("game/@b")->text(), "true");
  document.set<bool>("game/@b", true);
  EXPECT_EQ(document.find("game/@b")->text(), "1");
  document.set<bool>("game/@b", false);
  EXPECT_EQ(document.find("game/@b")->text(), "0");
  EXPECT_FALSE(document.get<bool>("game/@b", true));

  document.set<int>("game/@n", 5);
  document.set<int>("game/@n", 6);  // replaced in place, not added again
  EXPECT_EQ(document.sections["game"].size(), 2u);
  EXPECT_EQ(document.get<int>("game/@n", 0), 6);

  document.set<float>("game/@f", 1.6f);
  EXPECT_EQ(document.find("game/@f")->text(), "1.60000002");
  EXPECT_EQ(document.get<float>("game/@f", 0), 1.6f);

  document.set<std::string>("game/@s", "not a number");
  EXPECT_THROW(document.get<int>("game/@s", 0), std::domain_error);
  EXPECT_THROW(document.get<float>("game/@s", 0), std::domain_error);
  EXPECT_FALSE(document.get<bool>("game/@s", true));

  // Keys without "/@" name nothing.
  EXPECT_FALSE(document.has("game"));
  EXPECT_EQ(document.get<int>("@n", 9), 9);
  EXPECT_THROW(document.set<int>("n", 1), std::logic_error);
}

TEST(ConfigDocument, AddedSectionSavesAtItsPlaceInByteOrder) {
  TempFolder folder;
  write_file(folder.file("c.xml"), "<root><b x=\"1\"/><d y=\"2\"/></root>");
  ConfigDocument document = loaded(folder.file("c.xml"));
  EXPECT_EQ(document.get<int>("c/@z", 4), 4);
  document.set<int>("c/@z", 4);
  document.set<int>("B/@w", 0);  // upper case sorts first
  ASSERT_TRUE(document.save(folder.file("c.xml")));
  EXPECT_EQ(read_file(folder.file("c.xml")), header +
                                                  "<root>\r\n"
                                                  "  <B\r\n    w=\"0\"/>\r\n"
                                                  "  <b\r\n    x=\"1\"/>\r\n"
                                                  "  <c\r\n    z=\"4\"/>\r\n"
                                                  "  <d\r\n    y=\"2\"/>\r\n"
                                                  "</root>\r\n");
}

TEST(ConfigDocument, EveryValueTextSurvivesSaveAndLoad) {
  TempFolder folder;
  const std::string texts[] = {
      "say \"hi\"",
      "a<b>c",
      "fish & chips",
      "&lt; stays literal",
      "it's",
      "line\nfeed",
      "  spaced  ",
      "\xcf\xf0\xe8\xe2\xe5\xf2",  // windows-1251 Cyrillic
      "\xe9\xe0 &amp; \"q\"",
      "/",
      "",
  };
  ConfigDocument document;
  int i = 0;
  for (const std::string& text : texts) document.set<std::string>("s" + std::to_string(i++) + "/@v", text);
  document.set<std::string>("two/@a", "say \"hi\"");
  document.set<std::string>("two/@b", "x & y");
  document.set<int>("zz/@last", 1);  // a section after all the others must still be read
  ASSERT_TRUE(document.save(folder.file("t.cfg.xml")));

  ConfigDocument reread = loaded(folder.file("t.cfg.xml"));
  i = 0;
  for (const std::string& text : texts)
    EXPECT_EQ(reread.get<std::string>("s" + std::to_string(i++) + "/@v", "missing"), text);
  EXPECT_EQ(reread.get<std::string>("two/@a", ""), "say \"hi\"");
  EXPECT_EQ(reread.get<std::string>("two/@b", ""), "x & y");
  EXPECT_EQ(reread.get<int>("zz/@last", 0), 1);
  // The texts are written as windows-1251 bytes, escaped once.
  const std::string bytes = read_file(folder.file("t.cfg.xml"));
  EXPECT_NE(bytes.find("  <two\r\n    a=\"say &quot;hi&quot;\"\r\n    b=\"x &amp; y\"/>\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("v=\"\xcf\xf0\xe8\xe2\xe5\xf2\""), std::string::npos);
}

TEST(ConfigDocument, SaveIntoAFolderThatCannotBeMadeFails) {
  TempFolder folder;
  write_file(folder.file("blocker"), "a file where a folder should be");
  ConfigDocument document;
  document.set<int>("a/@b", 1);
  EXPECT_FALSE(document.save(folder.file("blocker/config.cfg.xml")));
  EXPECT_FALSE(document.save(folder.file("no-such-folder/config.cfg.xml")));
}

// A disk with no room at all and a write that stops half-way (both made with
// the file size limit, which binds the superuser too) leave the old file and
// no partial file behind.
TEST(ConfigDocument, SaveThatFailsKeepsTheOldFile) {
  for (const rlim_t room : {rlim_t{0}, rlim_t{100}}) {
    TempFolder folder;
    const std::string path = folder.file("config.cfg.xml");
    write_file(path, "old");
    ConfigDocument document;
    document.set<std::string>("a/@b", std::string(4096, 'x'));

    bool saved = true;
    {
      const test_support::FileSizeLimit full_disk(room);
      saved = document.save(path);
    }

    EXPECT_FALSE(saved) << room;
    EXPECT_EQ(read_file(path), "old") << room;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << room;
  }
}

TEST(ConfigDocument, SaveReplacesTheOldFileWhole) {
  TempFolder folder;
  const std::string path = folder.file("config.cfg.xml");
  write_file(path, std::string(10000, 'o'));
  ConfigDocument document;
  ASSERT_TRUE(document.save(path));
  EXPECT_EQ(read_file(path), header + "<root>\r\n</root>\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
