// A level's static scene as the resort desktop assembles it from the packed
// content: every bought decor and every sprite of the beach gets its view,
// and an assembly that fails names what the beach lacks and keeps what it
// had already set up.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/LevelState.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "core/SpritesDescriptor.hpp"
#include "corva/kite/app_paths.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/BuildingRenderer.hpp"
#include "gui/renderers/DecorRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/renderers/SpriteRenderer.hpp"
#include "logic/Game.hpp"
#include "logic/Seller.hpp"
#include "screens/own_screen_fixture.hpp"
#include "session/sample_session.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;

// Takes a fresh profile through the real session to a chosen level, lets a desktop assemble that
// level, and counts the renderers by type against what the session says was bought or described.
// The order matters: a profile must be current before campaign() can find its property, and
// choose_level must have set the level states and loaded the obstacles picture before a desktop is
// started. The failing case strips the decors and then the buildings, and reads the reason from
// the failure's text.
class LevelSceneAssembly : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietly();
    const auto profile = std::make_shared<core::Profile>("Builder");
    profiles().add(profile);
    session().set_current_profile(profile);
    session().init_new_profile(profile);
  }

  std::shared_ptr<core::CampaignPlayer> campaign() const {
    return session().current_profile()->find_property<core::CampaignPlayer>();
  }

  // The level becomes the current one (the levels before it passed) and
  // its obstacles picture is loaded, as the game screen has it.
  void choose_level(const std::string& beach, unsigned index) {
    // For index 1, level 0 is marked passed and level 1 open; index 0 only opens the first level.
    session().start_beach(beach);
    for (unsigned i = 0; i < index; ++i)
      campaign()->set_level_state(beach, session().level(beach, i).level_id(), core::level_state_passed);
    campaign()->set_level_state(beach, session().level(beach, index).level_id(), core::level_state_open);
    session().set_current_beach(beach);
    session().state_controller()->load_static_obstacles_map_image();
    // The load finishes over several ticks; the limit of 500 turns one that never ends into a
    // failed assertion instead of a hang.
    for (int tick = 0; tick < 500 && !session().state_controller()->is_ready(); ++tick) Tick();
    ASSERT_TRUE(session().state_controller()->is_ready());
  }

  // Counts by dynamic cast, so a renderer of a class derived from T is counted as well.
  template <class T>
  int count_of(const gui::GameDesktop& desktop) const {
    const gui::RendererManager& manager = desktop.renderer_manager();
    int count = 0;
    for (unsigned i = 0; i < manager.count(); ++i) {
      count += std::dynamic_pointer_cast<T>(manager.renderer(i)) != nullptr;
    }
    return count;
  }

  // A member of the fixture, so it outlives the desktops that the tests build on it as locals.
  corva::kite::Control root;
};

TEST_F(LevelSceneAssembly, EveryBoughtDecorAndEverySpriteOfTheBeachIsShown) {
  for (const auto& [beach, index] : {std::pair<std::string, unsigned>{"driftwood-cove", 0}, {"lantern-bay", 1}}) {
    SCOPED_TRACE(beach);
    choose_level(beach, index);
    gui::GameDesktop desktop(root, controller);
    // Taken before the start, so that the text searched below is what the start wrote.
    const session_test::LogTail log;
    desktop.start_level();
    EXPECT_TRUE(std::regex_search(log.text(), std::regex("SimpleGameCreator had created in [0-9]+ms\n")));
    std::vector<std::shared_ptr<core::DecorDescriptor>> decors;
    session().bought_decors(beach, decors);
    // Without this, no decors and no decor renderers would agree as 0 and 0 and prove nothing.
    EXPECT_FALSE(decors.empty());
    EXPECT_EQ(count_of<gui::DecorRenderer>(desktop), static_cast<int>(decors.size()));
    EXPECT_EQ(count_of<gui::SpriteRenderer>(desktop), session().sprites_descriptor(beach)->n_sprites());
    EXPECT_EQ(desktop.game().seller()->items().capacity(), 5);
    desktop.stop_level();
    // Both passes of the loop share one profile, so the transaction is undone before the next
    // level is chosen.
    session().current_profile()->rollback_transaction();
  }
}

TEST_F(LevelSceneAssembly, ABeachWithoutDecorsOrBuildingsNamesWhatIsMissing) {
  choose_level("driftwood-cove", 0);
  // The buildings stay, so the assembly gets past them and stops at the decors.
  campaign()->reset_beach_decors("driftwood-cove");
  {
    gui::GameDesktop desktop(root, controller);
    EXPECT_EQ(session_test::failure_of([&] { desktop.start_level(); }),
              "No one decors upgrade available on beach: driftwood-cove");
    // What came before the decors stays.
    EXPECT_NE(desktop.game().seller(), nullptr);
    EXPECT_GT(count_of<gui::BuildingRenderer>(desktop), 0);
    // The profile is used again by the second desktop below, so a failed start may not leave a
    // transaction open on it.
    EXPECT_FALSE(session().current_profile()->is_transaction_opened());
  }
  // The decors are still gone here, yet the message names the buildings: they are looked for
  // first.
  campaign()->reset_beach_buildings("driftwood-cove");
  gui::GameDesktop desktop(root, controller);
  EXPECT_EQ(session_test::failure_of([&] { desktop.start_level(); }),
            "No one buldings upgrade available on beach: driftwood-cove");
}

}  // namespace
}  // namespace screens_test
