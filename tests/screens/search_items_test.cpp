// The items, hints, cursor and night seller of the search level, on the
// packed sample content (driftwood-cove's third level: night, the storm
// lantern the one active item, the starfish, bottle, seaweed and chest found
// with the lantern in hand, the seaweed and the chest showing and hiding
// other items).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ItemDescriptor.hpp"
#include "core/ItemsSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/screens/Input.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/KiteAppBase.hpp"
#include "gui/characters/SellerTorchAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/ItemSearchingProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/click_button.hpp"
#include "gui/controls/HintControl.hpp"
#include "gui/controls/ItemsRangerControl.hpp"
#include "gui/controls/SearchingMissionViewBase.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/desktop/ItemCursorControl.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/renderers/ItemTakenRenderer.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/ItemsCountMission.hpp"
#include "logic/Seller.hpp"
#include "logic/game_config_keys.hpp"
#include "screens/search_desktop_fixture.hpp"
#include "screens/support/cue_journal.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using corva::math::Point2;
using Item = std::shared_ptr<logic::Item>;

constexpr const char* level_settings = "root/levels/driftwood-cove/level-03/settings";
constexpr const char* level_manager = "driftwood-cove-level-03";

// Sets a value of the level's document as the property editor would; the
// level's descriptors follow the change.
void EditLevel(const std::string& path, const std::string& name, const std::string& value) {
  kite::KitePropertyHolder holder(path, level_manager);
  holder.value_text(name, value);
  holder.properties()->find_property(name)->set_value(value);
}

class SearchItemsTest : public SearchDesktopFixture {
 protected:
  void SetUp() override {
    SearchDesktopFixture::SetUp();
    StartGame();
  }
  void TearDown() override {
    cues.reset();
    SearchDesktopFixture::TearDown();
    if (day_edited) EditLevel(level_settings, "is_night", "true");
  }

  // The level as a day level: the same scene without the dark and the walk.
  void StartDayLevel() {
    EditLevel(level_settings, "is_night", "false");
    day_edited = true;
    StartSearchLevel();
    ASSERT_FALSE(searching->is_night());
  }

  void StartNightLevel() {
    StartSearchLevel();
    root.set_dimensions({1024, 768});
    searching->set_dimensions({1024, 768});
    ASSERT_TRUE(searching->is_night());
  }

  gui::GameDesktopSearching::Impl& impl() const { return searching->impl(); }
  logic::ItemsCountMission& mission() const {
    return dynamic_cast<logic::ItemsCountMission&>(*searching->game().mission());
  }
  const std::shared_ptr<logic::Seller>& seller() const { return searching->game().seller(); }

  Item Find(const std::string& id) const {
    Item item = searching->items()->find(id);
    EXPECT_NE(item, nullptr) << id;
    return item;
  }
  bool Visible(const std::string& id) const { return gui::item_visual_property(*Find(id))->is_visible(); }
  bool Found(const std::string& id) const { return gui::item_searching_property(*Find(id))->is_found(); }
  corva::math::Rectangle2<int> Bounds(const std::string& id) const {
    return gui::item_visual_property(*Find(id))->bounds();
  }
  const std::string& Cursor() const { return impl().cursor->cursor_name(); }

  template <class T>
  static int CountOf(const gui::RendererManager& renderers) {
    int n = 0;
    for (unsigned i = 0; i < renderers.count(); ++i) n += std::dynamic_pointer_cast<T>(renderers.renderer(i)) != nullptr;
    return n;
  }

  // Walks the seller there on the level's frames.
  bool WalkSellerTo(Point2<int> point, float limit_seconds = 15) {
    bool arrived = false;
    impl().move_seller(seller(), point, [&arrived] { arrived = true; });
    return SearchFramesUntil([&arrived] { return arrived; }, limit_seconds);
  }

  // The lantern unlit: the seller walks to the far end of the beach.
  void WalkAwayFromTheLantern() {
    ASSERT_TRUE(WalkSellerTo({900, 300}));
    ASSERT_FALSE(impl().is_item_lit(*Find("storm-lantern")));
  }

  // Moves the mouse over the picker as the toolkit delivers a move.
  void MoveMouseTo(Point2<int> point) {
    input.set_cursor(point);
    kite::PositionEvent move(input, {0, 0});
    impl().picker->process_event(move);
  }

  std::unique_ptr<CueJournal> cues;
  kite::Input input;
  bool day_edited = false;
};

using NightSellerTest = SearchItemsTest;
using SearchHintsTest = SearchItemsTest;
using ItemCursorDesktopTest = SearchItemsTest;

// The ten items stand where the level puts them, the ones the level hides
// hidden, none found, each with its holder for the property editor.
TEST_F(SearchItemsTest, TheLevelsItemsStandWhereItPlacesThem) {
  StartNightLevel();
  const corva::tidewell::core::ItemsSettings& settings = impl().level().items_settings();
  ASSERT_EQ(searching->items()->size(), settings.size());
  ASSERT_EQ(settings.size(), 10u);
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const auto descriptor = settings.item_descriptor(i);
    const Item& item = searching->items()->begin()[i];
    EXPECT_EQ(item->name(), descriptor->id());
    EXPECT_EQ(Bounds(descriptor->id()).position(), descriptor->position()) << descriptor->id();
    EXPECT_EQ(Visible(descriptor->id()), descriptor->visible()) << descriptor->id();
    EXPECT_FALSE(Found(descriptor->id()));
  }
  EXPECT_FALSE(Visible("conch-shell"));
  EXPECT_FALSE(Visible("pearl-necklace"));
  EXPECT_EQ(impl().item_holders.size(), 10u);
  EXPECT_EQ(impl().held_item, nullptr);
}

// The rules of taking, in the order a player meets them: without the lantern
// nothing that needs it, nor what no task counts; the lantern (active) goes
// into the hand and the cursor; then what it fits; never twice.
TEST_F(SearchItemsTest, TheLanternOpensTheWayToTheItemsItFits) {
  StartNightLevel();
  cues = std::make_unique<CueJournal>();
  const int wanted = mission().remaining_count();
  struct Case {
    const char* id;
    bool taken;
  };
  for (const Case& step : {Case{"starfish-red", false}, Case{"hermit-crab", false}, Case{"storm-lantern", true},
                           Case{"starfish-red", true}, Case{"starfish-red", false}, Case{"hermit-crab", false}}) {
    const bool found_before = Found(step.id);
    impl().take_item(Find(step.id));
    EXPECT_EQ(Found(step.id) && !found_before, step.taken) << step.id;
  }
  EXPECT_EQ(impl().held_item, Find("storm-lantern"));
  EXPECT_EQ(Cursor(), "storm-lantern");
  EXPECT_FALSE(Visible("storm-lantern"));
  EXPECT_FALSE(Visible("starfish-red"));
  EXPECT_TRUE(Visible("hermit-crab"));
  EXPECT_EQ(mission().remaining_count(), wanted - 2);
  EXPECT_EQ(CountOf<gui::ItemTakenRenderer>(impl().scene_renderers), 2);
  EXPECT_EQ(cues->count("item-taken"), 2);
}

// Once something is held, an item that needs no fitting item needs empty
// hands; before, it can be taken.
TEST_F(SearchItemsTest, AnItemThatFitsNothingNeedsEmptyHands) {
  const std::string bottle = "root/levels/driftwood-cove/level-03/items/item.00005";
  const std::string starfish = "root/levels/driftwood-cove/level-03/items/item.00003";
  EditLevel(bottle, "fit_item", "");
  EditLevel(starfish, "fit_item", "");
  StartNightLevel();
  ASSERT_TRUE(impl().item_descriptor("message-bottle")->fit_item().empty());

  impl().take_item(Find("message-bottle"));
  impl().take_item(Find("storm-lantern"));
  impl().take_item(Find("starfish-blue"));
  EditLevel(bottle, "fit_item", "storm-lantern");
  EditLevel(starfish, "fit_item", "storm-lantern");
  EXPECT_TRUE(Found("message-bottle"));
  EXPECT_TRUE(Found("storm-lantern"));
  EXPECT_FALSE(Found("starfish-blue"));
}

// The seaweed shows the conch and hides the crab, the chest shows the
// necklace where it lay, at once: the conch can be hinted at in the same
// frame.
TEST_F(SearchItemsTest, TakingAnItemShowsAndHidesTheItemsItNames) {
  StartNightLevel();
  impl().take_item(Find("storm-lantern"));
  impl().take_item(Find("seaweed-clump"));
  EXPECT_TRUE(Visible("conch-shell"));
  EXPECT_FALSE(Visible("hermit-crab"));
  impl().take_item(Find("driftwood-chest"));
  EXPECT_TRUE(Visible("pearl-necklace"));
  EXPECT_FALSE(Visible("driftwood-chest"));

  std::set<std::string> hinted;
  for (int i = 0; i < 200; ++i) hinted.insert(impl().choose_hint_item());
  EXPECT_TRUE(hinted.count("conch-shell")) << "a shown item can be hinted at";
  EXPECT_TRUE(hinted.count("pearl-necklace"));
}

// Ids of the level's data that name no item of the scene are passed over:
// the known ones still change, the unknown ones change nothing and break
// nothing.
TEST_F(SearchItemsTest, IdsNamingNoItemOfTheScenePassOver) {
  StartNightLevel();
  impl().set_items_visible({"no-such-item", "conch-shell"}, true);
  EXPECT_TRUE(Visible("conch-shell"));

  // A mission waiting for no item of the scene has nothing to hint at.
  for (const char* id : {"storm-lantern", "starfish-red", "starfish-blue", "starfish-orange", "message-bottle",
                         "seaweed-clump", "conch-shell", "driftwood-chest", "pearl-necklace"})
    mission().on_item_found(Find(id));
  const std::string ghost = "ghost-shell";
  mission().add_task(&ghost, 1);
  EXPECT_EQ(impl().choose_hint_item(), "");
  impl().on_hint();
  EXPECT_EQ(impl().effect_renderers.count(), 0u);
}

// The seller's light is the skin's 228 by 228 rectangle around where she
// stands (rounded half away from zero); an item is lit when at least a pixel
// of its picture lies in it.
TEST_F(SearchItemsTest, AnItemIsLitWhenAPixelOfItLiesInTheSellersLight) {
  StartNightLevel();
  const Item lantern = Find("storm-lantern");
  const auto box = Bounds("storm-lantern");
  ASSERT_EQ(box.dimensions(), (corva::math::Dimensions2<int>{64, 64}));
  const float left = float(box.left), top = float(box.top), middle_y = float(box.top + 32);
  struct Case {
    float x, y;
    bool lit;
  };
  for (const Case& c : {Case{left + 177, middle_y, true}, Case{left + 178, middle_y, false},
                        Case{left + 177.49f, middle_y, true}, Case{left + 177.5f, middle_y, false},
                        Case{left - 113, middle_y, true}, Case{left - 114, middle_y, false},
                        Case{left - 113.5f, middle_y, false}, Case{left + 32, top - 113, true},
                        Case{left + 32, top - 114, false}, Case{left + 32, top + 177, true},
                        Case{left + 32, top + 178, false}}) {
    seller()->set_position(c.x, c.y);
    EXPECT_EQ(impl().is_item_lit(*lantern), c.lit) << c.x - left << ", " << c.y - top;
  }
}

// By day a press on an item takes it at once: the seller has no torch and
// never walks.
TEST_F(SearchItemsTest, ByDayAClickTakesTheItemAtOnce) {
  StartDayLevel();
  root.set_dimensions({1024, 768});
  searching->set_dimensions({1024, 768});
  const auto lantern = Bounds("storm-lantern");
  MoveMouseTo({lantern.left + 32, lantern.top + 40});
  kite::SelectPressEvent press(input);
  impl().picker->process_event(press);
  SearchFrame();
  EXPECT_TRUE(Found("storm-lantern")) << "a press through the picker";
  EXPECT_EQ(impl().held_item, Find("storm-lantern"));
  impl().on_item_selected(Find("starfish-red"));
  EXPECT_TRUE(Found("starfish-red"));
  EXPECT_EQ(gui::subject_common_property(*seller()), nullptr) << "no torch and no walk by day";
}

// At night the seller carries the torch: her own walk, speed and pictures,
// drawn as a control over the scene; she walks where she is sent and the
// darkness's light follows her.
TEST_F(NightSellerTest, TheSellerCarriesTheTorchAndWalksWhereSent) {
  StartNightLevel();
  const auto common = gui::subject_common_property(*seller());
  ASSERT_NE(common, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<gui::SellerTorchAnimationController>(common->animation_controller()), nullptr);
  EXPECT_FLOAT_EQ(common->speed(), 238.0f);
  const auto renderer = common->renderer().lock();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->parent(), searching.get());
  EXPECT_EQ(CountOf<gui::SubjectRenderer>(impl().scene_renderers), 1);

  const Point2<float> from = seller()->position();
  ASSERT_TRUE(WalkSellerTo({600, 500}));
  const Point2<float> at = seller()->position();
  EXPECT_LT(std::hypot(at.x - 600.0f, at.y - 500.0f), 15.0f) << at.x << ", " << at.y;
  EXPECT_GT(std::hypot(at.x - from.x, at.y - from.y), 100.0f);
}

// A click on an unlit item sends the seller to its bottom right corner and
// takes nothing; there the item is lit, and the next click takes it when
// she arrives.
TEST_F(NightSellerTest, AnUnlitItemIsWalkedToAndTakenAtTheNextClick) {
  StartNightLevel();
  WalkAwayFromTheLantern();
  const Item lantern = Find("storm-lantern");
  const auto corner = Bounds("storm-lantern");
  impl().on_item_selected(lantern);
  const auto trajectory = gui::subject_trajectory_controller(*seller());
  ASSERT_TRUE(SearchFramesUntil([&] { return trajectory->targets_empty() && !trajectory->is_moving(); }, 15));
  const Point2<float> at = seller()->position();
  EXPECT_LT(std::hypot(at.x - float(corner.right), at.y - float(corner.bottom)), 15.0f) << at.x << ", " << at.y;
  EXPECT_FALSE(Found("storm-lantern"));
  ASSERT_TRUE(impl().is_item_lit(*lantern));

  impl().on_item_selected(lantern);
  EXPECT_FALSE(Found("storm-lantern")) << "taken only when she gets there";
  EXPECT_TRUE(SearchFramesUntil([this] { return Found("storm-lantern"); }, 5));
  EXPECT_EQ(impl().held_item, lantern);
}

// A lit item the mission does not want: she still walks there, and nothing
// is taken, counted or flown to the panel when she arrives.
TEST_F(NightSellerTest, ALitItemNoTaskCountsIsWalkedToAndLeft) {
  StartNightLevel();
  const auto crab = Bounds("hermit-crab");
  ASSERT_TRUE(WalkSellerTo({crab.left + 32, crab.top + 32}));
  ASSERT_TRUE(impl().is_item_lit(*Find("hermit-crab")));
  const int wanted = mission().remaining_count();
  impl().on_item_selected(Find("hermit-crab"));
  const auto trajectory = gui::subject_trajectory_controller(*seller());
  SearchFramesUntil([&] { return trajectory->targets_empty(); }, 5);
  SearchFrame();
  EXPECT_FALSE(Found("hermit-crab"));
  EXPECT_TRUE(Visible("hermit-crab"));
  EXPECT_EQ(mission().remaining_count(), wanted);
  EXPECT_EQ(impl().interface->coins_in_flight(), 0);
}

// The cursor: the open hand from the start; the grabbing hand over a lit
// item, not over an unlit one; the open hand again off the items; the held
// lantern from then on, wherever the mouse goes.
TEST_F(ItemCursorDesktopTest, TheCursorGrabsOverLitItemsAndThenShowsTheHeldItem) {
  StartNightLevel();
  EXPECT_EQ(Cursor(), "hand-normal");
  WalkAwayFromTheLantern();
  const auto lantern = Bounds("storm-lantern");
  MoveMouseTo({lantern.left + 32, lantern.top + 40});
  EXPECT_EQ(impl().picker->hovered(), Find("storm-lantern"));
  EXPECT_EQ(Cursor(), "hand-normal") << "an unlit item";

  MoveMouseTo({5, 200});
  ASSERT_TRUE(WalkSellerTo({lantern.left + 32, lantern.top + 32}));
  MoveMouseTo({lantern.left + 32, lantern.top + 40});
  EXPECT_EQ(Cursor(), "hand-take");
  MoveMouseTo({5, 200});
  EXPECT_EQ(Cursor(), "hand-normal");

  impl().take_item(Find("storm-lantern"));
  EXPECT_EQ(Cursor(), "storm-lantern");
  const auto starfish = Bounds("starfish-red");
  MoveMouseTo({starfish.left + 32, starfish.top + 32});
  MoveMouseTo({5, 200});
  EXPECT_EQ(Cursor(), "storm-lantern");
}

// The grabbing hand promises a take: over a lit item it shows only where a
// click takes it now, not over a find that waits for the lantern in hand nor
// over scenery no task counts.
TEST_F(ItemCursorDesktopTest, TheGrabbingHandShowsOnlyWhereAClickTakes) {
  StartNightLevel();
  struct Case {
    const char* id;
    const char* cursor;
  };
  for (const Case& c : {Case{"storm-lantern", "hand-take"}, Case{"starfish-red", "hand-normal"},
                        Case{"hermit-crab", "hand-normal"}}) {
    const auto box = Bounds(c.id);
    seller()->set_position(float(box.right), float(box.bottom));
    ASSERT_TRUE(impl().is_item_lit(*Find(c.id))) << c.id;
    MoveMouseTo({5, 200});
    MoveMouseTo({box.left + 32, box.top + 34});
    ASSERT_EQ(impl().picker->hovered(), Find(c.id));
    EXPECT_EQ(Cursor(), c.cursor) << c.id;
  }
}

// A click on a find that waits for the lantern says so over the find, once
// however often it is clicked, and takes nothing; the lantern itself, a
// find once the lantern is in hand, and scenery say nothing.
TEST_F(NightSellerTest, AFindThatWaitsForTheLanternSaysSoAtTheClick) {
  StartNightLevel();
  const std::wstring word = L"Take the storm lantern first!";
  const auto saying = [this, &word] {
    int n = 0;
    for (const auto& message : impl().text_renderer->messages()) n += message.text == word;
    return n + impl().text_renderer->waiting_count();
  };
  const auto starfish = Bounds("starfish-red");
  seller()->set_position(float(starfish.right), float(starfish.bottom));
  impl().on_item_selected(Find("starfish-red"));
  impl().on_item_selected(Find("starfish-red"));
  SearchFrame();
  ASSERT_EQ(saying(), 1);
  const auto shown = impl().text_renderer->messages().front();
  EXPECT_LE(shown.position.y + float(shown.dimensions.height), float(starfish.top)) << "over the find";
  EXPECT_NEAR(shown.position.x + float(shown.dimensions.width) / 2, float(starfish.left + starfish.right) / 2, 2.0f);
  SearchFramesUntil([this] { return gui::subject_trajectory_controller(*seller())->targets_empty(); }, 5);
  EXPECT_FALSE(Found("starfish-red"));
  SearchFramesUntil([&] { return saying() == 0; }, 10);
  ASSERT_EQ(saying(), 0) << "the word goes";

  for (const char* id : {"hermit-crab", "storm-lantern"}) impl().on_item_selected(Find(id));
  impl().take_item(Find("storm-lantern"));
  impl().on_item_selected(Find("starfish-blue"));
  SearchFrame();
  EXPECT_EQ(saying(), 0);
}

// The word over a find by the screen's side (the orange starfish by the
// right edge) comes in whole, as over every other find that waits.
TEST_F(NightSellerTest, TheWordOverAFindThatWaitsLiesWhollyOnTheScreen) {
  StartNightLevel();
  const corva::math::Rectangle2<float> screen{0, 0, 1024, 768};
  for (const char* id : {"starfish-red", "starfish-blue", "starfish-orange", "message-bottle", "seaweed-clump",
                         "conch-shell", "driftwood-chest"}) {
    impl().text_renderer->clear();
    impl().on_item_selected(Find(id));
    SearchFrame();
    const auto shown = impl().text_renderer->messages();
    ASSERT_EQ(shown.size(), 1u) << id;
    for (const auto& at : {shown.front().position, shown.front().target}) {
      const corva::math::Rectangle2<float> word{at.x, at.y, at.x + float(shown.front().dimensions.width),
                                         at.y + float(shown.front().dimensions.height)};
      EXPECT_TRUE(corva::math::lies_within(word, screen))
          << id << ": the word at (" << word.left << ", " << word.top << ")-(" << word.right << ", " << word.bottom
          << ")";
    }
  }
}

// The night's first hint points its arrow at the lantern, the find to take
// first, while it lies in the scene; then at the finds' slots.
TEST_F(SearchHintsTest, TheNightsFirstHintPointsAtTheLanternUntilItIsTaken) {
  StartNightLevel();
  const auto lantern = Bounds("storm-lantern");
  EXPECT_EQ(impl().tutorial_arrow_subject("hidden-level-activated"), lantern);
  impl().take_item(Find("storm-lantern"));
  const auto slots = gui::screen_box(*impl().interface->mission_view());
  EXPECT_EQ(impl().tutorial_arrow_subject("hidden-level-activated"), slots);
  EXPECT_EQ(impl().tutorial_arrow_subject("hint-activated"), slots) << "the day's hint, the slots";
}

// Gone with the desktop: the custom cursor's picture and the cursor itself.
TEST_F(ItemCursorDesktopTest, TheDesktopGivesThePointerBackWhenItGoes) {
  StartNightLevel();
  searching->activate();
  ASSERT_EQ(screens().cursor(), gui::ItemCursorControl::custom_cursor);
  ASSERT_NE(app->cursorDrawers[gui::ItemCursorControl::custom_cursor], nullptr);
  searching->stop_level();
  searching.reset();
  EXPECT_EQ(screens().cursor(), gui::ItemCursorControl::standard_cursor);
  EXPECT_EQ(app->cursorDrawers[gui::ItemCursorControl::custom_cursor], nullptr);
}

// With the active lantern still to find, a hint always points at it; then
// at the visible items still wanted, at random, never at a hidden one.
TEST_F(SearchHintsTest, AHintPrefersTheActiveItemAndNeverAHiddenOne) {
  StartNightLevel();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(impl().choose_hint_item(), "storm-lantern");

  impl().take_item(Find("storm-lantern"));
  std::set<std::string> hinted;
  for (int i = 0; i < 200; ++i) hinted.insert(impl().choose_hint_item());
  const std::set<std::string> visible_wanted = {"starfish-red", "starfish-blue", "starfish-orange", "message-bottle",
                                                "seaweed-clump", "driftwood-chest"};
  EXPECT_EQ(hinted, visible_wanted);
}

// The hint rings the lantern with stars along its outline, about
// "item_disappearing_stars_max" of them, over every other control, with its
// cue; the stars shine long enough to be seen and followed (two seconds at
// the least) and go after their play time.
TEST_F(SearchHintsTest, AHintRingsTheItemWithStarsThatFade) {
  StartNightLevel();
  cues = std::make_unique<CueJournal>();
  impl().on_hint();
  const unsigned stars = impl().effect_renderers.count();
  EXPECT_GE(stars, 50u);
  EXPECT_LE(stars, 110u);
  const auto lantern = Bounds("storm-lantern");
  for (unsigned i = 0; i < stars; ++i) {
    const auto star = std::dynamic_pointer_cast<gui::AnimationSpotRenderer>(impl().effect_renderers.renderer(i));
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(lantern.contains(corva::math::round_to_point2(star->position()))) << i;
  }
  EXPECT_EQ(cues->count("on_hint"), 1);
  EXPECT_EQ(searching->widget().children.back(), &impl().effects_drawer.widget());
  const auto all_finished = [this] {
    for (unsigned i = 0; i < impl().effect_renderers.count(); ++i)
      if (!impl().effect_renderers.renderer(i)->is_finished()) return false;
    return true;
  };
  EXPECT_FALSE(SearchFramesUntil(all_finished, 2.0f)) << "still shining two seconds on";
  const float play_time = corva::tidewell::logic::config_keys::game_item_disappearing_star_play_time.value();
  EXPECT_TRUE(SearchFramesUntil(all_finished, play_time - 2.0f + 0.1f)) << "a star plays for its play time";
}

// A hint with nothing visible to point at shows nothing and is silent.
TEST_F(SearchHintsTest, AHintWithNothingVisibleShowsNothing) {
  StartNightLevel();
  cues = std::make_unique<CueJournal>();
  std::vector<std::string> all;
  for (const Item& item : *searching->items()) all.push_back(item->name());
  impl().set_items_visible(all, false);
  impl().on_hint();
  EXPECT_EQ(impl().effect_renderers.count(), 0u);
  EXPECT_EQ(cues->count("on_hint"), 0);
}

// The panel's hint reaches the desktop: the stars show, and when the hint
// has recharged its cue sounds.
TEST_F(SearchHintsTest, ThePanelsHintShowsStarsAndItsRechargeIsHeard) {
  StartNightLevel();
  cues = std::make_unique<CueJournal>();
  gui::HintControl& hint = impl().interface->hint_control();
  ASSERT_TRUE(hint.is_charged());
  controls_test::ClickButton(input, hint.button(), {20, 20});
  EXPECT_GT(impl().effect_renderers.count(), 0u);
  EXPECT_EQ(cues->count("hint-charged"), 0);
  EXPECT_TRUE(SearchFramesUntil([this] { return cues->count("hint-charged") == 1; }, hint.recharge_time() + 1));
}

// The hint's stars under settings of every kind: a step that is no positive
// number counts as a pixel (it never moved on before), an interval longer
// than the outline leaves one star at the start of each outline, and no
// hint floods the frame.
struct StarSettings {
  const char* name;
  const char* stars_max;
  const char* interval;
  unsigned least;
  unsigned most;
};

class SearchHintsStarsTest : public SearchItemsTest, public ::testing::WithParamInterface<StarSettings> {
 protected:
  void SetUp() override {
    SearchDesktopFixture::SetUp();
    Configure("game", std::string("item_disappearing_stars_max=\"") + GetParam().stars_max +
                          "\" item_disappearing_stars_interval=\"" + GetParam().interval + "\"");
    StartGame();
  }
};

TEST_P(SearchHintsStarsTest, AnySettingsRingTheItemWithABoundedNumberOfStars) {
  StartNightLevel();
  impl().on_hint();
  EXPECT_GE(impl().effect_renderers.count(), GetParam().least);
  EXPECT_LE(impl().effect_renderers.count(), GetParam().most);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SearchHintsStarsTest,
    ::testing::Values(StarSettings{"NegativeMaxAndNoInterval", "-1", "0", 100, 900},
                      StarSettings{"NegativeInterval", "100", "-5", 90, 110},
                      StarSettings{"NoMax", "0", "0", 1, 4},
                      StarSettings{"IntervalBeyondTheOutline", "100", "100000", 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// On the 3-D display a find flies the panel's coins (as many as
// "max_coins") to the item's slot, and they go once landed; the software
// display flies none.
class SearchItemsCoinsTest : public SearchItemsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SearchDesktopFixture::SetUp();
    ConfigureUser("screen", std::string("full_screen=\"false\" acceleration_3d=\"") + (GetParam() ? "true" : "false") +
                                "\"");
    StartGame();
  }
};

TEST_P(SearchItemsCoinsTest, AFindFliesCoinsToItsSlotOnThe3dDisplay) {
  StartNightLevel();
  ASSERT_EQ(screens().is_3d(), GetParam());
  impl().take_item(Find("storm-lantern"));
  const int coins = impl().interface->coins_in_flight();
  if (!GetParam()) {
    EXPECT_EQ(coins, 0);
    return;
  }
  EXPECT_EQ(coins, 5);
  EXPECT_TRUE(SearchFramesUntil([this] { return impl().interface->coins_in_flight() == 0; }, 10));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, SearchItemsCoinsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Direct3D" : "Software"; });

}  // namespace
}  // namespace screens_test
