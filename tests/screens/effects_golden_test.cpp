// A payment's floating amount, its coins and a taken item's particles over
// the first level, and the click chain's first stage reached on the second
// beach with its message and particles, as each display presents them: the
// 3-D path shows all of it, the software display the texts alone (coins and
// particles are drawn only through 3-D).
//
// After an intended change, regenerate each path in a process of its own
// and look at both pictures:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R MovableTextGolden
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/controllers/ClickChainAnimationController.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/ParticlesRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/support/screens_test_support.hpp"

namespace {

using namespace corva::tidewell::gui;
using screens_test::Display;

// The middle of the main menu's Play button in the packed skin.
constexpr int play_button_x = 552;
constexpr int play_button_y = 338;

class MovableTextGoldenTest : public screens_test::BothPathsTest {
 protected:
  GameDesktop* StartFirstLevel() {
    EXPECT_TRUE(NameNewPlayer());
    EXPECT_TRUE(FramesUntil([this] { return top<MainMenuScreen>() != nullptr; }, 100));
    Frame();
    Frame();
    Click(play_button_x, play_button_y);
    GameScreen* level = nullptr;
    EXPECT_TRUE(FramesUntil([&] { return (level = top<GameScreen>()) != nullptr && level->is_level_started(); }, 400));
    return level != nullptr ? dynamic_cast<GameDesktop*>(level->desktop()) : nullptr;
  }

  static std::shared_ptr<ParticlesRenderer> Particles(GameDesktop& desktop) {
    RendererManager& manager = desktop.renderer_manager();
    for (unsigned i = 0; i < manager.count(); ++i)
      if (auto found = std::dynamic_pointer_cast<ParticlesRenderer>(manager.renderer(i))) return found;
    return nullptr;
  }
};

TEST_P(MovableTextGoldenTest, APaymentAndTheParticlesOfATakenItem) {
  GameDesktop* desktop = StartFirstLevel();
  ASSERT_NE(desktop, nullptr);
  PlayFor(500);
  const auto particles = Particles(*desktop);
  ASSERT_NE(particles, nullptr);
  const corva::math::Point2<int> balloon{300, 470};
  particles->emit("root/particles/item-taken", balloon);
  desktop->add_money(25, balloon);
  PlayFor(240);
  const test_support::RgbaPicture frame = PresentedFrame();
  const std::string name = Software() ? "effects_payment" : "effects_payment_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, frame), "");
}

TEST_P(MovableTextGoldenTest, TheClickChainsFirstStageWithItsMessageAndParticles) {
  GameDesktop* desktop = DesktopOfLevel("lantern-bay", 0);
  ASSERT_NE(desktop, nullptr);
  PlayFor(2000);
  ClickChainAnimationController& chain = desktop->click_chain_controller();
  chain.add_step();
  PlayFor(600);
  ASSERT_EQ(chain.stage_position(), 0);
  chain.add_step();
  ASSERT_TRUE(FramesUntil([&] { return chain.stage_position() == 1; }, 100));
  PlayFor(300);
  const test_support::RgbaPicture frame = PresentedFrame();
  const std::string name = Software() ? "effects_click_chain_stage" : "effects_click_chain_stage_direct3d";
  EXPECT_EQ(test_support::CompareWithGolden("screens", name, frame), "");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MovableTextGoldenTest, ::testing::Values(Display::software, Display::direct3d),
                         screens_test::DisplayName);

}  // namespace
