// The shark on a resort level's desktop, on the packed sample content: its
// fin runs first, the shark follows along its own path, clicks hit it, the
// rescuer throws as the hits fill their steps, the shark frightens customers
// and dives when beaten; the cues are heard through the sound host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/Session.hpp"
#include "corva/kite/PositionsPath.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/RescuerAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectActionController.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/SharkFearEffectRenderer.hpp"
#include "gui/desktop/LevelMaps.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/renderers/TrajectorySpotRenderer.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameActionListener.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "screens/game_desktop_fixture.hpp"
#include "screens/support/cue_journal.hpp"

namespace screens_test {
namespace {

namespace logic = corva::tidewell::logic;
namespace kite = corva::kite;
using Point = corva::math::Point2<int>;

const LevelId shark_level{"driftwood-cove", 4};

// Keeps the customers that come and the bonuses of sharks that come and
// of any that end.
class Watch : public logic::GameActionListener {
 public:
  void on_game_action(const logic::GameAction& action) override {
    if (action.kind() == logic::customer_appeared && action.payload())
      customers.push_back(action.data<logic::GameActionCustomerAppeared>().customer);
    if (action.kind() == logic::bonus_appeared && action.payload())
      if (auto shark = std::dynamic_pointer_cast<logic::SharkBonus>(action.data<logic::GameActionBonusAppeared>().bonus))
        sharks.push_back(shark);
    if (action.kind() == logic::bonus_disappeared && action.payload())
      gone.push_back(action.data<logic::GameActionBonusDisappeared>().bonus);
  }
  bool is_finished() override { return false; }

  std::vector<std::shared_ptr<logic::Customer>> customers;
  std::vector<std::shared_ptr<logic::SharkBonus>> sharks;
  std::vector<std::shared_ptr<logic::BonusBase>> gone;
};

class SharkDesktopTest : public GameDesktopFixture {
 protected:
  void TearDown() override {
    cues.reset();
    watch.reset();
    GameDesktopFixture::TearDown();
  }

  void StartSharkLevel(const LevelId& level = shark_level) {
    StartGame();
    StartLevel(level);
    cues = std::make_unique<CueJournal>();
    watch = std::make_shared<Watch>();
    desktop->add_listener(watch);
  }

  logic::Game& game() const { return desktop->game(); }

  void SetSharkHits(int max_hits) {
    logic::GameParameters parameters = game().parameters();
    parameters.shark_damage_hits = max_hits;
    game().set_parameters(parameters);
  }

  // A shark bonus that comes into the level as the logic brings one; the
  // bonus itself is not stepped, so the shark only does what the test makes
  // it do. The fin is on its way afterwards.
  std::shared_ptr<logic::SharkBonus> SendShark(int max_hits) {
    SetSharkHits(max_hits);
    auto bonus = std::make_shared<logic::SharkBonus>();
    game().attach(bonus);
    bonus->on_attach();
    game().add_action(logic::make_game_action_bonus_appeared(bonus));
    Frame(frame_time);
    return bonus;
  }

  std::shared_ptr<gui::TrajectorySpotRenderer> LastFin() const {
    std::shared_ptr<gui::TrajectorySpotRenderer> fin;
    for (const auto& renderer : Renderers())
      if (auto found = std::dynamic_pointer_cast<gui::TrajectorySpotRenderer>(renderer)) fin = found;
    return fin;
  }

  static bool HasViews(const logic::Shark& shark) { return gui::subject_common_property(shark) != nullptr; }

  bool WaitForShark(const std::shared_ptr<logic::SharkBonus>& bonus) {
    return FramesUntil([&] { return HasViews(*bonus->shark()); }, 30);
  }

  // The shark has swum a frame with its views.
  std::shared_ptr<logic::SharkBonus> SharkOnTheWater(int max_hits) {
    auto bonus = SendShark(max_hits);
    EXPECT_TRUE(WaitForShark(bonus));
    Frame(frame_time);
    return bonus;
  }

  // Ends a shark's visit as the logic ends it.
  void Dismiss(const std::shared_ptr<logic::SharkBonus>& bonus) {
    bonus->on_detach();
    game().detach(bonus);
  }

  static void Click(const logic::Obj& object, const Point& at = {500, 80}) {
    gui::obj_selector_property(object)->select(at);
  }

  int Count(const std::function<bool(const std::shared_ptr<gui::BasicRenderer>&)>& which) const {
    int n = 0;
    for (const auto& renderer : Renderers()) n += which(renderer);
    return n;
  }

  std::shared_ptr<logic::Customer> NextCustomer() {
    const std::size_t seen = watch->customers.size();
    FramesUntil([&] { return watch->customers.size() > seen; }, 60);
    return watch->customers.size() > seen ? watch->customers.back() : nullptr;
  }

  std::unique_ptr<CueJournal> cues;
  std::shared_ptr<Watch> watch;
};

Point PointOf(const kite::PositionsPath::Point& point) { return {point.x, point.y}; }


// The level as it is played: the fin runs while the shark waits, then the
// shark swims with its views; clicked to its limit it dives, is finished
// and leaves the level. Only shark levels have the fright renderer.
TEST_F(SharkDesktopTest, ASharkComesAfterItsFinAndIsDrivenOffByClicks) {
  StartSharkLevel();
  EXPECT_EQ(CountOf<gui::SharkFearEffectRenderer>(), 1);
  SetSharkHits(3);
  ASSERT_TRUE(FramesUntil([&] { return !watch->sharks.empty(); }, 150)) << "the level's first shark comes";
  EXPECT_NE(LastFin(), nullptr);
  const std::shared_ptr<logic::Shark> shark = watch->sharks.front()->shark();
  EXPECT_FALSE(HasViews(*shark)) << "the shark waits for its fin";
  ASSERT_TRUE(FramesUntil([&] { return HasViews(*shark); }, 30)) << "the shark follows its fin";
  ASSERT_NE(gui::obj_selector_property(*shark), nullptr);
  EXPECT_FALSE(gui::obj_renderer(*shark).expired());
  const corva::math::Point2<float> entered = shark->position();
  FramesUntil([] { return false; }, 1);
  EXPECT_GT(Distance(shark->position(), {static_cast<int>(entered.x), static_cast<int>(entered.y)}), 10.0f)
      << "it swims along its path";

  for (int hit = 0; hit < 3; ++hit) Click(*shark);
  EXPECT_EQ(cues->count("shark-selected"), 3);
  ASSERT_TRUE(FramesUntil([&] { return shark->has_dived(); }, 10)) << "beaten, it dives";
  EXPECT_FALSE(gui::obj_selector_property(*shark)->is_selectable());
  EXPECT_EQ(cues->count("shark-dived"), 1);
  EXPECT_TRUE(FramesUntil([&] { return !watch->gone.empty(); }, 2)) << "its visit ends";
  EXPECT_TRUE(FramesUntil([&] { return !shark->in_game(); }, 2));
}

TEST_F(SharkDesktopTest, ALevelWithoutSharksHasNoFrightRenderer) {
  StartSharkLevel({"driftwood-cove", 0});
  EXPECT_EQ(CountOf<gui::SharkFearEffectRenderer>(), 0);
}

// The shark comes in where its fin went under: a fin running backwards
// brings it in at the first point of the shark's path, heading for the last.
// The ends are read from the level's path for every shark (they once stayed
// those of the first shark of the process), so a changed path moves them.
TEST_F(SharkDesktopTest, TheSharkEntersAtTheEndOfItsPathWhereTheFinWent) {
  StartSharkLevel();
  gui::PositionsMap& lane = desktop->level_maps().shark_positions_map();
  const kite::PositionsPath original = lane.path();
  std::vector<bool> directions;
  for (int shift = 0; shift < 240; shift += 40) {
    kite::PositionsPath path = original;
    path.translate({shift, shift / 4});
    lane.set_path(path);
    const auto bonus = SendShark(5);
    const bool backwards = LastFin()->is_backwards();
    directions.push_back(backwards);
    ASSERT_TRUE(WaitForShark(bonus));
    const Point first = PointOf(lane.first_position());
    const Point last = PointOf(lane.last_position());
    EXPECT_LT(Distance(bonus->shark()->position(), backwards ? first : last), 2.0f) << shift;
    const float to_end = Distance(bonus->shark()->position(), backwards ? last : first);
    FramesUntil([] { return false; }, 1);
    EXPECT_LT(Distance(bonus->shark()->position(), backwards ? last : first), to_end) << shift;
    Dismiss(bonus);
  }
  EXPECT_NE(std::count(directions.begin(), directions.end(), true), 0) << "some fin ran backwards";
  EXPECT_NE(std::count(directions.begin(), directions.end(), false), 0) << "some fin ran forwards";
}

// With 4 steps and 10 hits to take, clicks 3, 5, 8 and 10 fill a step (a
// throw, "shark-inc-circle", the shark above the scene); every click plays
// "shark-selected" and shows a splash; clicks past the limit fill none. A
// shark that can take no hit once divided zero by zero: it fills no step.
TEST_F(SharkDesktopTest, HitsFillTheirStepsUpToTheLimit) {
  StartSharkLevel();
  struct Case {
    int max_hits;
    int clicks;
    std::vector<int> crossing;
  };
  for (const Case& c : {Case{10, 12, {3, 5, 8, 10}}, Case{0, 3, {}}, Case{1, 2, {1}}}) {
    const auto bonus = SharkOnTheWater(c.max_hits);
    const std::shared_ptr<logic::Shark> shark = bonus->shark();
    const int selected = cues->count("shark-selected");
    const int splashes = CountOf<gui::AnimationSpotRenderer>();
    std::vector<int> crossed;
    for (int click = 1; click <= c.clicks; ++click) {
      const int before = cues->count("shark-inc-circle");
      Click(*shark);
      if (cues->count("shark-inc-circle") > before) crossed.push_back(click);
    }
    EXPECT_EQ(crossed, c.crossing) << c.max_hits;
    EXPECT_EQ(shark->hits(), std::min(c.clicks, c.max_hits));
    EXPECT_EQ(cues->count("shark-selected") - selected, c.clicks);
    EXPECT_EQ(CountOf<gui::AnimationSpotRenderer>() - splashes, c.clicks);
    EXPECT_EQ(gui::obj_renderer(*shark).lock()->layer(),
              c.crossing.empty() ? gui::BasicRenderer::scene_layer : gui::BasicRenderer::overlay_layer);
    Dismiss(bonus);
  }
}

// The rescuer throws towards the shark: down-right when it stands right of
// the shark, down-left otherwise, also when level with it.
TEST_F(SharkDesktopTest, TheRescuerThrowsTowardsTheShark) {
  StartSharkLevel();
  Frame(frame_time);
  const std::shared_ptr<logic::Rescuer>& rescuer = game().rescuer();
  ASSERT_NE(rescuer, nullptr);
  const auto animation = gui::rescuer_animation_controller(rescuer);
  ASSERT_NE(animation, nullptr) << "the level has a tower";
  struct Case {
    float shark_dx;
    int direction;
  };
  for (const Case& c : {Case{-30, gui::direction_down_right}, Case{0, gui::direction_down_left},
                        Case{30, gui::direction_down_left}}) {
    const auto bonus = SharkOnTheWater(1);
    bonus->shark()->set_position(rescuer->position().x + c.shark_dx, 90);
    Click(*bonus->shark());
    EXPECT_EQ(animation->direction(), c.direction) << c.shark_dx;
    EXPECT_TRUE(desktop->subject_action_controller(1).has_action(rescuer)) << "it throws";
    FramesUntil([&] { return !desktop->subject_action_controller(1).has_action(rescuer); }, 10);
    Dismiss(bonus);
  }
}

// Only a tower upgrade with its data pays for a shark driven off; the shark
// can no longer be clicked once it dives, and is marked dived when the dive
// has played.
TEST_F(SharkDesktopTest, ADivePaysOnlyWithATowerUpgradeAndEndsTheShark) {
  StartSharkLevel();
  const int unpaid = campaign()->money();
  auto bonus = SharkOnTheWater(2);
  game().add_action(logic::make_game_action_shark_wants_to_dive(bonus->shark()));
  Frame(frame_time);
  EXPECT_FALSE(gui::obj_selector_property(*bonus->shark())->is_selectable());
  EXPECT_EQ(campaign()->money(), unpaid) << "the first tower's data pays nothing";
  EXPECT_TRUE(FramesUntil([&] { return bonus->shark()->has_dived(); }, 10));
  EXPECT_EQ(cues->count("shark-dived"), 1);
  Dismiss(bonus);

  std::vector<core::BuildingUpgrade> offers;
  session().available_building_upgrades(shark_level.beach, offers);
  const auto lookout = std::find_if(offers.begin(), offers.end(), [](const core::BuildingUpgrade& upgrade) {
    return upgrade.building_id() == "lookout-tower";
  });
  ASSERT_NE(lookout, offers.end());
  campaign()->add_building_upgrade(shark_level.beach, *lookout);
  bonus = SharkOnTheWater(2);
  const int before = campaign()->money();
  game().add_action(logic::make_game_action_shark_wants_to_dive(bonus->shark()));
  Frame(frame_time);
  EXPECT_EQ(campaign()->money(), before + 15);
  Dismiss(bonus);
}

// A shark frightening a customer turns to it and makes it unclickable, with
// its fright shown; letting go restores both and the shark's heading.
TEST_F(SharkDesktopTest, ScaringHoldsTheCustomerUntilTheSharkLetsGo) {
  StartSharkLevel();
  const auto bonus = SharkOnTheWater(5);
  const std::shared_ptr<logic::Shark> shark = bonus->shark();
  const std::shared_ptr<logic::Customer> customer = NextCustomer();
  ASSERT_NE(customer, nullptr);
  ASSERT_TRUE(gui::obj_selector_property(*customer)->is_selectable());
  const auto trajectory = gui::subject_trajectory_controller(*shark);
  const int heading = trajectory->direction();
  const auto fear = std::dynamic_pointer_cast<gui::SharkFearEffectRenderer>([&] {
    for (const auto& renderer : Renderers())
      if (std::dynamic_pointer_cast<gui::SharkFearEffectRenderer>(renderer)) return renderer;
    return std::shared_ptr<gui::BasicRenderer>();
  }());
  ASSERT_NE(fear, nullptr);

  game().add_action(logic::make_game_action_shark_select_customer(bonus, customer, 30.0f));
  Frame(frame_time);
  EXPECT_FALSE(gui::obj_selector_property(*customer)->is_selectable());
  EXPECT_EQ(trajectory->direction(), customer->position().x < shark->position().x ? gui::direction_up_left
                                                                                   : gui::direction_up_right);
  EXPECT_TRUE(desktop->subject_action_controller(0).has_action(shark));
  EXPECT_NE(fear->effect_of(shark), nullptr);
  EXPECT_EQ(cues->count("shark-scaring"), 1);

  game().add_action(logic::make_game_action_shark_reset_customer(bonus, customer));
  Frame(frame_time);
  EXPECT_TRUE(gui::obj_selector_property(*customer)->is_selectable());
  EXPECT_FALSE(desktop->subject_action_controller(0).has_action(shark));
  EXPECT_EQ(trajectory->direction(), heading);
  EXPECT_EQ(fear->effect_of(shark), nullptr);
}

// Beaten while frightening, the shark is told to dive and then, in the same
// batch, to let its customer go. Letting go once stopped the dive as well:
// the shark stayed frozen and never dived. The fright goes with the dive.
TEST_F(SharkDesktopTest, LettingGoDoesNotStopTheDive) {
  StartSharkLevel();
  const auto bonus = SharkOnTheWater(5);
  const std::shared_ptr<logic::Customer> customer = NextCustomer();
  ASSERT_NE(customer, nullptr);
  game().add_action(logic::make_game_action_shark_select_customer(bonus, customer, 30.0f));
  Frame(frame_time);
  game().add_action(logic::make_game_action_shark_wants_to_dive(bonus->shark()));
  game().add_action(logic::make_game_action_shark_reset_customer(bonus, customer));
  Frame(frame_time);
  EXPECT_EQ(CountOf<gui::SharkFearEffectRenderer>(), 1);
  EXPECT_TRUE(gui::obj_selector_property(*customer)->is_selectable());
  EXPECT_TRUE(FramesUntil([&] { return bonus->shark()->has_dived(); }, 10));
}

}  // namespace
}  // namespace screens_test
