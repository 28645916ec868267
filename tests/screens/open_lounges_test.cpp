// The level's open lounges and vanishing items on the packed sample
// content: the desktop's renderers for them, the marker over a lounge free
// again, the reminder message once lounges stay free, and litter vanishing
// in its strip. Golden pictures tests/screens/golden/open_lounge_reminder.png
// and <...>_direct3d.png: the reminder over a level with a marker popping up.
//
// After an intended change, regenerate each path in its own process and look
// at both pictures:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'OpenLoungesGoldenFrames.*Software'
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R 'OpenLoungesGoldenFrames.*Direct3D'
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/ItemsRemovalAnimationRenderer.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/OpenLoungesReminderRenderer.hpp"
#include "gui/renderers/OpenLoungesRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/screens/GameScreen.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;

const std::string reminder_message = "root/game/messages/open-lounge-reminder";

template <class T>
std::shared_ptr<T> FindRenderer(const gui::RendererManager& manager) {
  for (unsigned i = 0; i < manager.count(); ++i)
    if (const auto found = std::dynamic_pointer_cast<T>(manager.renderer(i))) return found;
  return nullptr;
}

// The reminder starts counting once a customer wants to leave.
void StartReminder(gui::OpenLoungesReminderRenderer& reminder) {
  const auto customer = std::make_shared<logic::Customer>(logic::customer_fatman);
  reminder.on_game_action(logic::make_game_action_customer_wants_to_leave(customer, nullptr, nullptr, 0, 0));
}

class OpenLoungesDesktopTest : public GameDesktopFixture {
 protected:
  void SetUp() override {
    GameDesktopFixture::SetUp();
    StartGame();
    StartLevel({"driftwood-cove", 0});
    Frame();
  }
  template <class T>
  std::shared_ptr<T> Find() const {
    return FindRenderer<T>(desktop->renderer_manager());
  }
  std::shared_ptr<logic::Building> FirstLounge() const {
    return desktop->game().buildings().of_kind(logic::building_lounge).front();
  }
};

TEST_F(OpenLoungesDesktopTest, TheLevelHasOneOfEachRenderer) {
  EXPECT_EQ(CountOf<gui::OpenLoungesRenderer>(), 1);
  EXPECT_EQ(CountOf<gui::ItemsRemovalAnimationRenderer>(), 1);
  EXPECT_EQ(CountOf<gui::OpenLoungesReminderRenderer>(), 1);
}

// The sample level's settings: half the lounges free for six seconds. At
// the start every lounge is free and the customers wait to be seated.
TEST_F(OpenLoungesDesktopTest, TheReminderFloatsItsMessageAfterItsTime) {
  const auto reminder = Find<gui::OpenLoungesReminderRenderer>();
  const auto text = Find<gui::MovableTextRenderer>();
  const auto reminded = [&] {
    for (const auto& message : text->messages())
      if (message.path == reminder_message) return true;
    return false;
  };
  EXPECT_FALSE(FramesUntil(reminded, 10.0f)) << "no customer has wanted to leave yet";
  StartReminder(*reminder);
  EXPECT_FALSE(FramesUntil(reminded, 6.5f));
  EXPECT_TRUE(FramesUntil(reminded, 1.0f));
}

// A lounge taken and freed again gets the marker, which plays once and goes;
// the level keeps no more renderers than before.
TEST_F(OpenLoungesDesktopTest, ALoungeFreeAgainShowsItsMarkerUntilItHasPlayed) {
  const auto lounges = Find<gui::OpenLoungesRenderer>();
  const unsigned baseline = desktop->renderer_manager().count();
  FirstLounge()->clear_ready();
  FramesUntil([] { return false; }, 0.6f);
  FirstLounge()->set_ready();
  ASSERT_TRUE(FramesUntil([&] { return lounges->effect_count() == 1; }, 0.6f));
  ASSERT_TRUE(FramesUntil([&] { return lounges->effect_count() == 0; }, 3.0f));
  EXPECT_EQ(desktop->renderer_manager().count(), baseline);
}

// Litter taken off the sand plays its vanishing strip where it lay; an item
// whose picture has no strip goes without one.
TEST_F(OpenLoungesDesktopTest, LitterThatVanishesPlaysItsStripOnce) {
  const auto removal = Find<gui::ItemsRemovalAnimationRenderer>();
  logic::ItemSystem& items = *desktop->item_system();
  const auto litter = std::make_shared<logic::Item>("trash");
  gui::add_item_visual_property(litter, "Trash/litter-2");
  litter->set_position(300.0f, 400.0f);
  const auto juice = std::make_shared<logic::Item>("juice");
  gui::add_item_visual_property(juice);
  items.add(litter);
  items.add(juice);
  Frame();
  items.remove(litter);
  items.remove(juice);
  Frame();
  EXPECT_EQ(removal->effect_count(), 1);
  ASSERT_TRUE(FramesUntil([&] { return removal->effect_count() == 0; }, 1.0f));
}

// ---- The reminder and a marker as the player sees them ----

class OpenLoungesGoldenFrames : public BothPathsTest {};

TEST_P(OpenLoungesGoldenFrames, TheReminderOverALevelWithAMarker) {
  gui::GameScreen* level = PlayLevelOf("driftwood-cove", 0);
  ASSERT_NE(level, nullptr);
  auto& desktop = dynamic_cast<gui::GameDesktop&>(*level->desktop());
  const auto reminder = FindRenderer<gui::OpenLoungesReminderRenderer>(desktop.renderer_manager());
  ASSERT_NE(reminder, nullptr);
  StartReminder(*reminder);
  // The reminder comes 7 s on (a check after 1 s, then the wait of 6 s); a
  // lounge freed at 6.9 s has its marker up at the next check, by 7 s.
  const auto lounge = desktop.game().buildings().of_kind(logic::building_lounge).front();
  lounge->clear_ready();
  PlayFor(6900);
  lounge->set_ready();
  PlayFor(700);
  const std::string name = Software() ? "open_lounge_reminder" : "open_lounge_reminder_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, PresentedFrame()), "");
}

INSTANTIATE_TEST_SUITE_P(Display, OpenLoungesGoldenFrames, ::testing::Values(Display::software, Display::direct3d),
                         DisplayName);

}  // namespace
}  // namespace screens_test
