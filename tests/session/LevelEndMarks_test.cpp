#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/LevelEndMarks.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/SaveTrouble.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
using core::LevelEndMarks;
using core::SaveTrouble;
using test_support::TempFolder;

enum class Step { start, end, leave, saved };

// What one run did, and whether the next start learns that the end of the
// last level played is not in the players file. A run may end at any point:
// killed, or ended before a failed save could be told.
TEST(LevelEndMarks, TheNextStartKnowsWhetherTheLastLevelsEndWasSaved) {
  const struct {
    const char* run;
    std::vector<Step> steps;
    bool unsaved;
  } cases[] = {
      {"no level played", {}, false},
      {"killed in the middle of a level", {Step::start}, false},
      {"the level won, its save failed", {Step::start, Step::end}, true},
      {"the level won and saved", {Step::start, Step::end, Step::saved}, false},
      {"saved later, after a failure", {Step::start, Step::end, Step::leave, Step::saved}, false},
      {"the level left, failed or restarted", {Step::start, Step::leave}, false},
      {"a save during the level settles nothing", {Step::start, Step::saved, Step::end}, true},
      {"killed in the next level", {Step::start, Step::end, Step::saved, Step::start}, false},
      {"the next level won, its save failed", {Step::start, Step::end, Step::saved, Step::start, Step::end}, true},
      {"an unsaved end, then killed in the next level", {Step::start, Step::end, Step::start}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    TempFolder folder;
    const std::string file = folder.file("profiles.dat");
    {
      LevelEndMarks marks(file);
      EXPECT_FALSE(marks.take_unsaved_end_of_last_run());
      for (const Step step : c.steps) {
        switch (step) {
          case Step::start: marks.level_started(); break;
          case Step::end: marks.level_ended(); break;
          case Step::leave: marks.level_left(); break;
          case Step::saved: marks.file_saved(); break;
        }
      }
    }
    LevelEndMarks next_start(file);
    EXPECT_EQ(next_start.take_unsaved_end_of_last_run(), c.unsaved);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the last run's marks are gone";
    EXPECT_FALSE(LevelEndMarks(file).take_unsaved_end_of_last_run()) << "told once";
  }
}

// The players list reads the marks when it is made, and a save that goes
// through settles the end of the level played.
TEST(LevelEndMarks, TheProfilesTellTheLastRunsUnsavedEndAndSettleItBySaving) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  {
    core::Profiles profiles(path);
    EXPECT_FALSE(profiles.trouble().take_notice());
    profiles.level_marks().level_started();
    profiles.level_marks().level_ended();
  }
  // The destructor's save went through: nothing to tell.
  EXPECT_FALSE(core::Profiles(path).trouble().take_notice());

  test_support::write_file(path + ".unsaved", "");
  core::Profiles profiles(path);
  const auto notice = profiles.trouble().take_notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->kind, SaveTrouble::Kind::last_level_unsaved);
  EXPECT_FALSE(std::filesystem::exists(path + ".unsaved"));
}

// A user without a folder of their own: nothing is read or written, the
// player is told once that nothing will be saved, and the failing saves add
// nothing to tell.
TEST(LevelEndMarks, WithoutAFolderNothingIsSavedAndThePlayerIsToldOnce) {
  TempFolder folder;
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  {
    core::Profiles profiles("");
    profiles.add(std::make_shared<core::Profile>("Ann"));
    profiles.level_marks().level_started();
    profiles.level_marks().level_ended();
    EXPECT_FALSE(profiles.save());
    const auto notice = profiles.trouble().take_notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, SaveTrouble::Kind::nowhere_to_save);
    EXPECT_FALSE(profiles.save());
    EXPECT_FALSE(profiles.trouble().take_notice());
  }
  std::filesystem::current_path(was);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A failed save is told once; after a save that went through, a new failure
// is told again. What the start found comes before a failed save.
TEST(SaveTrouble, AFailureAfterASuccessfulSaveIsToldAnew) {
  SaveTrouble trouble;
  trouble.save_failed("/data/saves/profiles.dat");
  trouble.last_level_unsaved();
  ASSERT_TRUE(trouble.take_notice());
  EXPECT_EQ(trouble.take_notice()->kind, SaveTrouble::Kind::save_failed);
  trouble.save_failed("/data/saves/profiles.dat");
  EXPECT_FALSE(trouble.take_notice()) << "told once";
  trouble.save_succeeded();
  trouble.save_failed("/data/saves/profiles.dat");
  const auto notice = trouble.take_notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->kind, SaveTrouble::Kind::save_failed);
  EXPECT_EQ(notice->where, "/data/saves");
}

}  // namespace
