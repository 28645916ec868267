/*
 * Checks how a folder tree of level documents becomes a catalogue of groups and levels, looked up
 * by index or by id, and which message a failed lookup raises. The fixture tests that need levels
 * write documents to disk or copy the sample content there, call load once and read the catalogue
 * back. sample_level keeps node names in step with group and file names, which the loader needs to
 * find a level's kind. Loading also registers the documents under joined ids such as
 * beach1-level01, so the fixture holds a scoped registry.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelDescriptorCreator.hpp"
#include "core/LevelKind.hpp"
#include "core/Levels.hpp"
#include "corva/replace_all.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gamedata/level_document_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::tidewell::core;
using test_support::read_file;
using test_support::write_file;

using gamedata_test::runtime_error_of;

// The first sample level of driftwood-cove, with its nodes renamed to the
// group and the level it is written as.
std::string sample_level(const std::string& group_id, const std::string& level_id, const std::string& kind = "normal") {
  std::string xml = read_file((gamedata_test::sample_content() / "data/levels-xml/driftwood-cove/level-01.xml").string());
  // The bracket in the pattern catches the end of both the opening and the closing group tag,
  // while the id followed by other characters stays as it is.
  corva::replace_all(xml, "driftwood-cove>", group_id + ">");
  // The kind is part of the pattern, so it changes together with the node name; the sample has to
  // carry kind="normal" as its first attribute for this to match.
  corva::replace_all(xml, "<level-01 kind=\"normal\"", "<" + level_id + " kind=\"" + kind + "\"");
  corva::replace_all(xml, "</level-01>", "</" + level_id + ">");
  return xml;
}

// Members are destroyed in reverse order, so levels_ goes first, while the registry, the folder
// and the pak interface still exist.
class LevelsCatalogue : public ::testing::Test {
 protected:
  engine_test::ScopedPakInterface paks_;  // an empty one: the disk answers
  engine_test::CurrentFolder folder_;
  gamedata_test::ScopedRegistry registry_;
  Levels levels_;
};

TEST(LevelKinds, NamesAndValues) {
  EXPECT_EQ(level_kind_type_of("normal"), level_normal);
  EXPECT_EQ(level_kind_type_of("search"), level_search);
  EXPECT_EQ(name_of(level_normal), "normal");
  EXPECT_EQ(name_of(level_search), "search");
  EXPECT_EQ(runtime_error_of([] { level_kind_type_of("Normal"); }), "Attempt to take non-existent level kind by level name: 'Normal'");
  EXPECT_EQ(runtime_error_of([] { level_kind_type_of(""); }), "Attempt to take non-existent level kind by level name: ''");
  EXPECT_EQ(runtime_error_of([] { name_of(static_cast<LevelKind>(2)); }), "Attempt to take non-existent level name by level id: '2'");
  EXPECT_EQ(runtime_error_of([] { LevelDescriptorCreator()(2, "g", "l", "g-l"); }),
            "Attempt to call non-existent level's descriptor creator");
}

TEST(LevelInfoEntry, DefaultIsEmptyAndLacksAreStored) {
  LevelInfo info;
  EXPECT_EQ(info.descriptor(), nullptr);
  EXPECT_EQ(info.kind(), -1);
  EXPECT_EQ(info.level_id(), "");
  EXPECT_EQ(info.lacks().lacks_buildings_size(), 0u);
}

TEST_F(LevelsCatalogue, MissingFolderLeavesItEmpty) {
  levels_.load("data/levels-xml");
  // A folder that does not exist is no error for load, but asking for a group that was not loaded
  // raises instead of giving 0.
  EXPECT_EQ(runtime_error_of([&] { levels_.levels_size("driftwood-cove"); }), "Attempt to take size of non-existent level's group");
}

TEST_F(LevelsCatalogue, EveryEntryOfTheFolderIsAGroup) {
  test_support::make_folder("levels/Beach1");
  test_support::make_folder("levels/beach2");
  // A file without an extension counts as a group with no levels, whereas readme.txt gives no
  // group at all.
  write_file("levels/notes", "not a folder");
  write_file("levels/readme.txt", "a file with an extension");
  levels_.load("levels");
  EXPECT_EQ(levels_.levels_size("beach1"), 0u);
  EXPECT_EQ(levels_.levels_size("beach2"), 0u);
  EXPECT_EQ(levels_.levels_size("notes"), 0u);
  // Ids are lower-cased when stored but not when looked up, so the folder's own spelling finds
  // nothing.
  EXPECT_EQ(runtime_error_of([&] { levels_.levels_size("Beach1"); }), "Attempt to take size of non-existent level's group");
  EXPECT_EQ(runtime_error_of([&] { levels_.levels_size("readme"); }), "Attempt to take size of non-existent level's group");
}

TEST_F(LevelsCatalogue, LevelIdsAreLowerCasedFileNames) {
  write_file("levels/Beach1/Level01.xml", sample_level("beach1", "level01"));
  write_file("levels/Beach1/level02.xml", sample_level("beach1", "level02"));
  // The extra dot keeps this file out of the catalogue: three files are written and two levels
  // come out.
  write_file("levels/Beach1/level.backup.xml", sample_level("beach1", "level"));
  levels_.load("levels");

  ASSERT_EQ(levels_.levels_size("beach1"), 2u);
  EXPECT_EQ(levels_.level("beach1", 0u).level_id(), "level01");
  EXPECT_EQ(levels_.level("beach1", 1u).level_id(), "level02");
  EXPECT_EQ(levels_.level("beach1", 1u).kind(), level_normal);
  EXPECT_EQ(levels_.level("beach1", 1u).descriptor()->level_id(), "level02");
  // The pointers are compared, so both lookups must end at the same descriptor object, not at
  // equal copies.
  EXPECT_EQ(levels_.level("beach1", "level02").descriptor(), levels_.level("beach1", 1u).descriptor());
  EXPECT_NE(registry_.get().properties_of("beach1-level01"), nullptr);
  EXPECT_NE(registry_.get().properties_of("beach1-level02"), nullptr);

  EXPECT_EQ(runtime_error_of([&] { levels_.level("beach1", 2u); }), "Attempt to take level on invalid index");
  EXPECT_EQ(runtime_error_of([&] { levels_.level("beach1", "LEVEL01"); }), "Attempt to take level on invalid level_id");
  EXPECT_EQ(runtime_error_of([&] { levels_.level("beach1", ""); }), "Attempt to take level on invalid level_id");
  EXPECT_EQ(runtime_error_of([&] { levels_.get_level("beach1", "level03"); }), "Attempt to take level on invalid level_id");
  EXPECT_EQ(runtime_error_of([&] { levels_.level("beach3", 0u); }), "Attempt to take level of non-existent group");
  // The group is checked before the level: level01 is a valid id in beach1, yet the message is
  // about the group.
  EXPECT_EQ(runtime_error_of([&] { levels_.level("beach3", "level01"); }), "Attempt to take level of non-existent group");
}

TEST_F(LevelsCatalogue, UnknownKindEndsTheLoadKeepingWhatCameBefore) {
  write_file("levels/a/level01.xml", sample_level("a", "level01"));
  write_file("levels/b/level01.xml", sample_level("b", "level01", "Normal"));
  write_file("levels/b/level02.xml", sample_level("b", "level02"));
  EXPECT_EQ(runtime_error_of([&] { levels_.load("levels"); }), "Attempt to take non-existent level kind by level name: 'Normal'");
  EXPECT_EQ(levels_.levels_size("a"), 1u);
  // b/level01 raises before group b is stored, so the valid level02 beside it is lost too, while
  // group a, read earlier, stays.
  EXPECT_EQ(runtime_error_of([&] { levels_.levels_size("b"); }), "Attempt to take size of non-existent level's group");
}

TEST_F(LevelsCatalogue, LevelNamedAfterAnotherNodeHasNoKind) {
  // The kind is looked up under a node named after the file, level01; the document has level09
  // instead, so the kind comes back empty.
  write_file("levels/a/level01.xml", sample_level("a", "level09"));
  EXPECT_EQ(runtime_error_of([&] { levels_.load("levels"); }), "Attempt to take non-existent level kind by level name: ''");
}

TEST_F(LevelsCatalogue, SampleContentByGroupIndexAndId) {
  gamedata_test::copy_sample_content(folder_.path());
  levels_.load("data/levels-xml");

  ASSERT_EQ(levels_.levels_size("driftwood-cove"), 5u);
  ASSERT_EQ(levels_.levels_size("lantern-bay"), 4u);
  const std::vector<int> cove_kinds{level_normal, level_normal, level_search, level_normal, level_normal};
  for (unsigned i = 0; i < 5; ++i) {
    const LevelInfo& info = levels_.level("driftwood-cove", i);
    EXPECT_EQ(info.level_id(), "level-0" + std::to_string(i + 1));
    EXPECT_EQ(info.kind(), cove_kinds[i]) << i;
    EXPECT_EQ(info.descriptor()->group_id(), "driftwood-cove");
  }
  EXPECT_EQ(levels_.level("lantern-bay", "level-04").descriptor(), levels_.level("lantern-bay", 3u).descriptor());
  EXPECT_EQ(levels_.level("driftwood-cove", "level-04").descriptor()->common_settings().required_buildings_size(), 1u);
}

TEST_F(LevelsCatalogue, StoredLacksStayWithTheEntry) {
  gamedata_test::copy_sample_content(folder_.path());
  levels_.load("data/levels-xml");
  const LevelDescriptorBase& level = *levels_.level("driftwood-cove", "level-04").descriptor();
  // The predicate answers false to each question, so the one building that level-04 requires is
  // reported as lacking.
  const LevelRequirementsLacks lacks =
      make_level_requirements_lacks("driftwood-cove", level, [](const std::string&, const std::string&) { return false; });
  // get_level gives access to the stored entry, so the change shows up through level() at index 3,
  // which is level-04, and leaves the neighbour at index 2 alone.
  levels_.get_level("driftwood-cove", "level-04").set_lacks(lacks);
  EXPECT_TRUE(levels_.level("driftwood-cove", 3u).lacks().has_lacks_building("snack-hut"));
  EXPECT_EQ(levels_.level("driftwood-cove", 2u).lacks().lacks_buildings_size(), 0u);
}

}  // namespace
