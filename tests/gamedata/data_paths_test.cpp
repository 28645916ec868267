/*
 * Checks where the game looks for its data: the data folders, the XML paths that depend on the
 * language code, directory listings over archives and disk, and the table of registered documents.
 * The folders and the language values are kept per process, which shapes the tests. Folder tests
 * put the folders back to empty, while language tests run in a child process that prints its
 * result for the parent to match. Listing and registration tests work in a temporary current
 * folder, because the paths they use are relative.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/data_paths.hpp"
#include "core/game_data_documents.hpp"
#include "core/list_directory.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "pakbuild/PakBuilder.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::tidewell::core;
using test_support::write_file;
using Names = std::vector<std::string>;

TEST(DataFolders, AreLowerCasedAndEndInASlash) {
  // A slash is added only where none stands at the end, and backslashes inside the name are kept.
  // An empty folder stays empty; a slash there would turn relative paths into paths from the root.
  const struct {
    const char* folder;
    const char* stored;
  } cases[] = {{"Data", "data/"}, {"data/", "data/"}, {"", ""}, {"My\\Data", "my\\data/"}, {"Data-EN/", "data-en/"}};
  for (const auto& c : cases) {
    std::string folder = c.folder;
    normalize_folder_path(folder);
    EXPECT_EQ(folder, c.stored) << c.folder;
  }
}

TEST(DataFolders, PathsArePutBehindTheFolders) {
  set_data_folder("Data");
  set_lang_data_folder("Data-en");
  // Only the folder is lower-cased; the path behind it keeps its capitals.
  EXPECT_EQ(data_path("Gui/a.png"), "data/Gui/a.png");
  EXPECT_EQ(lang_data_path("Gui/a.png"), "data-en/Gui/a.png");
  // Empty folders add nothing in front. This also resets the shared folders for the tests that run
  // later in this process.
  set_data_folder("");
  set_lang_data_folder("");
  EXPECT_EQ(data_path("Gui/a.png"), "Gui/a.png");
  EXPECT_EQ(lang_data_path("Gui/a.png"), "Gui/a.png");
}

TEST(XmlPaths, CommonDocumentsLieInTheXmlFolder) {
  EXPECT_EQ(xml_folder(), "xml");
  EXPECT_EQ(properties_xml_path(), "xml/properties.xml");
  EXPECT_EQ(resources_xml_path(), "xml/resources.xml");
}

// The language code, the publisher folder and the language paths are read
// once per process: each case runs in a fresh process, in a current folder of
// its own, and reports on stderr.
class LanguageProcess : public ::testing::Test {
 protected:
  // In this style the child runs the test program anew instead of continuing from a fork, so it
  // does not inherit values the parent has already read.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs the case in a current folder of its own, removes the folder and
// reports what the case returned.
[[noreturn]] void report_from_fresh_folder(const std::function<std::string()>& run_case) {
  // Declared outside the block so that it survives the folder. The block is needed because
  // std::exit does not run the destructors of local objects, and the folder would be left behind.
  std::string text;
  {
    engine_test::CurrentFolder folder;
    text = run_case();
  }
  // EXPECT_EXIT matches its pattern against stderr. The brackets mark where the value begins and
  // ends, so an empty one can be seen.
  std::fprintf(stderr, "[%s]\n", text.c_str());
  std::exit(0);
}

// Writes into the current folder, so it must be called inside the case, and before the code is
// first read if that read is to find it.
void write_language(const std::string& code) {
  write_file("language_id.xml", "<?xml version=\"1.0\"?>\n<root><language lang=\"" + code + "\"/></root>\n");
}

TEST_F(LanguageProcess, LanguagePathsFollowTheCode) {
  EXPECT_EXIT(
      report_from_fresh_folder([&] {
        write_language("de");
        return language_code() + " " + lang_properties_xml_path() + " " + lang_resources_xml_path() + " " +
               lang_strings_xml_path();
      }),
      ::testing::ExitedWithCode(0), "\\[de xml-de/properties_de.xml xml-de/resources_de.xml xml-de/de.xml\\]");
}

TEST_F(LanguageProcess, CapitalCodeIsKeptAndItsDataFolderLowerCased) {
  EXPECT_EXIT(
      report_from_fresh_folder([&] {
        write_language("EN");
        // The code itself stays "EN"; it is set_lang_data_folder that turns "Data-EN" into
        // "data-en/".
        set_lang_data_folder("Data-" + language_code());
        return language_code() + " " + lang_data_path("");
      }),
      ::testing::ExitedWithCode(0), "\\[EN data-en/\\]");
}

TEST_F(LanguageProcess, MissingFileLeavesTheCodeEmptyUntilItAppears) {
  EXPECT_EXIT(
      report_from_fresh_folder([&] {
        // This first read finds no file. The empty code is not kept, so the second read gets "en",
        // but the path built from the empty code is kept and still reads xml-/properties_.xml
        // afterwards.
        const std::string before = "(" + language_code() + ") " + lang_properties_xml_path();
        write_language("en");
        return before + " (" + language_code() + ") " + lang_properties_xml_path();
      }),
      ::testing::ExitedWithCode(0), "\\[\\(\\) xml-/properties_.xml \\(en\\) xml-/properties_.xml\\]");
}

TEST_F(LanguageProcess, PublisherFolderIsRead) {
  EXPECT_EXIT(
      report_from_fresh_folder([&] {
        write_file("publisher.xml", "<root><path folder=\"corvalen07\"/></root>");
        return publisher_folder();
      }),
      ::testing::ExitedWithCode(0), "\\[corvalen07\\]");
}

// Both values become folder and archive names: anything but one plain name is
// refused and the value stays empty (and is looked for again later).
TEST_F(LanguageProcess, UnsafeNamesAreRefused) {
  // Besides dots, slashes and backslashes, a blank and a percent sign are refused. The last name
  // has 33 characters, one more than the longest accepted.
  const std::string unsafe[] = {"..", "../../etc", "en/../x", "en\\x", "e.n", "en us", "en%00", std::string(33, 'a')};
  for (const std::string& code : unsafe) {
    EXPECT_EXIT(
        report_from_fresh_folder([&] {
          write_language(code);
          write_file("publisher.xml", "<root><path folder=\"" + code + "\"/></root>");
          // With both values refused this is a lone bar. The good code written next has capitals,
          // a hyphen, an underscore and a digit, and is accepted in the same process.
          const std::string first = language_code() + "|" + publisher_folder();
          write_language("en-GB_2");
          return first + " then " + language_code();
        }),
        ::testing::ExitedWithCode(0), "\\[\\| then en-GB_2\\]")
        << code;
  }
}

TEST_F(LanguageProcess, LongestPlainNameIsAccepted) {
  EXPECT_EXIT(
      report_from_fresh_folder([&] {
        write_language(std::string(32, 'a'));
        return std::to_string(language_code().size());
      }),
      ::testing::ExitedWithCode(0), "\\[32\\]");
}

// A folder with level files, a backup, a subfolder and the "." entries.
void make_level_folder(const std::string& root) {
  write_file(root + "/levels/level01.xml", "<root/>");
  write_file(root + "/levels/Level02.xml", "<root/>");
  // The extra dot in the name is what keeps this file out of the listings below.
  write_file(root + "/levels/level.backup.xml", "<root/>");
  write_file(root + "/levels/sub/inner.xml", "<root/>");
}

TEST(ListDirectory, ListsTheDiskSortedWithoutDottedNames) {
  for (const bool with_archives : {false, true}) {
    engine_test::ScopedPakInterface paks(with_archives);
    engine_test::CurrentFolder folder;
    make_level_folder(".");
    // The entry put in beforehand shows that results are added behind what the list already holds.
    Names names{"kept"};
    EXPECT_EQ(list_directory("levels/*.*", names), 1);
    // The order ignores case: by plain character codes the capital L would put Level02.xml first.
    EXPECT_EQ(names, (Names{"kept", "level01.xml", "Level02.xml", "sub"})) << with_archives;
    names.clear();
    // The pattern is matched without regard to case and takes a backslash as separator, while the
    // names found keep their spelling on disk.
    EXPECT_EQ(list_directory("LEVELS\\*.xml", names), 1);
    EXPECT_EQ(names, (Names{"level01.xml", "Level02.xml"}));
  }
}

TEST(ListDirectory, NothingMatchingAnswersMinusOne) {
  for (const bool with_archives : {false, true}) {
    engine_test::ScopedPakInterface paks(with_archives);
    engine_test::CurrentFolder folder;
    make_level_folder(".");
    Names names{"kept"};
    // An existing folder without a match and a missing folder give the same answer, and the list
    // is left as it was.
    EXPECT_EQ(list_directory("levels/*.png", names), -1);
    EXPECT_EQ(list_directory("missing/*.*", names), -1);
    EXPECT_EQ(names, Names{"kept"});
  }
}

TEST(ListDirectory, ListsTheArchivesBeforeTheDisk) {
  engine_test::ScopedPakInterface paks;
  engine_test::CurrentFolder folder;
  // The files are packed from a separate folder, so the current folder holds just the archive and
  // the one loose file written later.
  test_support::TempFolder packed;
  make_level_folder(packed.path());
  std::string error;
  ASSERT_TRUE(pakbuild::BuildArchive(packed.path(), "data.pak", &error)) << error;
  ASSERT_TRUE(paks.pak().AddPakFile("data.pak"));
  write_file("levels/on-disk.xml", "<root/>");

  Names names;
  EXPECT_EQ(list_directory("levels/*.xml", names), 1);
  // The archive's entries come first, in their upper-cased key order and
  // spelling; the backup file is left out there too.
  ASSERT_GE(names.size(), 2u);
  // Only the first two names are compared, which leaves open what the disk adds behind them.
  EXPECT_EQ(Names(names.begin(), names.begin() + 2), (Names{"LEVEL01.XML", "LEVEL02.XML"}));

  names.clear();
  EXPECT_EQ(list_directory("levels/*.*", names), 1);
  EXPECT_EQ(Names(names.begin(), names.begin() + 3), (Names{"LEVEL01.XML", "LEVEL02.XML", "SUB"}));
}

TEST(GameDataDocuments, AreRegisteredUnderTheirIdsFromTheirFiles) {
  engine_test::CurrentFolder folder;
  // The content is copied before registering, because the documents are loaded by paths relative
  // to the current folder.
  gamedata_test::copy_sample_content(folder.path());
  corva::kite::PropertyManagerRegistry registry;
  registry.make_read_only();
  register_xml_documents(registry);

  const std::pair<const char*, const char*> expected[] = {
      {"buildings", "xml/buildings.xml"},
      {"decors", "xml/decors.xml"},
      {"items", "xml/items.xml"},
      {"customer-special-actions", "xml/customer-special-actions.xml"},
      {"customer-orders", "xml/customer-orders.xml"},
      {"positions-navigator", "xml/positions-navigator.xml"},
  };
  // Comparing the count as well catches a document that is registered but not in this table.
  EXPECT_EQ(registry.managers().size(), std::size(expected));
  for (const auto& [id, file] : expected) {
    const corva::kite::KitePropertyManager* manager = registry.properties_of(id);
    ASSERT_NE(manager, nullptr) << id;
    EXPECT_EQ(manager->file_name(), file);
  }
  // Finding a node shows that the file was parsed, not just noted under its id.
  EXPECT_NE(registry.properties_of(buildings_document_id)->find_properties("root/buildings/cloakroom.00001"), nullptr);
}

}  // namespace
