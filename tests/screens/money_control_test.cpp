// The campaign's status bar over the packed game's skin: the player's money,
// the beach's decor experience and the level's number, set only by its
// updates, and a session without a player's campaign.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/kite/screens/Control.hpp"
#include "gui/controls/MoneyControl.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

class MoneyControlTest : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietly();
    const auto profile = std::make_shared<core::Profile>("Marina");
    profiles().add(profile);
    session().set_current_profile(profile);
    session().init_new_profile(profile);
    player = profile->find_property<core::CampaignPlayer>();
    ASSERT_NE(player, nullptr);
  }

  std::string beach() const { return session().current_beach_id(); }

  corva::kite::Control parent;
  std::shared_ptr<core::CampaignPlayer> player;
};

TEST_F(MoneyControlTest, TheFiguresAppearWithTheFirstUpdateAndFollowThePlayer) {
  player->add_money(1234 - player->money());
  player->add_decor_experience(beach(), 56);
  gui::MoneyControl control(parent, session());
  EXPECT_EQ(control.money_text(), L"") << "nothing before the first update";
  EXPECT_EQ(control.experience_text(), L"");
  EXPECT_EQ(control.level_text(), L"");
  EXPECT_EQ(control.parent(), &parent);

  control.update(0);
  EXPECT_EQ(control.money_text(), L"1234");
  EXPECT_EQ(control.experience_text(), std::to_wstring(player->decor_experience(beach())));
  const int index = session().level_index(beach(), session().current_level_id());
  EXPECT_EQ(control.level_text(), std::to_wstring(index + 1)) << "levels are counted from 1";

  player->add_money(-34);
  control.update(0.02f);
  EXPECT_EQ(control.money_text(), L"1200");
}

// Once the current level is passed the bar names the next one, as the
// campaign screens show it after a level's result.
TEST_F(MoneyControlTest, AfterAPassTheNextLevelIsShown) {
  gui::MoneyControl control(parent, session());
  const std::string level = session().current_level_id();
  const std::string next = session().next_level_id(beach(), level);
  ASSERT_FALSE(next.empty());
  control.update_next_level();
  control.update(0);
  EXPECT_EQ(control.level_text(), std::to_wstring(session().level_index(beach(), level) + 1)) << "not passed yet";
  player->set_level_state(beach(), level, core::level_state_passed);
  control.update_next_level();
  control.update(0);
  EXPECT_EQ(control.level_text(), std::to_wstring(session().level_index(beach(), next) + 1));
}

// A session without a player (or a player without a campaign) must not be
// read through: the figures stay as they were.
TEST_F(MoneyControlTest, WithoutAPlayersCampaignTheFiguresStayAsTheyWere) {
  gui::MoneyControl control(parent, session());
  control.update(0);
  const std::wstring money = control.money_text();
  session().current_profile()->set_property<core::CampaignPlayer>(nullptr);
  control.update(0);
  control.update_next_level();
  EXPECT_EQ(control.money_text(), money);
  session().reset_current_profile();
  control.update(0);
  control.update_next_level();
  EXPECT_EQ(control.money_text(), money);
}

}  // namespace
}  // namespace screens_test
