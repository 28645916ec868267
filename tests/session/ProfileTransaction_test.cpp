/*
 * Checks how a profile isolates changes to its campaign while a transaction is open. Opening makes
 * the campaign lookup answer a working copy; commit assigns that copy into the stored object,
 * rollback drops it, and both close the transaction. The tests hold the stored campaign's pointer
 * from the start, so they can tell by address which object a lookup returns and by money which
 * values it carries. The last test adds a profiles list and a file on disk, to show which of the
 * two objects a save writes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/TutorialPlayer.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
using core::CampaignPlayer;
using core::Profile;

// A profile whose campaign holds `money`, and that campaign.
struct Player {
  explicit Player(int money) {
    campaign->add_money(money);
    profile->set_property(campaign);
    profile->set_property(tutorial);
  }
  // The initializers here run before the constructor's body, so all three objects exist when it
  // fills and links them.
  std::shared_ptr<Profile> profile = std::make_shared<Profile>("Ann");
  std::shared_ptr<CampaignPlayer> campaign = std::make_shared<CampaignPlayer>();
  std::shared_ptr<core::TutorialPlayer> tutorial = std::make_shared<core::TutorialPlayer>();
};

// The message must match exactly. Only std::runtime_error is caught: another exception type leaves
// the helper and fails the calling test.
void expect_failure(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no failure, expected " << message;
  } catch (const std::runtime_error& failure) {
    EXPECT_EQ(std::string(failure.what()), message);
  }
}

}  // namespace

TEST(ProfileTransaction, RollbackLeavesTheStoredCampaignUntouched) {
  Player player(30);
  player.profile->open_transaction();
  EXPECT_TRUE(player.profile->is_transaction_opened());
  const auto working = player.profile->find_property<CampaignPlayer>();
  ASSERT_NE(working, player.campaign);
  EXPECT_EQ(working->money(), 30);
  // The copy now holds 55, so the 30 read after the rollback can only be the stored object's own
  // value.
  working->add_money(25);
  EXPECT_TRUE(player.profile->has_campaign_player());
  // Other properties are used directly.
  EXPECT_EQ(player.profile->find_property<core::TutorialPlayer>(), player.tutorial);

  player.profile->rollback_transaction();
  EXPECT_FALSE(player.profile->is_transaction_opened());
  EXPECT_EQ(player.profile->find_property<CampaignPlayer>(), player.campaign);
  EXPECT_EQ(player.campaign->money(), 30);
}

TEST(ProfileTransaction, CommitAssignsTheWorkingCopyIntoTheStoredObject) {
  Player player(30);
  player.profile->open_transaction();
  const auto working = player.profile->find_property<CampaignPlayer>();
  working->add_money(-10);
  working->set_current_beach("beach-2");
  player.profile->commit_transaction();
  EXPECT_FALSE(player.profile->is_transaction_opened());
  // The address is unchanged, so a pointer taken before the transaction sees the committed values:
  // 30 - 10 = 20.
  EXPECT_EQ(player.profile->find_property<CampaignPlayer>(), player.campaign);
  EXPECT_EQ(player.campaign->money(), 20);
  EXPECT_EQ(player.campaign->current_beach(), "beach-2");
}

TEST(ProfileTransaction, MisuseRaisesAndChangesNothing) {
  Player player(30);
  expect_failure([&] { player.profile->commit_transaction(); }, "Attempt to commit non-opened transaction");
  expect_failure([&] { player.profile->rollback_transaction(); }, "Attempt to rollback non-opened transaction");
  player.profile->open_transaction();
  const auto working = player.profile->find_property<CampaignPlayer>();
  expect_failure([&] { player.profile->open_transaction(); }, "Attempt to open non-closed transaction");
  // The refused second open must not replace the working copy, or changes made so far would be
  // lost.
  EXPECT_EQ(player.profile->find_property<CampaignPlayer>(), working);
}

TEST(ProfileTransaction, AProfileWithoutCampaignCannotOpenOne) {
  Profile profile("Ann");
  expect_failure([&] { profile.open_transaction(); }, "Cannot open transaction of a profile without campaign");
  EXPECT_FALSE(profile.is_transaction_opened());
}

TEST(ProfileTransaction, ASaveDuringATransactionWritesThePreLevelCampaign) {
  test_support::TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  Player player(30);
  {
    core::Profiles profiles(path);
    profiles.add(player.profile);
    player.profile->open_transaction();
    player.profile->find_property<CampaignPlayer>()->add_money(70);
    profiles.save();
    // The copy holds 100 by now, but the file must still say 30.
    EXPECT_EQ(core::Profiles(path).profile_at(0)->find_property<CampaignPlayer>()->money(), 30);
    player.profile->commit_transaction();
    player.profile->open_transaction();  // still open when the list goes
  }
  // Loaded only after the block, because the first list writes the file once more when it is
  // destroyed.
  core::Profiles loaded(path);
  const auto profile = loaded.profile_at(0);
  ASSERT_NE(profile, nullptr);
  EXPECT_FALSE(profile->is_transaction_opened());
  // The destructor's save came after the commit.
  EXPECT_EQ(profile->find_property<CampaignPlayer>()->money(), 100);
}
