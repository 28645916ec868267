#include "profileinfo/ProfileInfo.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace corva::tidewell;
using profileinfo::ReadResult;

// Saved by the program after an automatic campaign run had passed four
// levels: its player holds the tutorial's progress beside the campaign. This
// program never names the tutorial's class itself, so the file reads whole
// only if the save types come with the reader.
const std::string game_save = std::string(CORAL_SOURCE_DIR) + "/tests/profileinfo/campaign_profiles.dat";

TEST(ProfileInfo, ASaveOfTheGameReadsWholeWithEveryLevelAndItsResult) {
  std::ostringstream out;
  ASSERT_EQ(profileinfo::print_profiles(game_save, out), ReadResult::whole) << out.str();
  const std::string text = out.str();
  for (const char* line : {"Autoplay: beach driftwood-cove open\n", "Autoplay: beach lantern-bay locked\n",
                           "Autoplay: level driftwood-cove level-01 passed gold-time\n",
                           "Autoplay: level driftwood-cove level-02 passed completed\n",
                           "Autoplay: level driftwood-cove level-05 open\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
}

// A level's key is "<beach id>-<level id>" and ids hold dashes: the level
// goes to the longest beach id that begins its key.
TEST(ProfileInfo, LevelsGoToTheLongestBeachIdThatBeginsTheirKey) {
  test_support::TempFolder folder;
  {
    core::Profiles profiles(folder.file("profiles.dat"));
    auto profile = std::make_shared<core::Profile>("Marina");
    auto campaign = std::make_shared<core::CampaignPlayer>();
    campaign->add_money(75);
    campaign->set_beach_state("bay", core::beach_state_complete);
    campaign->set_beach_state("bay-north", core::beach_state_open);
    campaign->set_level_state("bay-north", "level-2", core::level_state_passed);
    campaign->set_level_result("bay-north", "level-2",
                               std::make_shared<core::CampaignLevelResult>(core::level_result_completed));
    campaign->set_level_state("cove", "level-1", core::level_state_open);
    profile->set_property(campaign);
    profiles.add(profile);
    profiles.add(std::make_shared<core::Profile>("Newcomer"));
  }
  std::ostringstream out;
  ASSERT_EQ(profileinfo::print_profiles(folder.file("profiles.dat"), out), ReadResult::whole);
  EXPECT_EQ(out.str(),
            "Marina: money 75, current beach \n"
            "Marina: beach bay complete\n"
            "Marina: beach bay-north open\n"
            "Marina: level bay-north level-2 passed completed\n"
            "Marina: level cove-level-1 open\n"
            "Newcomer: no campaign\n");
}

// The reader keeps a damaged file aside and the list saves itself when it
// goes: neither may touch the file the tool was asked about.
TEST(ProfileInfo, ADamagedFileIsReportedAndLeftAsItWas) {
  test_support::TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  const std::string bytes = test_support::read_file(game_save);
  ASSERT_FALSE(bytes.empty());
  test_support::write_file(path, bytes.substr(0, bytes.size() / 2));
  std::ostringstream out;
  EXPECT_EQ(profileinfo::print_profiles(path, out), ReadResult::damaged);
  EXPECT_EQ(test_support::read_file(path), bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
  EXPECT_EQ(profileinfo::print_profiles(folder.file("missing.dat"), out), ReadResult::unreadable);
  EXPECT_EQ(profileinfo::print_profiles(folder.path(), out), ReadResult::unreadable) << "a folder";
}

}  // namespace
