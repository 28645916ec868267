/*
 * Checks how stored level results are compared, saved and loaded, and how a results file becomes
 * tables of entries ordered by result. Each manager test writes a complete or damaged file into a
 * temporary product folder and then constructs the manager. The constructor already reads the
 * file, so some tests look at the tables without calling load(); a later load() reads again and
 * reports success or failure. Each manager test uses a path of its own, because the tests share
 * one process and a leftover file could be read by another.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/CampaignLevelResult.hpp"
#include "core/ResultsManager.hpp"
#include "core/ScoreLevelResult.hpp"
#include "corva/Factory.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/counted_references.hpp"
#include "corva/kite/app_paths.hpp"
#include "session/record_bytes.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
using core::CampaignLevelResult;
using core::LevelResultI;
using core::ResultsManager;
using core::ScoreLevelResult;
using session_test::Bytes;

// The class name is stored as text in every new shared reference, "class " prefix included, so
// these strings must match the written bytes exactly.
const std::string campaign_result_name = "class corva::tidewell::core::CampaignLevelResult";
const std::string score_result_name = "class corva::tidewell::core::ScoreLevelResult";

std::shared_ptr<LevelResultI> campaign(int value) {
  return std::make_shared<CampaignLevelResult>(static_cast<core::LevelResultE>(value));
}

std::shared_ptr<LevelResultI> score(int value) {
  return std::make_shared<ScoreLevelResult>(static_cast<core::LevelResultE>(value));
}

// The result is held through its interface, so one table can mix result classes, which the
// mixed-class test relies on.
struct StoredEntry {
  std::string name;
  std::shared_ptr<LevelResultI> result;
};
using StoredTable = std::pair<std::string, std::vector<StoredEntry>>;

// A results file as its producer writes it.
std::string results_file(const std::vector<StoredTable>& tables) {
  // The body goes through a real object stream, so results are written as shared references with
  // their type names. The stream header is put in front by hand afterwards: 17 bytes of text and a
  // 4-byte 2, so the body starts at byte 21.
  std::stringbuf buffer;
  corva::io::OStream out(&buffer);
  out << std::int32_t{0} << static_cast<std::int32_t>(tables.size());
  for (const auto& [key, entries] : tables) {
    out << key << static_cast<std::int32_t>(entries.size());
    for (const StoredEntry& entry : entries) out << std::int32_t{99} << entry.name << entry.result;
  }
  EXPECT_TRUE(out.good());
  return Bytes().raw("corva::io::Stream").i32(2).raw(buffer.str()).str();
}

// The manager of a results file placed at `relative` under the product folder.
std::unique_ptr<ResultsManager> manager_of(const std::string& relative, const std::string& bytes) {
  // The order matters: product_path must resolve inside the temporary folder, and the file must be
  // in place before the constructor looks for it.
  session_test::use_temporary_product_folder();
  test_support::write_file(corva::kite::product_path(relative), bytes);
  return std::make_unique<ResultsManager>(relative, 10);
}

// Gives an empty list for an unknown key as well as for an empty table, so a test that needs a key
// to be absent has to ask tables() itself.
std::vector<std::string> names_in(const ResultsManager& manager, const std::string& key) {
  std::vector<std::string> names;
  const auto found = manager.tables().find(key);
  if (found != manager.tables().end())
    for (const core::ResultEntry& entry : found->second) names.push_back(entry.name());
  return names;
}

// A result class whose factory exists only while a test writes it.
struct StrayResult : LevelResultI {
  bool equal(const LevelResultI&) const override { return true; }
  bool less(const LevelResultI&) const override { return false; }
  void save(corva::io::OStream& stream) const override { stream << std::int32_t{5}; }
  void load(corva::io::IStream& stream) override { stream >> value; }
  std::int32_t value = 0;
};

}  // namespace

// Placed at global scope, after the unnamed namespace closes; StrayResult can still be named here
// without a qualifier.
CORVA_TYPE_NAME(StrayResult, "class corva_test::StrayResult");

TEST(LevelResults, CampaignResultsCompareTheirBytesUnsigned) {
  EXPECT_TRUE(campaign(0)->less(*campaign(1)));
  EXPECT_FALSE(campaign(1)->less(*campaign(0)));
  // less must be strict: a result is not less than an equal one, which ordering by it depends on.
  EXPECT_FALSE(campaign(1)->less(*campaign(1)));
  EXPECT_TRUE(campaign(1)->equal(*campaign(1)));
  EXPECT_FALSE(campaign(0)->equal(*campaign(1)));
  // A value byte of 200 is accepted for a campaign result. Taken as a signed byte it would be -56
  // and sort below 3; unsigned it sorts above, as expected here.
  const auto high = session_test::read_shared<LevelResultI>(
      Bytes().new_shared(2, 3, campaign_result_name, Bytes().i32(0).u8(200).str()).str(), session_test::profile_file_mask);
  ASSERT_NE(high, nullptr);
  EXPECT_TRUE(campaign(3)->less(*high));
}

TEST(LevelResults, ScoreResultsCompareTheirValues) {
  EXPECT_TRUE(score(0)->less(*score(3)));
  EXPECT_FALSE(score(3)->less(*score(2)));
  EXPECT_TRUE(score(2)->equal(*score(2)));
}

TEST(LevelResults, ResultsOfDifferentClassesDoNotCompare) {
  // Both methods take the interface, so a mismatch of classes can only show at run time. It raises
  // an exception instead of returning false.
  EXPECT_THROW(campaign(0)->less(*score(1)), std::runtime_error);
  EXPECT_THROW(score(0)->equal(*campaign(0)), std::runtime_error);
}

TEST(LevelResults, RecordsAreVersionThenValueByte) {
  EXPECT_EQ(session_test::saved_shared(campaign(1)),
            Bytes().new_shared(2, 3, campaign_result_name, Bytes().i32(0).u8(1).str()).str());
  EXPECT_EQ(session_test::saved_shared(score(3)),
            Bytes().new_shared(2, 3, score_result_name, Bytes().i32(0).u8(3).str()).str());
  // Version 7 is read just like version 0, so the version word does not decide whether a record is
  // accepted. The cast shows that the stored name, not the requested interface, picks the class.
  const auto read = std::dynamic_pointer_cast<ScoreLevelResult>(session_test::read_shared<LevelResultI>(
      Bytes().new_shared(2, 3, score_result_name, Bytes().i32(7).u8(2).str()).str(), session_test::profile_file_mask));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->value(), 2);
}

TEST(LevelResults, AScoreValueOutOfRangeFailsTheStream) {
  // The value byte 4 is one past the 3 written in the test above.
  const std::string bytes = Bytes().new_shared(2, 3, score_result_name, Bytes().i32(0).u8(4).str()).str();
  try {
    // Only failbit raises here, so reaching the handler shows that the bad value set that bit.
    session_test::read_shared<LevelResultI>(bytes, corva::io::Stream::failbit);
    ADD_FAILURE() << "no failure";
  } catch (const corva::io::Failure& failure) {
    EXPECT_THAT(failure.what(),
                ::testing::HasSubstr("Invalid value while reading enum corva::tidewell::core::LevelResultE."));
  }
}

TEST(ResultsManager, AMissingFileLeavesNoTablesButMakesTheFolders) {
  session_test::use_temporary_product_folder();
  const std::string relative = "saves/missing/results.bin";
  ResultsManager manager(relative, 10);
  EXPECT_EQ(manager.path(), corva::kite::product_path(relative));
  EXPECT_EQ(manager.limit(), 10);
  EXPECT_TRUE(manager.tables().empty());
  // A missing file is an ordinary outcome: load() returns false and does not throw.
  EXPECT_FALSE(manager.load());
  EXPECT_TRUE(std::filesystem::is_directory(corva::kite::product_path("saves/missing")));
}

TEST(ResultsManager, TablesHoldTheirEntriesBestFirstAndEqualOnesInFileOrder) {
  // The first "beach-1" table has three entries and the last has two. The result is two keys, with
  // "again" and "low" alone under "beach-1", so tables are replaced and not merged.
  const auto manager = manager_of(
      "saves/results.bin",
      results_file({{"beach-1", {{"first", campaign(0)}, {"second", campaign(0)}, {"better", campaign(1)}}},
                    {"beach-2", {{"only", score(2)}}},
                    {"beach-1", {{"again", campaign(1)}, {"low", campaign(0)}}}}));
  EXPECT_TRUE(manager->load());
  ASSERT_EQ(manager->tables().size(), 2u);
  // The later table of a key replaces the earlier one.
  EXPECT_EQ(names_in(*manager, "beach-1"), (std::vector<std::string>{"again", "low"}));
  EXPECT_EQ(names_in(*manager, "beach-2"), std::vector<std::string>{"only"});
  std::filesystem::remove(manager->path());  // the session suites of this process look for it too

  // Here the key occurs once, so the ordering itself shows: "better" has value 1 and moves to the
  // front, while the two entries of value 0 keep their file order.
  const auto single = manager_of(
      "saves/single/results.bin",
      results_file({{"t", {{"first", campaign(0)}, {"second", campaign(0)}, {"better", campaign(1)}}}}));
  EXPECT_EQ(names_in(*single, "t"), (std::vector<std::string>{"better", "first", "second"}));
}

TEST(ResultsManager, AResultWithoutFactoryLeavesOnlyItsEntryOut) {
  std::string bytes;
  {
    // The factory lives only until this block closes. The manager must be made after that, or the
    // stray class would still be known while reading.
    corva::Factory<StrayResult, 3> only_while_writing;
    bytes = results_file({{"t", {{"a", campaign(1)}, {"stray", std::make_shared<StrayResult>()}, {"b", campaign(0)}}}});
  }
  const auto manager = manager_of("saves/stray/results.bin", bytes);
  // "b" was written after the stray entry, so finding it proves that the reader stepped over the
  // unknown result and stayed aligned.
  EXPECT_EQ(names_in(*manager, "t"), (std::vector<std::string>{"a", "b"}));
}

// Campaign and score results refuse to be compared, so a table holding both cannot be ordered. The
// table finished before it stays, and load() turns the error into false.
TEST(ResultsManager, MixedResultClassesInATableEndTheLoad) {
  const std::string bytes =
      results_file({{"good", {{"a", campaign(1)}}}, {"mixed", {{"c", campaign(1)}, {"s", score(1)}}}});
  const auto manager = manager_of("saves/mixed/results.bin", bytes);
  EXPECT_FALSE(manager->load());
  EXPECT_EQ(names_in(*manager, "good"), std::vector<std::string>{"a"});
  // Counts the key directly, since names_in could not tell a missing table from an empty one.
  EXPECT_EQ(manager->tables().count("mixed"), 0u);
}

TEST(ResultsManager, DamagedFilesLoadWhatIsSoundBeforeTheDamage) {
  const std::string bytes = results_file({{"one", {{"a", campaign(1)}, {"b", campaign(0)}}}, {"two", {{"c", score(3)}}}});
  const std::string header = Bytes().raw("corva::io::Stream").i32(2).i32(0).str();
  const std::string relative = "saves/damaged/results.bin";
  // Every cut lacks at least the last byte of table "two", so at most one table may appear.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    const auto manager = manager_of(relative, bytes.substr(0, length));
    EXPECT_FALSE(manager->load());
    EXPECT_LE(manager->tables().size(), 1u);
    if (!manager->tables().empty()) {
      // A table appears only once it is complete: a cut inside "b" must not leave "one" with "a"
      // alone.
      EXPECT_EQ(names_in(*manager, "one"), (std::vector<std::string>{"a", "b"}));
    }
  }
  // In turn: a negative table count, a huge table count with no data, a huge entry count in table
  // "t", and a key whose length runs far past the end. None of them may leave a table behind.
  for (const std::string& damaged : {Bytes(header).i32(-1).str(), Bytes(header).i32(0x7FFFFFFF).str(),
                                     Bytes(header).i32(1).sized("t").i32(0x40000000).str(),
                                     Bytes(header).i32(1).i32(0x7FFFFFF0).str()}) {
    const auto manager = manager_of(relative, damaged);
    EXPECT_FALSE(manager->load());
    EXPECT_TRUE(manager->tables().empty());
  }
}
