// F9 of the application layer with the tests' property-window library beside
// the program: a full screen makes way for the property window, as the
// developer asked, and stays windowed, but the player's choice of full
// screen (which the game stores at its end) is not the developer's key's.
#include <gtest/gtest.h>

#include "corva/kite/PropertyWnd.hpp"
#include "layer/app/app_test_support.hpp"
#include "platform/window_messages.hpp"

namespace property_wnd_test {
namespace {

using corva::kite::PropertyWnd;

constexpr std::uintptr_t kF9 = 0x78;

TEST(PropertyWindowKeyTest, F9MakesAWindowForThePropertyWindowButNotThePlayersChoice) {
  app_test::AppWorld world;
  app_test::LayerApp app(world.folder.path());
  app.Init();
  app.ChangeScreenMode(false);
  ASSERT_FALSE(app.windowed);

  app.Send(platform::WM_KEYDOWN, kF9);
  EXPECT_TRUE(app.windowed);
  EXPECT_TRUE(PropertyWnd::instance()->is_visible());
  app.Send(platform::WM_KEYDOWN, kF9);
  EXPECT_TRUE(app.windowed) << "hiding the property window leaves the window";
  EXPECT_FALSE(PropertyWnd::instance()->is_visible());
  EXPECT_TRUE(app.full_screen_choice());

  // A change of mode made afterwards is the player's own again.
  app.ChangeScreenMode(true);
  EXPECT_FALSE(app.full_screen_choice());
  PropertyWnd::destroy_instance();
}

}  // namespace
}  // namespace property_wnd_test
