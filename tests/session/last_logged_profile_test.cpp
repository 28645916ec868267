// The file that remembers the last profile that logged in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/SaveTrouble.hpp"
#include "corva/kite/app_paths.hpp"
#include "session/sample_session.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace std::string_literals;

// After "Ann" logged in: the stream header, flags 2, version 0 and the name.
const std::string ann_file = "corva::io::Stream"s + "\x02\0\0\0"s + "\0\0\0\0"s + "\x03\0\0\0"s + "Ann";

class LastLoggedProfile : public ::testing::Test {
 protected:
  static std::string path() { return corva::kite::product_path("saves/last_logged_profile.dat"); }

  session_test::SampleSession sample_;
};

TEST_F(LastLoggedProfile, EmptyBeforeAnyoneLoggedIn) { EXPECT_EQ(sample_.session.last_logged_profile(), ""); }

TEST_F(LastLoggedProfile, LoggingInWritesTheName) {
  sample_.log_in("Ann");
  EXPECT_EQ(test_support::read_file(path()), ann_file);
  EXPECT_EQ(sample_.session.last_logged_profile(), "Ann");

  sample_.log_in("Bartholomew");
  EXPECT_EQ(sample_.session.last_logged_profile(), "Bartholomew");
}

TEST_F(LastLoggedProfile, AnyVersionIsRead) {
  std::string file = ann_file;
  file[21] = 7;
  test_support::write_file(path(), file);
  EXPECT_EQ(sample_.session.last_logged_profile(), "Ann");
}

// A save cut short names nobody, at whatever length it ends.
TEST_F(LastLoggedProfile, TruncatedFileNamesNobody) {
  for (std::size_t length = 0; length < ann_file.size(); ++length) {
    test_support::write_file(path(), ann_file.substr(0, length));
    EXPECT_EQ(sample_.session.last_logged_profile(), "") << length;
  }
}

TEST_F(LastLoggedProfile, FolderThatCannotBeMadeIsLoggedAndSkipped) {
  // No file system makes a folder of a name this long.
  const std::string file = "saves/" + std::string(300, 'x') + "/last_logged_profile.dat";
  session_test::configure("saves/@last_logged_profile", file);
  const session_test::LogTail log;

  sample_.log_in("Ann");
  EXPECT_TRUE(sample_.session.has_current_profile());
  EXPECT_EQ(sample_.session.last_logged_profile(), "");
  EXPECT_NE(log.text().find("[Core.Session_Impl_] error: Cannot create the folder of " +
                            corva::kite::product_path(file)),
            std::string::npos)
      << log.text();
}

// A save cut short at any byte leaves the old record whole, with nothing left
// beside it, and the player logged in all the same, to be told once that the
// progress cannot be saved; once there is room the new name is written.
TEST_F(LastLoggedProfile, ASaveInterruptedAtAnyByteKeepsTheOldFile) {
  sample_.log_in("Ann");
  const auto saves = std::filesystem::path(path()).parent_path();
  const auto files_before = std::distance(std::filesystem::directory_iterator(saves), {});
  for (rlim_t limit = 0; limit < ann_file.size(); ++limit) {
    {
      const test_support::FileSizeLimit small_disk(limit);
      sample_.log_in("Bea");
    }
    EXPECT_EQ(sample_.session.current_profile()->name(), "Bea") << limit;
    EXPECT_EQ(test_support::read_file(path()), ann_file) << limit;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saves), {}), files_before) << limit;
  }
  const auto notice = sample_.profiles.trouble().take_notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->kind, corva::tidewell::core::SaveTrouble::Kind::save_failed);
  EXPECT_EQ(notice->where, saves.string());
  EXPECT_FALSE(sample_.profiles.trouble().take_notice()) << "told once";
  sample_.log_in("Bea");
  EXPECT_EQ(sample_.session.last_logged_profile(), "Bea");
}

}  // namespace
