// The controls of the search level's panel: the items-count counters with
// their stars and complete icon, the hint button's recharge, and the
// items-count mission views of the panel and of the level cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data_paths.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/ItemsCountControl.hpp"
#include "gui/controls/ItemsCountMissionView.hpp"
#include "gui/controls/ItemsCountMissionViewShort.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/controls/MissionViewCreator.hpp"
#include "gui/controls/click_button.hpp"
#include "gui/controls/contour_stars.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "logic/Item.hpp"
#include "logic/ItemsCountMission.hpp"
#include "logic/MoneyMission.hpp"
#include "session/sample_session.hpp"

namespace corva::tidewell::gui {
namespace {

// Exercises the search level's panel controls against a small skin and in-memory missions. A test
// first reports an item to the mission and then tells the control, since the counters take their
// numbers from the mission and use the notice only as the moment to look. Time reaches the
// controls through explicit update calls and the configured step, so no test waits on a clock. The
// hint control is driven by synthetic input and by seconds passed to it, and the mission views are
// built directly or through their creator and asked what they laid out.
const std::string mission_id = "root/game-searching/interface/mission/items-count-mission";
// The paths mirror the nesting of the elements in the skin body below, with "root" in front.
// Renaming an element there means changing the path here too.
const std::string counter_path = mission_id + "/items-count";
const std::string short_id = "root/game-searching/interface/mission/items-count-mission-short";
const std::string hint_path = "root/game-searching/interface/hint-control";

// Every picture the application gives is 2 x 2.
const std::string search_panel_skin_body =
    "<task-slot-control><background path=\"slot.png\"/><complete-icon path=\"check.png\" position=\"1; 1\"/>"
    "</task-slot-control>"
    "<particles><mission-task-complete path=\"spark.png\"/></particles>"
    "<game-searching><disappearing-contour-effect path=\"star.png\" n_rows=\"4\"/>"
    "<interface><hint-control>"
    "<background-image path=\"hint-back.png\" position=\"0; 0\"/>"
    "<progress-image path=\"hint-progress.png\" position=\"6; 6\"/>"
    "<light-image path=\"hint-light.png\" position=\"0; 0\"/>"
    "<hint-button position=\"18; 18\"><normal path=\"Gui/hint-normal.a3d\"/>"
    "<disabled path=\"Gui/hint-disabled.a3d\"/></hint-button></hint-control>"
    "<mission><items-count-mission><slot dimensions=\"80; 60\" delta_x=\"90.7\"/>"
    "<items-count><image dimensions=\"48; 48\"/><complete-icon path=\"check.png\" position=\"40; 0\"/></items-count>"
    "</items-count-mission>"
    "<items-count-mission-short><task-slot-control dimensions=\"440; 90\"><icon path=\"search.png\" position=\"4; 4\"/>"
    "</task-slot-control></items-count-mission-short></mission></interface></game-searching>";

// The tasks of ids split at commas, one string per task.
std::shared_ptr<logic::ItemsCountMission> mission_of(const std::vector<std::vector<std::string>>& tasks) {
  // The order of the tasks matters: a counter picks its task by index. {{"lantern"}, {"red",
  // "blue", "orange"}} gives task 0 a target of 1 and task 1 a target of 3.
  auto mission = std::make_shared<logic::ItemsCountMission>();
  for (const auto& ids : tasks) mission->add_task(ids.data(), static_cast<int>(ids.size()));
  return mission;
}

// Matching goes by id, as the item made here is a new object each time. No control hears of the
// find; a test has to call on_item_taken itself, and after this, or the counter would read the old
// numbers.
void find(logic::ItemsCountMission& mission, const std::string& id) {
  mission.on_item_found(std::make_shared<logic::Item>(id));
}

// Prepares what the controls read while they are being built: the skin, the hint button's
// animation files, the configuration and the texts. The skin has to be loaded before texts are set
// on it, and all of it has to be in place before a test makes its control.
class SearchPanelControlsFixture : public loader_test::LoaderTest {
 protected:
  SearchPanelControlsFixture() : LoaderTest(search_panel_skin_body) {
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    // The two names are the ones the skin gives for the hint button's normal and disabled looks.
    for (const char* state : {"normal", "disabled"})
      loader_test::write_animation_file(core::data_path(std::string("Gui/hint-") + state + ".a3d"));
    // The configuration is shared between tests, so it is cleared first and then given the 0.02 s
    // step that the icon timings below are worked out from.
    session_test::reset_configuration();
    session_test::configure("app/@dt", 0.02f);
    // The counter fills in both placeholders, so one item found of three reads "1 of 3".
    kite::skin()->set_text(counter_path + "/numbers", L"%current-items% of %target-items%");
    kite::skin()->set_text(short_id + "/mission-started", L"Find them");
    kite::skin()->set_text(short_id + "/mission-finished", L"Found them");
    parent.set_dimensions({1024, 768});
  }
  ~SearchPanelControlsFixture() override { session_test::reset_configuration(); }

  // It lives in the base fixture, so it is built before, and destroyed after, the hint control
  // that a derived fixture attaches to it.
  kite::Control parent;
};

using ItemsCountControlTest = SearchPanelControlsFixture;
using ItemsCountStarsTest = SearchPanelControlsFixture;
using HintControlTest = SearchPanelControlsFixture;
using SearchMissionViewTest = SearchPanelControlsFixture;

// ---- The counter -------------------------------------------------------------

TEST_F(ItemsCountControlTest, ShowsTheCountsOfATaskOfSeveralItemsAndBrightensOnceComplete) {
  // Both counters watch the same mission, so a find for one task can be checked for its effect on
  // the other's counter.
  const auto mission = mission_of({{"lantern"}, {"red", "blue", "orange"}});
  ItemsCountControl single(counter_path, nullptr, mission, 0);
  ItemsCountControl three(counter_path, nullptr, mission, 1);
  EXPECT_EQ(single.text(), L"") << "a task of one item has no count";
  EXPECT_EQ(three.text(), L"0 of 3");
  // An unfinished task's picture is dimmed to 0.75; completion raises it to 1, as the single
  // counter shows at the end.
  EXPECT_FLOAT_EQ(three.image_alpha(), 0.75f);

  find(*mission, "blue");
  three.on_item_taken("blue");
  EXPECT_EQ(three.text(), L"1 of 3");
  EXPECT_FALSE(three.is_complete_shown());

  find(*mission, "lantern");
  // The lantern completes task 0, but this counter belongs to task 1, so it must neither count it
  // nor show itself complete.
  three.on_item_taken("lantern");
  EXPECT_EQ(three.text(), L"1 of 3") << "another task's item only refreshes the text";
  // The mission has known of the lantern since the find above; the single counter turns complete
  // only with its own notice.
  single.on_item_taken("lantern");
  EXPECT_FLOAT_EQ(single.image_alpha(), 1.0f);
  EXPECT_TRUE(single.is_complete_shown());
  EXPECT_TRUE(single.is_icon_animating());
}

TEST_F(ItemsCountControlTest, TheCompleteIconSwellsToAbout1Point3ShrinksBackOnceAndBursts) {
  const auto mission = mission_of({{"lantern"}});
  ItemsCountControl counter(counter_path, nullptr, mission, 0);
  find(*mission, "lantern");
  counter.on_item_taken("lantern");
  // The scale starts at 1 and gains 2 * 0.02 = 0.04 a step: 1.28 after seven steps, 1.32 after
  // eight, the first value past 1.3.
  for (int step = 0; step < 8; ++step) counter.on_update(0.02f);
  EXPECT_NEAR(counter.icon_scale(), 1.32f, 1e-4f) << "eight steps of 0.02 s at 2 per second";
  // Starts at the 8 * 0.02 s already played. The limit of 2 s in the loop turns an animation that
  // never ends into a failed check instead of a hang.
  float elapsed = 0.16f;
  while (counter.is_icon_animating() && elapsed < 2.0f) {
    counter.on_update(0.02f);
    elapsed += 0.02f;
  }
  EXPECT_FALSE(counter.is_icon_animating());
  // Going back from 1.32 to 1 at the same rate takes another 0.16 s, 0.32 s in all; the bound
  // leaves two more steps for rounding and for the turn.
  EXPECT_LE(elapsed, 0.36f);
  EXPECT_FLOAT_EQ(counter.icon_scale(), 1.0f);
  // The burst is still there once the icon has come to rest, so it is checked after the loop.
  EXPECT_TRUE(counter.has_particles());

  counter.on_item_taken("lantern");
  EXPECT_FALSE(counter.is_icon_animating()) << "a second notice does not restart the icon";
  EXPECT_TRUE(counter.is_complete_shown());
}

// A step of 0 or less would never use up the icon's time.
TEST_F(ItemsCountControlTest, ANonPositiveStepStillEndsTheIconAnimation) {
  for (const float dt : {0.0f, -0.5f}) {
    SCOPED_TRACE(dt);
    // The bad step comes from the configuration, set before the counter is made; on_update still
    // gets an ordinary 0.02.
    session_test::configure("app/@dt", dt);
    const auto mission = mission_of({{"lantern"}});
    ItemsCountControl counter(counter_path, nullptr, mission, 0);
    find(*mission, "lantern");
    counter.on_item_taken("lantern");
    // A hundred frames are far more than the icon needs, and the cap keeps a stuck animation from
    // blocking the run.
    for (int frame = 0; frame < 100 && counter.is_icon_animating(); ++frame) counter.on_update(0.02f);
    EXPECT_FALSE(counter.is_icon_animating());
  }
}

TEST_F(ItemsCountControlTest, AMissionGoneLeavesTheLastCountsAndTakesNoNotice) {
  auto mission = mission_of({{"a", "b"}});
  ItemsCountControl counter(counter_path, nullptr, mission, 0);
  // Lets go of the mission before the notice, so the counter has to answer from the counts it read
  // when it was made.
  mission.reset();
  counter.on_item_taken("a");
  EXPECT_EQ(counter.text(), L"0 of 2");
  EXPECT_FALSE(counter.is_complete_shown());
}

// ---- Stars along the outline ------------------------------------------------------

TEST_F(ItemsCountStarsTest, TheSpacingFollowsTheOutlineLengthAndNeverFallsUnderAPixel) {
  // The spacing is the outline's length divided by the greatest number of stars, raised to the
  // interval if that is larger. When the result is not a positive number, one pixel is used: 100 /
  // -5 = -20 is raised to the interval 0, which still is not positive, and 0 / 0 is no number at
  // all.
  const struct {
    float stars_max, interval, length, spacing;
  } cases[] = {
      {100, 1, 50, 1},      // max(0.5, 1)
      {100, 1, 1000, 10},   // max(10, 1)
      {100, 4, 100, 4},     // never closer than the interval
      {-5, 0, 100, 1},      // no positive spacing: one pixel
      {-5, -1, 100, 1},
      {0, 0, 0, 1},         // 0 / 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    session_test::configure("game/@item_disappearing_stars_max", c.stars_max);
    session_test::configure("game/@item_disappearing_stars_interval", c.interval);
    EXPECT_FLOAT_EQ(contour_star_spacing(c.length), c.spacing);
  }
}

TEST_F(ItemsCountStarsTest, StarsRunRoundTheOpaqueBlobsFromTheOffsetAndAnEmptyPictureHasNone) {
  Kite::MemoryImage picture;
  picture.Create(20, 20);
  std::fill_n(picture.GetBits(), 20 * 20, 0u);
  // A 4 x 4 square from (2, 3): an outline of 12 unit steps.
  for (int y = 3; y < 7; ++y)
    for (int x = 2; x < 6; ++x) picture.GetBits()[y * 20 + x] = 0xFF000000u;
  // The pixels were written straight through the pointer, so the picture has to be told before
  // anything reads it again.
  picture.NoteBitsChanged();
  // A limit of 100 stars would allow 12 / 100 = 0.12 pixels between them, so the interval of 3
  // decides and 12 / 3 = 4 stars fit.
  session_test::configure("game/@item_disappearing_stars_max", 100.0f);
  session_test::configure("game/@item_disappearing_stars_interval", 3.0f);
  const auto stars = contour_stars(picture, {100, 200});
  ASSERT_EQ(stars.size(), 4u) << "at 0, 3, 6 and 9 of 12 pixels";
  // The first star sits on the square's corner (2, 3), moved by the offset (100, 200).
  EXPECT_FLOAT_EQ(stars.front()->position().x, 102.0f);
  EXPECT_FLOAT_EQ(stars.front()->position().y, 203.0f);
  for (const auto& star : stars) {
    // The square covers columns 2 to 5, hence 102 to 105 with the offset: stars lie on the blob's
    // own edge pixels, not beside them.
    EXPECT_GE(star->position().x, 102.0f);
    EXPECT_LE(star->position().x, 105.0f);
    EXPECT_FALSE(star->is_finished());
  }

  // An alpha of 0x60 is 96, just below the limit of 100, so even a fully covered picture has no
  // outline.
  std::fill_n(picture.GetBits(), 20 * 20, 0x60FFFFFFu);
  picture.NoteBitsChanged();
  EXPECT_TRUE(contour_stars(picture, {0, 0}).empty()) << "alpha under 100 is not part of the outline";
}

// ---- The hint button ------------------------------------------------------------------

class HintControlUse : public HintControlTest {
 protected:
  // The control covers x from 352 to 435 and y from 2 to 85, which the area test below relies on.
  // The callbacks only count, so a test can tell a refused press from an accepted one.
  HintControlUse() {
    hint.set_position({352, 2});
    hint.set_dimensions({84, 84});
    hint.button().set_dimensions({48, 48});
    hint.set_on_hint([this] { ++hints; });
    hint.set_on_recharged([this] { ++recharged; });
  }

  // Goes through the button's own input handling and not a direct call, so a disabled button can
  // refuse it.
  void press_button() { controls_test::ClickButton(input, hint.button()); }

  HintControl hint{parent, hint_path};
  kite::Input input;
  int hints = 0;
  int recharged = 0;
};

TEST_F(HintControlUse, AUsedHintRechargesOverItsTimeAndIsRefusedMeanwhile) {
  hint.set_recharge_time(10.0f);
  EXPECT_TRUE(hint.is_charged());
  EXPECT_FLOAT_EQ(hint.progress(), 1.0f) << "shown full before the first use";
  EXPECT_EQ(hint.button().position(), (kite::Control::Point{18, 18})) << "placed by the skin";

  press_button();
  EXPECT_EQ(hints, 1);
  EXPECT_FALSE(hint.is_charged());
  EXPECT_FALSE(hint.button().is_enabled());
  EXPECT_FLOAT_EQ(hint.progress(), 0.0f);

  hint.update(5.0f);
  EXPECT_FLOAT_EQ(hint.progress(), 0.5f);
  press_button();
  EXPECT_EQ(hints, 1) << "refused while charging";

  // Brings the total to 9.9 s, just short of the 10; the next 0.2 s crosses it and must report
  // exactly once.
  hint.update(4.9f);
  EXPECT_EQ(recharged, 0);
  hint.update(0.2f);
  EXPECT_EQ(recharged, 1);
  EXPECT_TRUE(hint.is_charged());
  EXPECT_TRUE(hint.button().is_enabled());
  // The elapsed time stops at the recharge time although 10.1 s have passed.
  EXPECT_FLOAT_EQ(hint.recharge_elapsed(), 10.0f);

  hint.update(3.0f);
  EXPECT_EQ(recharged, 1) << "updates while charged only run the button's clock";
  // The button's clock is not capped like the recharge: 5 + 4.9 + 0.2 + 3 = 13.1.
  EXPECT_FLOAT_EQ(hint.button().time(), 13.1f);
  press_button();
  EXPECT_EQ(hints, 2);
}

TEST_F(HintControlUse, TheButtonShowsTheDisabledAnimationWhileChargingAndShrinksWhenPressed) {
  const CustomAnimation3dButton& button = hint.button();
  const auto* normal = button.state_animation(0);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(normal->animation, nullptr);
  // States 0 to 2 share the normal animation and differ only in look: state 1 is fainter, state 2,
  // the pressed one, is smaller. State 3 plays its own animation at full size and alpha.
  const struct {
    unsigned state;
    float scale_factor, alpha;
  } looks[] = {{0, 1.0f, 1.0f}, {1, 1.0f, 0.85f}, {2, 0.85f, 1.0f}, {3, 1.0f, 1.0f}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.state);
    const auto* entry = button.state_animation(look.state);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->scale_factor, look.scale_factor);
    EXPECT_FLOAT_EQ(entry->alpha, look.alpha);
    EXPECT_EQ(entry->animation == normal->animation, look.state != 3) << "the disabled state has its own";
  }
}

// A recharge of no time would divide by zero in the progress picture.
TEST_F(HintControlUse, ARechargeTimeOfZeroOrNoNumberShowsFullAndRechargesAtTheNextUpdate) {
  Kite::InitRasterTable();
  Kite::MemoryImage canvas;
  canvas.Create(100, 100);
  // Zero, a negative time and NaN are treated alike. NaN needs its own case because every ordering
  // comparison with it is false, so a check such as "time <= 0" alone would let it through.
  for (const float time : {0.0f, -3.0f, std::nanf("")}) {
    SCOPED_TRACE(time);
    hint.set_recharge_time(time);
    press_button();
    EXPECT_FLOAT_EQ(hint.progress(), 1.0f);
    Kite::Graphics graphics(&canvas);
    hint.on_draw(graphics);
    // Even an update of no time finishes such a recharge. That also makes the hint ready for the
    // press of the next round, which is why three rounds give three reports.
    hint.update(0.0f);
    EXPECT_TRUE(hint.is_charged());
  }
  EXPECT_EQ(recharged, 3);
}

TEST_F(HintControlUse, APressOnItsAreaIsTakenAndOneOutsideIsNot) {
  // The right and bottom edges are exclusive: 352 + 84 = 436 and 2 + 84 = 86 are already outside,
  // while (435, 85) is the last point inside.
  const struct {
    kite::Control::Point at;
    bool taken;
  } cases[] = {{{353, 3}, true}, {{435, 85}, true}, {{436, 40}, false}, {{400, 86}, false}, {{10, 10}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.x);
    input.set_cursor(c.at);
    kite::SelectPressEvent press(input);
    // Catching accepts a press anywhere; only processing looks at where the cursor is.
    EXPECT_TRUE(hint.do_catch_event(press).get());
    EXPECT_EQ(hint.do_process_event(press).get(), c.taken);
  }
  kite::PositionEvent move(input, {1, 1});
  // The cursor is inside the area here, so it is the kind of event and not the place that lets it
  // pass.
  input.set_cursor({360, 10});
  EXPECT_FALSE(hint.do_process_event(move).get()) << "moves pass";
}

// ---- The mission views -------------------------------------------------------------------

TEST_F(SearchMissionViewTest, ThePanelViewLaysOneCounterPerTaskInARowAndFindsAnItemsCounter) {
  const auto mission = mission_of({{"a"}, {"b"}, {"c", "d"}, {"e"}});
  ItemsCountMissionView view(mission_view_panel, &parent, nullptr, mission);
  ASSERT_EQ(view.counters().size(), 4u);
  int index = 0;
  // The skin's delta_x of 90.7 is cut to 90 before it is multiplied. Cutting each product instead
  // would give 181 and 272 for the last two.
  for (const int x : {0, 90, 180, 270}) {
    const ItemsCountControl& counter = *view.counters().at(index++);
    EXPECT_EQ(counter.position(), (kite::Control::Point{x, 0}));
    EXPECT_EQ(counter.dimensions(), (math::Dimensions2<int>{80, 60}));
    EXPECT_EQ(counter.parent(), &view);
  }
  // "d" is the second id of task 2, so the third counter answers: from x = 180 to 180 + 80 = 260.
  const std::optional<math::Rectangle2<int>> bounds = view.item_toolbar_bounds("d");
  ASSERT_TRUE(bounds);
  EXPECT_EQ(*bounds, (math::Rectangle2<int>{180, 0, 260, 60}));
  EXPECT_EQ(view.task_slots_count(), 0);
}

// A taken item that no task counts has no counter to fly coins to.
TEST_F(SearchMissionViewTest, AnItemNoTaskCountsHasNoCounter) {
  const auto mission = mission_of({{"a"}});
  ItemsCountMissionView view(mission_view_panel, &parent, nullptr, mission);
  EXPECT_FALSE(view.item_toolbar_bounds("driftwood"));
  view.on_item_taken("driftwood");
  EXPECT_FALSE(view.counters().at(0)->is_complete_shown());
}

TEST_F(SearchMissionViewTest, EveryCounterIsToldOfEveryTakenItem) {
  const auto mission = mission_of({{"a", "b"}, {"c", "d", "e"}});
  ItemsCountMissionView view(mission_view_panel, &parent, nullptr, mission);
  find(*mission, "a");
  find(*mission, "c");
  // One notice for "c" follows two finds. The first counter can show 1 of 2 only if it was told as
  // well and read the mission again.
  view.on_item_taken("c");
  EXPECT_EQ(view.counters().at(0)->text(), L"1 of 2") << "a counter whose task does not count the id refreshes too";
  EXPECT_EQ(view.counters().at(1)->text(), L"1 of 3");
  view.complete_tasks();
  view.refresh(1.0f);
  EXPECT_FALSE(view.counters().at(0)->is_complete_shown()) << "completing and refreshing change nothing";
}

TEST_F(SearchMissionViewTest, TheCreatorMakesTheCardsShortViewAndThePanelsCounters) {
  const auto mission = mission_of({{"a"}});
  MissionViewCreator creator;
  // Kinds 0 and 1 give the cards' short view, kind 2 the panel's row of counters.
  EXPECT_TRUE(std::dynamic_pointer_cast<ItemsCountMissionViewShort>(creator.create(0, &parent, nullptr, mission)));
  EXPECT_TRUE(std::dynamic_pointer_cast<ItemsCountMissionViewShort>(creator.create(1, &parent, nullptr, mission)));
  EXPECT_TRUE(std::dynamic_pointer_cast<ItemsCountMissionView>(creator.create(2, &parent, nullptr, mission)));
  try {
    // The constructor accepts any mission by its base type, so a wrong kind shows up only at run
    // time, as this error.
    ItemsCountMissionView(mission_view_panel, &parent, nullptr, std::make_shared<logic::MoneyMission>(10));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "An attempt to create a view of the mission with the invalid mission");
  }
}

TEST_F(SearchMissionViewTest, TheCardsShortViewSaysWhatToFindOrThatAllWereFound) {
  const auto mission = mission_of({{"a"}});
  const auto stopped = mission_of({{"a"}});
  // Stopped before any view is made; on the level-complete card this hides the slot and leaves its
  // text empty.
  stopped->stop();
  const struct {
    int view_kind;
    std::shared_ptr<logic::MissionBase> mission;
    std::wstring text;
    bool shown;
  } cases[] = {
      {mission_view_level_task, mission, L"Find them", true},
      {mission_view_level_complete, mission, L"Found them", true},
      {mission_view_level_complete, stopped, L"", false},
      {mission_view_panel, mission, L"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view_kind);
    ItemsCountMissionViewShort view(c.view_kind, &parent, nullptr, c.mission);
    EXPECT_EQ(view.task_slots_count(), 1);
    EXPECT_EQ(view.task_slot(0).get(), &view.slot());
    // There is a single slot and the index is ignored, so a number past the end still gives that
    // slot.
    EXPECT_EQ(view.task_slot(5).get(), &view.slot());
    EXPECT_EQ(view.slot().text(), c.text);
    EXPECT_EQ(view.slot().is_visible(), c.shown);
    view.complete_tasks();
    EXPECT_FALSE(view.slot().is_complete()) << "the cards' completing changes nothing";
  }
}

}  // namespace
}  // namespace corva::tidewell::gui
