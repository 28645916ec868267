// The panel of the search level over driftwood-cove's night level, on the
// packed sample content: its counters count the items taken and complete at
// their targets, its gold-time bar runs down and sounds once, its hint
// recharges for the configured time, presses on its strip stay on it, and a
// taken item's coins fly to its counter on the 3-D display only.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemDescriptor.hpp"
#include "core/ItemsSettings.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/Session.hpp"
#include "engine/Graphics.hpp"
#include "corva/kite/screens/Animation3dButtonProp.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/StringButton.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/ItemsCountControl.hpp"
#include "gui/controls/ItemsCountMissionView.hpp"
#include "gui/controls/click_button.hpp"
#include "gui/cue_recorder.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "logic/Item.hpp"
#include "logic/ItemsCountMission.hpp"
#include "screens/both_paths_fixture.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {
namespace {

namespace kite = corva::kite;
namespace logic = corva::tidewell::logic;

// The tests run the search panel without its desktop. The fixture builds the panel on its own root
// over a mission made by hand, then takes the desktop's part: a find or a step of time goes to the
// mission first and to the panel second. Input skips the screens too, since clicks go to the
// panel's buttons and raw events to the panel itself. Panel, mission and input are shared by the
// helpers, and the first two stay null until MakePanel has run.
const LevelId night_level{"driftwood-cove", 2};

// The night level's tasks, as its file lists them.
std::shared_ptr<logic::ItemsCountMission> NightMission() {
  // The order of the tasks matters, because tests pick counters by it: 0 is the lantern, 1 the
  // three starfish, 2 the bottle, 3 the seaweed. An id listed in no task, such as the hermit crab,
  // is one that no counter counts.
  auto mission = std::make_shared<logic::ItemsCountMission>();
  const std::vector<std::vector<std::string>> tasks = {
      {"storm-lantern"}, {"starfish-red", "starfish-blue", "starfish-orange"},
      {"message-bottle"}, {"seaweed-clump"}, {"conch-shell"}, {"driftwood-chest"}, {"pearl-necklace"}};
  for (const auto& ids : tasks) mission->add_task(ids.data(), static_cast<int>(ids.size()));
  return mission;
}

class SearchPanelFixture : public GameDesktopFixture {
 protected:
  // The level must be chosen before LevelTime is asked, since that reads the session's current
  // level. The mission gets its time limit before the panel sees it.
  void MakePanel() {
    StartGame();
    ChooseLevel(night_level);
    root.set_dimensions({1024, 768});
    panel = std::make_unique<gui::InterfaceSearching>(root, session(), screens());
    mission = NightMission();
    mission->set_time_limit(LevelTime());
    panel->set_mission(mission);
  }

  // The panel stands outside the screens' tree: its counters are drawn by hand.
  void DrawCounters() {
    Kite::Graphics g(&DrawFrame());
    const auto view = std::dynamic_pointer_cast<gui::ItemsCountMissionView>(panel->mission_view());
    for (const auto& [task, counter] : view->counters()) counter->on_draw(g);
  }

  float LevelTime() const { return session().current_level()->common_settings().level_time(); }

  // The level's item, placed and pictured as the search desktop does.
  std::shared_ptr<logic::Item> SceneItem(const std::string& id) const {
    // The current level has to be a search level and has to know the id, as neither result is
    // checked before use.
    const auto level = std::dynamic_pointer_cast<core::SearchLevelDescriptor>(session().current_level());
    const std::shared_ptr<core::ItemDescriptor> descriptor = level->items_settings().item_descriptor_by_id(id);
    auto item = std::make_shared<logic::Item>(id);
    gui::add_item_searching_visual_property(item, *descriptor);
    item->set_position({static_cast<float>(descriptor->position().x), static_cast<float>(descriptor->position().y)});
    return item;
  }

  // As the desktop takes an item: the mission counts it, then the panel shows it.
  std::shared_ptr<logic::Item> Take(const std::string& id) {
    // The item is returned so that a test can compare the panel's effect with the item's own
    // bounds.
    std::shared_ptr<logic::Item> item = SceneItem(id);
    mission->on_item_found(item);
    panel->play_item_taken_effect(item);
    return item;
  }

  // The view keeps its counters keyed by task number, in the order NightMission adds them.
  gui::ItemsCountControl& Counter(int task) const {
    const auto view = std::dynamic_pointer_cast<gui::ItemsCountMissionView>(panel->mission_view());
    return *view->counters().at(task);
  }

  // Whole steps are run until the time is reached, so the last one may overrun: 1.2 s in steps of
  // 0.5 s runs three steps, 1.5 s in all. Update(0.02f) is exactly one step.
  void Update(float seconds, float dt = 0.02f) {
    for (float t = 0; t < seconds; t += dt) {
      mission->update(dt);
      panel->update(dt);
    }
  }

  void TearDown() override {
    // The panel was built over the fixture's root, session and screens, so it goes before the base
    // is torn down. Left to the member's destructor, it would go only afterwards.
    panel.reset();
    GameDesktopFixture::TearDown();
  }

  std::unique_ptr<gui::InterfaceSearching> panel;
  std::shared_ptr<logic::ItemsCountMission> mission;
  kite::Input input;
};

using SearchPanelTest = SearchPanelFixture;

TEST_F(SearchPanelTest, CountersCountTakenItemsWithStarsAndCompleteAtTheirTarget) {
  MakePanel();
  // A drawing has to come first, because the picture's position is checked below against INT_MIN.
  DrawCounters();
  gui::ItemsCountControl& starfish = Counter(1);
  EXPECT_EQ(starfish.text(), L"0/3");
  EXPECT_EQ(Counter(0).text(), L"") << "one lantern to find: no count";
  EXPECT_NE(starfish.image_position().x, INT_MIN) << "the starfish's picture is drawn";

  Take("starfish-red");
  EXPECT_EQ(starfish.text(), L"1/3");
  EXPECT_GT(starfish.stars_shining(), 0) << "stars run round the counter's picture";
  EXPECT_EQ(Counter(2).stars_shining(), 0);
  Take("starfish-blue");
  EXPECT_FALSE(starfish.is_complete_shown());
  Take("starfish-orange");
  EXPECT_EQ(starfish.text(), L"3/3");
  EXPECT_TRUE(starfish.is_complete_shown());
  EXPECT_FLOAT_EQ(starfish.image_alpha(), 1.0f);
  EXPECT_FALSE(Counter(3).is_complete_shown());

  Update(2.0f);
  // Update calls only the mission and the panel, so here the counter is stepped directly. The cap
  // of 100 frames, 2 s, keeps an animation that does not end from hanging the test.
  for (int frame = 0; frame < 100 && starfish.is_icon_animating(); ++frame) starfish.on_update(0.02f);
  EXPECT_TRUE(starfish.has_particles()) << "the complete icon ends in its burst";
  for (int frame = 0; frame < 200 && starfish.stars_shining() > 0; ++frame) {
    starfish.on_update(0.02f);
    DrawCounters();
  }
  EXPECT_EQ(starfish.stars_shining(), 0) << "the stars go after their play time";
}

TEST_F(SearchPanelTest, TheGoldTimeBarRunsDownOverTheLevelAndSoundsOnceAtItsFinishTime) {
  MakePanel();
  // Recording starts after the panel is up, so that cues from starting the level do not disturb
  // the count of one below.
  gui_test::CueRecorder cues;
  const float limit = LevelTime();
  ASSERT_GT(limit, 0.0f);
  // An empty value means that no bar is shown, which differs from a bar at zero, so it is checked
  // before being read.
  ASSERT_TRUE(panel->gold_time());
  EXPECT_FLOAT_EQ(*panel->gold_time(), 0.0f);
  // Half-second steps may overrun by up to one step. On a level of 50 s that is 0.5 / 50 * 10 =
  // 0.1 of the bar, just the tolerance allowed below.
  Update(limit * 0.5f, 0.5f);
  ASSERT_TRUE(panel->gold_time());
  EXPECT_NEAR(*panel->gold_time(), 5.0f, 0.1f) << "half the bar's 10 s";
  EXPECT_FALSE(panel->finish_sound_played());
  // The cue's time is 8 of the bar's 10 seconds.
  Update(limit * 0.29f, 0.5f);
  EXPECT_FALSE(panel->finish_sound_played());
  Update(limit * 0.02f, 0.5f);
  EXPECT_TRUE(panel->finish_sound_played());
  const int played = static_cast<int>(cues.played.size());
  // This must stop the test on failure, since front() of an empty list is undefined.
  ASSERT_EQ(played, 1);
  EXPECT_NE(cues.played.front().find("gold-time-finished"), std::string::npos) << cues.played.front();
  Update(limit * 0.3f, 0.5f);
  EXPECT_FALSE(panel->gold_time()) << "nothing drawn past the limit";
  EXPECT_EQ(static_cast<int>(cues.played.size()), played) << "once per level";
}

TEST_F(SearchPanelTest, TheHintRechargesForTheConfiguredTimeAndItsHandlersReachTheDesktop) {
  MakePanel();
  int hints = 0, charged = 0, menus = 0, skips = 0;
  gui::HintControl& hint = panel->hint_control();
  EXPECT_FLOAT_EQ(hint.recharge_time(), 2.0f) << "\"game/@hint_recharge_time\" without perks";
  controls_test::ClickButton(input, hint.button(), {20, 20});
  controls_test::ClickButton(input, panel->menu_button(), {26, 26});
  controls_test::ClickButton(input, panel->skip_button(), {40, 20});
  EXPECT_EQ(hints + menus + skips, 0) << "unbound handlers do nothing";
  // This outlasts the 2 s recharge, so the hint is ready again before the handlers are bound and
  // the charged handler misses this first round.
  Update(2.1f);

  // The handlers refer to this test's local counters, so the panel must not be clicked or updated
  // once the body has ended.
  panel->set_hint_handler([&] { ++hints; });
  panel->set_hint_charged_handler([&] { ++charged; });
  panel->set_menu_handler([&] { ++menus; });
  panel->set_skip_handler([&] { ++skips; });
  controls_test::ClickButton(input, hint.button(), {20, 20});
  controls_test::ClickButton(input, hint.button(), {20, 20});
  EXPECT_EQ(hints, 1) << "refused while charging";
  // After 1.9 s of the 2 s the hint is still charging; the next 0.2 s carries it past the end, and
  // the charged handler runs once.
  Update(1.9f);
  EXPECT_EQ(charged, 0);
  Update(0.2f);
  EXPECT_EQ(charged, 1);
  controls_test::ClickButton(input, panel->menu_button(), {26, 26});
  controls_test::ClickButton(input, panel->skip_button(), {40, 20});
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(skips, 1);
}

TEST_F(SearchPanelTest, PressesAndMovesOverTheStripStayOnThePanelAndTheSceneKeepsTheRest) {
  MakePanel();
  // The strip is 88 rows high and 1024 wide, so (1023, 87) is its last pixel and row 88 is the
  // first that belongs to the scene.
  const struct {
    kite::Control::Point at;
    bool taken;
  } cases[] = {{{5, 5}, true}, {{1023, 87}, true}, {{500, 88}, false}, {{92, 598}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.y);
    // The cursor is set first because the events are made from the input.
    input.set_cursor(c.at);
    kite::SelectPressEvent press(input);
    kite::PositionEvent move(input, {0, 0});
    kite::SelectReleaseEvent release(input);
    // The panel agrees to catch a press anywhere; only processing tells the strip from the scene.
    // A release is left unprocessed even over the strip.
    EXPECT_TRUE(panel->do_catch_event(press).get());
    EXPECT_EQ(panel->do_process_event(press).get(), c.taken);
    EXPECT_EQ(panel->do_process_event(move).get(), c.taken);
    EXPECT_FALSE(panel->do_process_event(release).get());
  }
}

// Coins fly only on the 3-D display, to the counter of the item's task.
class SearchPanelCoins : public SearchPanelFixture, public ::testing::WithParamInterface<Display> {
 protected:
  // The display is written to the user's settings before MakePanel starts the game; the test then
  // checks that the screens took it.
  void SetUp() override {
    SearchPanelFixture::SetUp();
    ConfigureUser("screen", std::string("full_screen=\"false\" acceleration_3d=\"") +
                                (GetParam() == Display::direct3d ? "true" : "false") + "\"");
  }
};

TEST_P(SearchPanelCoins, ATakenItemTellsItsCounterSparklesAtItsCornerAndFliesCoinsOnThe3dPathOnly) {
  MakePanel();
  const bool three_d = GetParam() == Display::direct3d;
  ASSERT_EQ(screens().is_3d(), three_d);
  const std::shared_ptr<logic::Item> lantern = Take("storm-lantern");
  EXPECT_TRUE(Counter(0).is_complete_shown());
  const auto corner = gui::item_visual_property(*lantern)->bounds();
  EXPECT_EQ(panel->item_taken_position(),
            (corva::math::Point2<float>{static_cast<float>(corner.right), static_cast<float>(corner.bottom)}));
  EXPECT_EQ(panel->coins_in_flight(), three_d ? 5 : 0);
  // The software run ends here, so the item without a task is tried on the 3-D display only.
  if (!three_d) return;

  // Until the last coin lands, then all go together.
  for (int frame = 0; frame < 500 && panel->coins_in_flight() > 0; ++frame) Update(0.02f);
  // None may be left in flight, or the zero after the stray item would not show that it launched
  // none.
  EXPECT_EQ(panel->coins_in_flight(), 0);

  // An item no task counts flies nothing but still sparkles.
  auto stray = SceneItem("hermit-crab");
  // The stray item goes to the panel alone; the mission is never told of it.
  panel->play_item_taken_effect(stray);
  EXPECT_EQ(panel->coins_in_flight(), 0);
  const auto stray_corner = gui::item_visual_property(*stray)->bounds();
  EXPECT_FLOAT_EQ(panel->item_taken_position().x, static_cast<float>(stray_corner.right));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, SearchPanelCoins, ::testing::Values(Display::software, Display::direct3d),
                         DisplayName);

}  // namespace
}  // namespace screens_test
