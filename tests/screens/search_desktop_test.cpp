// The search level's desktop on the packed sample content: the night level
// of driftwood-cove assembled and started, its creator's game, pause and
// resume, keys and clicks on the empty scene, the end of the level through
// its mission-over animation, and the stop.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/A3dAnimationRender.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/Profile.hpp"
#include "core/ItemsSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controls/ItemsRangerControl.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/desktop/SearchGameCreator.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/DarknessControl.hpp"
#include "gui/renderers/DesktopItemsRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/ItemsCountMission.hpp"
#include "logic/MissionBase.hpp"
#include "logic/Seller.hpp"
#include "screens/search_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

class SearchDesktopTest : public SearchDesktopFixture {
 protected:
  gui::GameDesktopSearching::Impl& impl() const { return searching->impl(); }
  float level_time() const { return impl().level().common_settings().level_time(); }

  std::shared_ptr<core::SpriteDescriptor> night_sky() {
    return session().sprites_descriptor("driftwood-cove")->sprite_by_runtime_name("night-sky");
  }
  // The animation file the sprite draws now.
  static const void* drawn_animation(const core::SpriteDescriptor& sprite) {
    const auto render = std::dynamic_pointer_cast<core::A3dAnimationRender>(sprite.animation());
    return render && render->instance() ? render->instance()->animation().get() : nullptr;
  }
};

using SearchCreatorTest = SearchDesktopTest;

// Made, the desktop waits: nothing runs before the start. Started, the scene
// has its sprites with the night in place of the beach, the buildings a
// search level shows, the seller at his place and the items over the scene,
// and the level plays on a working copy of the profile.
TEST_F(SearchDesktopTest, TheNightLevelStartsWithItsSceneAndSeller) {
  StartGame();
  ChooseLevel(night_level);
  MakeSearchDesktop();
  const void* day = drawn_animation(*night_sky());
  ASSERT_NE(day, nullptr);
  SearchFrame();
  EXPECT_FALSE(searching->is_started());
  EXPECT_EQ(searching->mission(), nullptr);

  searching->start_level();
  searching->start_search_level();
  ASSERT_TRUE(searching->is_started());
  EXPECT_TRUE(searching->is_night());
  EXPECT_TRUE(impl().darkness->is_visible());
  EXPECT_TRUE(impl().moon_render->has_animation());
  EXPECT_TRUE(impl().top_render->has_animation());
  EXPECT_TRUE(profile->is_transaction_opened());

  const auto place = corva::kite::properties_skin()->position("root/game-searching/seller");
  EXPECT_EQ(searching->game().seller()->position(), (corva::math::Point2<float>{float(place.x), float(place.y)}));

  const void* night = drawn_animation(*night_sky());
  EXPECT_NE(night, nullptr);
  EXPECT_NE(night, day) << "the night replaces the beach";

  int items_renderers = 0;
  for (unsigned i = 0; i < impl().scene_renderers.count(); ++i) {
    const auto& renderer = impl().scene_renderers.renderer(i);
    if (std::dynamic_pointer_cast<gui::DesktopItemsRenderer>(renderer)) {
      ++items_renderers;
      EXPECT_EQ(renderer->layer(), gui::BasicRenderer::overlay_layer);
    }
  }
  EXPECT_EQ(items_renderers, 1);

  ASSERT_FALSE(impl().buildings.empty());
  for (const auto& building : impl().buildings) {
    SCOPED_TRACE(building->name());
    for (const logic::BuildingKind hidden : {logic::building_lounge, logic::building_playground,
                                             logic::building_aquapark, logic::building_tower})
      EXPECT_NE(building->kind(), hidden);
    EXPECT_FALSE(gui::obj_renderer(*building).expired()) << "every other building has its view";
  }

  searching.reset();
  EXPECT_EQ(drawn_animation(*night_sky()), day) << "the beach's next level has its day again";
}

// The game holds the seller, who carries five items at most, and the level's
// items-count mission, which runs out at the level's time; the scene holds
// the level's items.
TEST_F(SearchCreatorTest, TheGameHasASellerOfFiveItemsAndTheLevelsMission) {
  StartGame();
  StartSearchLevel();
  ASSERT_NE(searching->game().seller(), nullptr);
  EXPECT_EQ(searching->game().seller()->items().capacity(), 5);
  const auto mission = std::dynamic_pointer_cast<logic::ItemsCountMission>(searching->mission());
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->task_count(), 7);
  EXPECT_EQ(impl().creator->level().get(), &impl().level());
  EXPECT_EQ(searching->items()->size(), impl().level().items_settings().size()) << "the scene holds every item";

  SearchFrame(level_time());
  EXPECT_FALSE(mission->is_over()) << "at the limit the time is not out yet";
  SearchFrame(0.5f);
  EXPECT_TRUE(mission->is_over());
}

// Pauses nest; while paused the level's clock stands still.
TEST_F(SearchDesktopTest, PausesNestAndHoldTheLevelsClock) {
  StartGame();
  StartSearchLevel();
  SearchFrame(1.0f);
  const float elapsed = searching->mission()->elapsed_time();
  searching->pause();
  searching->pause();
  searching->resume();
  EXPECT_TRUE(searching->is_paused());
  EXPECT_TRUE(impl().scene_renderers.is_paused());
  searching->update();
  EXPECT_FLOAT_EQ(searching->mission()->elapsed_time(), elapsed);
  searching->resume();
  EXPECT_FALSE(searching->is_paused());
  EXPECT_FALSE(impl().scene_renderers.is_paused());
  SearchFrame(1.0f);
  EXPECT_FLOAT_EQ(searching->mission()->elapsed_time(), elapsed + 1.0f);
}

// The level ends once, after its mission-over animation has played: complete
// when the mission ended within the level's time, even exactly at it;
// failed when the time ran out.
TEST_F(SearchDesktopTest, TheLevelEndsAfterTheMissionOverAnimationCompleteOrFailed) {
  struct Case {
    const char* name;
    float played;  // seconds of the level before the end
    bool by_completion;
    bool complete;
  } const cases[] = {
      {"completed early", 10.0f, true, true},
      {"completed exactly at the limit", -1.0f, true, true},
      {"out of time", -1.0f, false, false},
  };
  StartGame();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (profile->is_transaction_opened()) profile->rollback_transaction();
    completed = failed = 0;
    StartSearchLevel();
    const float played = test.played >= 0 ? test.played : level_time();
    SearchFrame(played);
    if (test.by_completion) searching->mission()->complete();
    else SearchFrame(1.0f);
    // The game's end is heard at the frame after it happened.
    SearchFrame();
    SearchFrame();
    ASSERT_TRUE(impl().mission_over);
    EXPECT_FALSE(impl().interface->is_enabled()) << "the panel takes no input once the mission is over";
    const float animation = impl().mission_over_render->play_time();
    ASSERT_GT(animation, 0.5f) << "the search level's mission-over animation";
    SearchFrame(animation - 0.1f);
    EXPECT_EQ(completed + failed, 0) << "the animation is still playing";
    SearchFrame(0.2f);
    SearchFrame(0.2f);
    EXPECT_EQ(completed, test.complete ? 1 : 0);
    EXPECT_EQ(failed, test.complete ? 0 : 1);
  }
}

// A level whose mission-over animation is missing ends at the next frame
// instead of never.
TEST_F(SearchDesktopTest, WithoutAMissionOverAnimationTheLevelStillEnds) {
  StartGame();
  StartSearchLevel();
  impl().mission_over_render->set_animation(nullptr);
  searching->mission()->complete();
  SearchFrame();
  SearchFrame();
  EXPECT_EQ(completed, 1);
}

// Escape and space reach their handlers only when bound, and only then take
// the key; the tuning key is off outside the tuning mode. A click on the
// empty scene belongs to the scene (at night the seller walks there), except
// while the level is paused.
TEST_F(SearchDesktopTest, KeysAndClicksOnTheEmptyScene) {
  StartGame();
  StartSearchLevel();
  corva::kite::Input input;
  corva::kite::KeyPressEvent escape(input, 27, false), space(input, 32, false), z(input, 90, false);
  EXPECT_FALSE(searching->do_process_event(escape).get());
  EXPECT_FALSE(searching->do_process_event(space).get());
  int breaks = 0, pauses = 0;
  searching->set_break_handler([&] { ++breaks; });
  searching->set_pause_handler([&] { ++pauses; });
  EXPECT_TRUE(searching->do_process_event(escape).get());
  EXPECT_TRUE(searching->do_process_event(space).get());
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(searching->do_process_event(z).get());
  EXPECT_FALSE(searching->mission()->is_completed());

  input.set_cursor({500, 500});
  corva::kite::SelectPressEvent click(input);
  EXPECT_TRUE(searching->do_process_event(click).get());
  SearchFrame();
  const auto walk = gui::subject_trajectory_controller(*searching->game().seller());
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->is_moving()) << "at night the seller walks where the player clicked";
  searching->pause();
  EXPECT_FALSE(searching->do_process_event(click).get());
}

// By day the scene lies in the light: no darkness, no moon and nothing over
// the scene; a click on the empty scene moves nobody but is still the scene's.
TEST_F(SearchDesktopTest, ADayLevelHasNoDarknessNoMoonAndAStillSeller) {
  StartGame();
  SetNight(false);
  StartSearchLevel();
  ASSERT_FALSE(searching->is_night());
  EXPECT_FALSE(impl().darkness->is_visible());
  EXPECT_FALSE(impl().moon_render->has_animation());
  EXPECT_FALSE(impl().top_render->has_animation());
  const auto standing = searching->game().seller()->position();
  corva::kite::Input input;
  input.set_cursor({600, 400});
  corva::kite::SelectPressEvent click(input);
  EXPECT_TRUE(searching->do_process_event(click).get());
  SearchFrame(1.0f);
  EXPECT_EQ(searching->game().seller()->position(), standing);
}

// The conch lies under the seaweed that hides it: once the seaweed is
// taken, a press where the cursor last hovered the seaweed goes to the
// conch, not to the seaweed gone from the scene.
TEST_F(SearchDesktopTest, APressGoesToTheItemUnderItNotToATakenOne) {
  StartGame();
  StartSearchLevel();
  const auto seaweed = searching->items()->find("seaweed-clump");
  const auto conch = searching->items()->find("conch-shell");
  ASSERT_NE(seaweed, nullptr);
  ASSERT_NE(conch, nullptr);
  const auto on_seaweed = gui::item_visual_property(*seaweed);
  const auto on_conch = gui::item_visual_property(*conch);
  // The hermit crab lies over both.
  const auto on_crab = gui::item_visual_property(*searching->items()->find("hermit-crab"));
  std::optional<corva::math::Point2<int>> both;
  const auto box = on_conch->bounds();
  for (int y = box.top; y < box.bottom && !both; ++y)
    for (int x = box.left; x < box.right && !both; ++x)
      if (on_seaweed->hit_test({x, y}) && on_conch->hit_test({x, y}) && !on_crab->hit_test({x, y}))
        both = corva::math::Point2<int>{x, y};
  ASSERT_TRUE(both) << "the seaweed covers the conch";

  gui::ItemsRangerControl& picker = *impl().picker;
  std::vector<std::string> clicked;
  picker.set_on_click([&](const std::shared_ptr<logic::Item>& item) { clicked.push_back(item->name()); });
  corva::kite::Input input;
  input.set_cursor(*both);
  corva::kite::PositionEvent move(input, {0, 0});
  picker.process_event(move);
  ASSERT_EQ(picker.hovered(), seaweed);
  impl().take_item(searching->items()->find("storm-lantern"));
  impl().take_item(seaweed);
  ASSERT_TRUE(on_conch->is_visible());
  corva::kite::SelectPressEvent press(input);
  EXPECT_TRUE(picker.process_event(press).get());
  EXPECT_EQ(clicked, std::vector<std::string>{"conch-shell"});
}

// Stopped, the level holds nothing more, and the beach has its day again.
TEST_F(SearchDesktopTest, AStoppedLevelHoldsNothing) {
  StartGame();
  StartSearchLevel();
  SearchFrame();
  searching->stop_level();
  EXPECT_FALSE(searching->is_started());
  EXPECT_EQ(impl().scene_renderers.count(), 0u);
  EXPECT_TRUE(impl().buildings.empty());
  EXPECT_EQ(searching->mission(), nullptr);
  EXPECT_NE(night_sky()->animation(), nullptr);
  SearchFrame();
}

}  // namespace
}  // namespace screens_test
