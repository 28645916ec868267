// The mission views: the creator's table, the views of every resort mission
// kind with their task slots, composite views, the arranger that places the
// slots on the skin's points, and the task slot's pulse once a task is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "gui/controls/CompositeMissionView.hpp"
#include "gui/controls/MissionControlArranger.hpp"
#include "gui/controls/MissionTaskSlotControl.hpp"
#include "gui/controls/MissionViewCreator.hpp"
#include "gui/controls/MoneyMissionView.hpp"
#include "gui/controls/ServedCustomerKindMissionView.hpp"
#include "gui/controls/ServedCustomersKindMissionView.hpp"
#include "gui/controls/ServedCustomersMissionView.hpp"
#include "gui/controls/TookItemMissionView.hpp"
#include "gui/controls/TookItemsMissionView.hpp"
#include "gui/cue_recorder.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/ServedCustomersKindMission.hpp"
#include "logic/ServedCustomersMission.hpp"
#include "logic/TookItemMission.hpp"
#include "logic/TookItemsMission.hpp"
#include "session/sample_session.hpp"

namespace corva::tidewell::gui {
namespace {

using Point = math::Point2<int>;

// Builds the skin node of one task slot as text: 120 x 40 with its icon at (4, 6). The extra text
// lands inside the node after the icon, which is how one mission below gets a background of its
// own.
std::string slot_node(const std::string& name, const std::string& icon, const std::string& extra = "") {
  return "<" + name + " dimensions=\"120; 40\"><icon path=\"" + icon + "\" position=\"4; 6\"/>" + extra + "</" +
         name + ">";
}

// Wraps three copies of one slot node as slot-0 to slot-2, enough for the longest task list used
// here. The icon path keeps its %...% mark, so the three nodes are alike and the task's kind
// decides which picture is asked for.
std::string task_list_node(const std::string& name, const std::string& icon) {
  std::string slots;
  for (int i = 0; i < 3; ++i) {
    const std::string slot = "slot-" + std::to_string(i);
    slots += "<" + slot + ">" + slot_node("task-slot-control", icon) + "</" + slot + ">";
  }
  return "<" + name + "><slots>" + slots + "</slots></" + name + ">";
}

// Every picture the application gives is 2 x 2; the complete icon is drawn
// at 1.3 times that and more only in its pulse.
const std::string skin_body =
    "<task-slot-control><background path=\"shared-background.png\"/>"
    "<complete-icon path=\"complete.png\" position=\"50; 10\"/></task-slot-control>"
    "<particles><mission-task-complete path=\"spark.png\"/></particles>"
    "<game><sounds><mission-task-complete path=\"Sounds/task-done.wav\"/></sounds><interface>"
    "<money-mission>" + slot_node("task-slot-control", "coin.png") + "</money-mission>"
    "<served-customers-mission>" +
    slot_node("task-slot-control", "guests.png", "<background path=\"own-background.png\"/>") +
    "</served-customers-mission>"
    "<served-customer-kind-mission>" + slot_node("task-slot-control", "customers/%kind%.png") +
    "</served-customer-kind-mission>"
    "<took-item-mission>" + slot_node("task-slot-control", "items/%item-id%.png") + "</took-item-mission>" +
    task_list_node("served-customers-kind-mission", "customers/%customer-kind%.png") +
    task_list_node("took-items-mission", "items/%item-id%.png") +
    "</interface></game>"
    "<arranger><slot.00001 position=\"10; 20\"/><slot.00002 position=\"10; 70\"/>"
    "<slot.00003 position=\"10; 120\"/><slot.00005 position=\"99; 99\"/></arranger>"
    "<short-arranger><slot. position=\"5; 5\"/></short-arranger>";

// The third member of each task starts at 0, so a fresh list has its whole target left to do:
// {item_juice, 2} is first shown as 2.
std::vector<logic::MissionTask> tasks(std::initializer_list<std::pair<int, unsigned>> kinds_and_targets) {
  std::vector<logic::MissionTask> list;
  for (const auto& [kind, target] : kinds_and_targets) list.push_back({kind, target, 0});
  return list;
}

// The list is local and dies on return while the mission lives on, so the tests rely on the
// mission keeping no pointer into it.
std::shared_ptr<logic::TookItemsMission> took_items(std::initializer_list<std::pair<int, unsigned>> wanted) {
  const auto list = tasks(wanted);
  return std::make_shared<logic::TookItemsMission>(list.data(), static_cast<int>(list.size()));
}

// Feeds the mission one action per call, so taking 3 runs process_actions three times with an
// array of one. The item is made from the kind's name, and the two pointers before it are null
// because the count needs neither.
void take(logic::MissionBase& mission, logic::ItemKind kind, int times = 1) {
  for (int i = 0; i < times; ++i) {
    const logic::GameAction action = logic::make_game_action_customer_took_item(
        nullptr, nullptr, std::make_shared<logic::Item>(logic::name_of(kind)));
    mission.process_actions(&action, 1);
  }
}

// Shared set-up of all the tests here: the skin above, a fixed pulse step, a recorder for sound
// cues and a 400 x 300 parent for the views. Views and slots are made inside the test bodies, so
// they are gone before the parent is.
class MissionViewFixture : public loader_test::LoaderTest {
 protected:
  MissionViewFixture() : LoaderTest(skin_body) {
    // Has to come before the first view or slot: their sizes, icons and points come from this
    // skin.
    registry.get().load(kite::common_property_manager_id, folder.path() + "/skin-properties.xml");
    session_test::reset_configuration();
    // Set after the reset, which would otherwise wipe it. The pulse timings expected below are
    // worked out from this step of 0.02.
    session_test::configure("app/@dt", 0.02f);
    parent.set_dimensions({400, 300});
  }
  // The configuration outlives the fixture, so the step is cleared here and cannot leak into the
  // next test.
  ~MissionViewFixture() override { session_test::reset_configuration(); }

  // Makes the view through the creator, as a child of the fixture's parent. View kind 0 serves the
  // tests that do not care which of the kinds 0, 1 and 2 they get.
  std::shared_ptr<MissionViewBase> view_of(const std::shared_ptr<logic::MissionBase>& mission, int view_kind = 0) {
    return MissionViewCreator().create(view_kind, &parent, nullptr, mission);
  }

  // The cast is to a reference, so a slot of another class throws std::bad_cast and fails the test
  // instead of handing back a null pointer.
  static MissionTaskSlotControl& slot(const MissionViewBase& view, int index = 0) {
    return dynamic_cast<MissionTaskSlotControl&>(*view.task_slot(index));
  }

  // Compares name endings, so a caller may leave out the leading folders. The list is taken into a
  // local first, so that both iterators belong to the same vector.
  bool loaded(const std::string& ending) const {
    const std::vector<std::string> loads = app.loads();
    return std::any_of(loads.begin(), loads.end(), [&](const std::string& name) { return name.ends_with(ending); });
  }

  // The skin names the cue as Sounds/task-done.wav; the recorder knows it with the data/ folder in
  // front.
  int cues_played() const {
    return host.count("data/Sounds/task-done.wav");
  }

  gui_test::CueRecorder host;
  kite::Control parent;
};

using MissionViewTest = MissionViewFixture;
using MissionViewKinds = MissionViewFixture;
using MissionTaskSlotTest = MissionViewFixture;

// ---- The creator ----------------------------------------------------------

TEST_F(MissionViewTest, TheCreatorRaisesForAViewKindOrAMissionKindWithoutAView) {
  const auto money = std::make_shared<logic::MoneyMission>(100);
  // A null message marks the case that must succeed: a composite mission without parts still gets
  // a view. The bad view kinds come with a good mission and the null missions with a good view
  // kind, so each error has a single cause.
  const struct {
    int view_kind;
    std::shared_ptr<logic::MissionBase> mission;
    const char* message;
  } cases[] = {
      {3, money, "Attempt to create mission view by invalid view kind"},
      {-1, money, "Attempt to create mission view by invalid view kind"},
      {0, std::make_shared<logic::CompositeMission>(), nullptr},
      {1, nullptr, "Attempt to create mission view by non-existent mission kind"},
      {2, nullptr, "Attempt to create mission view by non-existent mission kind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view_kind);
    if (c.message == nullptr) {
      EXPECT_NE(view_of(c.mission, c.view_kind), nullptr);
      continue;
    }
    try {
      view_of(c.mission, c.view_kind);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST_F(MissionViewTest, AViewOfAnotherMissionClassRaisesAndLeavesNothingInTheParent) {
  const auto served = std::make_shared<logic::ServedCustomersMission>(5);
  // The classes are constructed directly, since the creator picks the class from the mission and
  // could not produce such a mismatch. The calls are wrapped in functions so that one try block
  // can check the same message for all three.
  const std::vector<std::function<void()>> makes = {
      [&] { MoneyMissionView(0, &parent, nullptr, served); },
      [&] { TookItemsMissionView(0, &parent, nullptr, served); },
      [&] { CompositeMissionView(0, &parent, nullptr, served); },
  };
  for (const auto& make : makes) {
    try {
      make();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "An attempt to create a view of the mission with the invalid mission");
    }
  }
}

// ---- Every kind of view ---------------------------------------------------

TEST_F(MissionViewKinds, EachMissionKindGetsItsViewWithTheRemainingCountAndItsIcon) {
  // Progress is made before the views exist, so a new view has to start from the mission's state:
  // 3 of 8 ice creams taken leaves 5, and 120 of 500 earned leaves 380.
  const auto kind_mission = std::make_shared<logic::ServedCustomerKindMission>(logic::customer_muscularman, 6);
  const auto item_mission = std::make_shared<logic::TookItemMission>(logic::item_ice_cream, 8);
  take(*item_mission, logic::item_ice_cream, 3);
  const auto money = std::make_shared<logic::MoneyMission>(500);
  money->add_money(120);
  // The temporary vector lives until the end of this whole statement, so its data pointer is good
  // while the constructor runs.
  const auto list = std::make_shared<logic::ServedCustomersKindMission>(
      tasks({{logic::customer_girl, 2}, {logic::customer_macho, 4}}).data(), 2);
  const struct {
    std::shared_ptr<logic::MissionBase> mission;
    const std::type_info& view;
    std::vector<std::wstring> texts;
    const char* icon;  // the end of a picture's name that a slot asked for
  } cases[] = {
      {money, typeid(MoneyMissionView), {L"380"}, "data/coin.png"},
      {std::make_shared<logic::ServedCustomersMission>(18), typeid(ServedCustomersMissionView), {L"18"},
       "data/guests.png"},
      {kind_mission, typeid(ServedCustomerKindMissionView), {L"6"}, "customers/muscularman.png"},
      {item_mission, typeid(TookItemMissionView), {L"5"}, "items/ice-cream.png"},
      {list, typeid(ServedCustomersKindMissionView), {L"2", L"4"}, "customers/macho.png"},
      {took_items({{logic::item_juice, 1}, {logic::item_toy, 2}, {logic::item_cocktail, 3}}),
       typeid(TookItemsMissionView), {L"1", L"2", L"3"}, "items/cocktail.png"},
  };
  // The same six missions are shown again in each view kind. Showing one must not change its
  // progress, or the counts expected in the second and third rounds would be off.
  for (const int view_kind : {0, 1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.view.name() + std::string(" in view kind ") + std::to_string(view_kind));
      const std::shared_ptr<MissionViewBase> view = view_of(c.mission, view_kind);
      // typeid gives the dynamic class only for an object, not for a pointer to it; the reference
      // supplies that object without a call inside typeid.
      const MissionViewBase& shown = *view;
      EXPECT_EQ(typeid(shown), c.view);
      EXPECT_EQ(view->parent(), &parent);
      EXPECT_EQ(view->position(), (Point{0, 0}));
      view->refresh(0.02f);
      // Stops the test on a wrong count, because the loop indexes the expected texts by slot and
      // extra slots would read past their end.
      ASSERT_EQ(view->task_slots_count(), static_cast<int>(c.texts.size()));
      for (int i = 0; i < view->task_slots_count(); ++i) {
        EXPECT_EQ(slot(*view, i).text(), c.texts[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(slot(*view, i).parent(), view.get());
        EXPECT_EQ(slot(*view, i).dimensions(), (math::Dimensions2<int>{120, 40}));
      }
      // One picture stands for the whole case. For the lists it belongs to the last task, macho or
      // cocktail, so finding it shows that the later slots fill in their own kind too.
      EXPECT_TRUE(loaded(c.icon));
    }
  }
}

TEST_F(MissionViewKinds, ASingleTaskViewCountsDownToZeroAndThenTurnsCompleteOnce) {
  const auto money = std::make_shared<logic::MoneyMission>(500);
  // Made before any money comes in, so each new text below has to come from a refresh that reads
  // the mission again.
  const auto view = view_of(money);
  money->add_money(120);
  view->refresh(0);
  EXPECT_EQ(slot(*view).text(), L"380");
  EXPECT_FALSE(slot(*view).is_complete());
  // 120 + 380 reaches 500 exactly: the remainder is 0 and the slot turns complete at this refresh.
  money->add_money(380);
  view->refresh(0);
  EXPECT_EQ(slot(*view).text(), L"0");
  EXPECT_TRUE(slot(*view).is_complete());
  money->add_money(50);
  view->refresh(0);
  EXPECT_EQ(slot(*view).text(), L"0") << "the mission keeps its sum at the target";
  // Two refreshes have now seen the mission at its target, yet the cue sounded once: the slot
  // ignores a second completion.
  EXPECT_EQ(cues_played(), 1);
  EXPECT_EQ(view->task_slot(5), view->task_slot(0)) << "a single-task view has one slot whatever the index";
}

// Several customers may end their stay in one frame: a served count with no
// upper limit steps over its target between two refreshes.
TEST_F(MissionViewKinds, AServedCountThatStepsOverItsTargetStillCompletesTheTask) {
  const auto served = std::make_shared<logic::ServedCustomersMission>(2);
  const auto view = view_of(served);
  view->refresh(0);
  std::vector<logic::GameAction> stays;
  for (int i = 0; i < 3; ++i) {
    auto customer = std::make_shared<logic::Customer>(logic::customer_woman);
    customer->set_waiting_time(10);
    stays.push_back(logic::make_game_action_customer_finish_operate(customer));
  }
  // All three stays go in with one call and no refresh between, so the view sees the count jump
  // from 0 to 3. A check for exactly 2 would miss it.
  served->process_actions(stays.data(), static_cast<int>(stays.size()));
  ASSERT_EQ(served->served(), 3u);
  view->refresh(0);
  EXPECT_TRUE(slot(*view).is_complete());
}

TEST_F(MissionViewKinds, ATaskListViewRewritesItsSlotsOnlyWhenTheMissionProgressed) {
  const auto mission = took_items({{logic::item_juice, 2}, {logic::item_toy, 1}, {logic::item_cocktail, 3}});
  const auto view = view_of(mission);
  view->refresh(0);
  ASSERT_EQ(slot(*view, 1).text(), L"1");
  // A probe: the mark survives as long as the view leaves the slot alone, and any rewrite replaces
  // it with the count.
  slot(*view, 1).set_text(L"marked");
  view->refresh(0);
  EXPECT_EQ(slot(*view, 1).text(), L"marked") << "no progress, nothing rewritten";

  // Meets the toy task, 1 of 1, so slot 1 goes to 0 and loses the mark. Juice stays at 2, showing
  // that progress in one task does not touch the others.
  take(*mission, logic::item_toy);
  view->refresh(0);
  EXPECT_EQ(slot(*view, 0).text(), L"2");
  EXPECT_EQ(slot(*view, 1).text(), L"0");
  EXPECT_FALSE(slot(*view, 0).is_complete());
  EXPECT_TRUE(slot(*view, 1).is_complete()) << "only the task that reached its target";
  EXPECT_FALSE(slot(*view, 2).is_complete());

  // Completes the slots whatever their counts say. Slot 1 was complete already and stays silent,
  // so the cues add up to 1 + 2 = 3.
  view->complete_tasks();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(slot(*view, i).is_complete()) << i;
  EXPECT_EQ(cues_played(), 3);
}

// ---- Composite views and the arranger -------------------------------------

TEST_F(MissionViewTest, ACompositeViewListsItsPartsSlotsInOrderAndSizesThePartsWithItself) {
  // The parts bring 1, 2 and 1 slots, so the composite's indexes run 0 to 3: index 2 is the second
  // slot of the second part and index 3 the first slot of the third.
  auto composite = std::make_shared<logic::CompositeMission>();
  composite->add_mission(std::make_shared<logic::MoneyMission>(100));
  composite->add_mission(took_items({{logic::item_juice, 2}, {logic::item_toy, 1}}));
  composite->add_mission(std::make_shared<logic::ServedCustomersMission>(4));
  const auto view = view_of(composite, 2);
  view->refresh(0);
  ASSERT_EQ(view->task_slots_count(), 4);
  const std::vector<std::wstring> texts = {L"100", L"2", L"1", L"4"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slot(*view, i).text(), texts[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(view->task_slot(0)->parent()->parent(), view.get()) << "each part is a child of the composite view";

  // The new size has to reach the parts, which are the slots' parents. Indexes 1 and 2 share a
  // part, so that one is checked twice.
  view->set_dimensions({300, 90});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(view->task_slot(i)->parent()->dimensions(), (math::Dimensions2<int>{300, 90}));

  view->complete_tasks();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(slot(*view, i).is_complete()) << i;

  // With no parts there is nothing to place although the skin has points; arranging must simply
  // return.
  const auto empty = view_of(std::make_shared<logic::CompositeMission>());
  EXPECT_EQ(empty->task_slots_count(), 0);
  MissionControlArranger("root/arranger", empty).arrange();
}

TEST_F(MissionViewTest, TheArrangerReadsTheNumberedPointsUpToTheFirstGapAndPlacesOneSlotPerPoint) {
  // The first mission has two slots for three points, so the last point stays unused; the second
  // uses all three.
  const struct {
    std::shared_ptr<logic::MissionBase> mission;
    std::vector<Point> expected;
  } cases[] = {
      {took_items({{logic::item_juice, 1}, {logic::item_toy, 1}}), {{10, 20}, {10, 70}}},
      {took_items({{logic::item_juice, 1}, {logic::item_toy, 1}, {logic::item_ski, 1}}),
       {{10, 20}, {10, 70}, {10, 120}}},
  };
  for (const auto& c : cases) {
    const auto view = view_of(c.mission);
    MissionControlArranger arranger("root/arranger", view);
    // The skin has slot.00001 to slot.00003 and then slot.00005. Reading stops at the missing
    // 00004, so the point (99, 99) is not counted.
    EXPECT_EQ(arranger.points_count(), 3);
    arranger.arrange();
    for (int i = 0; i < view->task_slots_count(); ++i) {
      EXPECT_EQ(view->task_slot(i)->position(), c.expected[static_cast<std::size_t>(i)]) << i;
    }
  }
  // A node the skin lacks gives no points rather than an error. The null view does no harm here,
  // as nothing is arranged.
  EXPECT_EQ(MissionControlArranger("root/no-arranger", nullptr).points_count(), 0);
}

// A skin with fewer points than the view has slots must not be read past its end.
TEST_F(MissionViewTest, SlotsBeyondTheSkinsPointsKeepTheirPlaces) {
  const auto view = view_of(took_items({{logic::item_juice, 1}, {logic::item_toy, 1}, {logic::item_ski, 1}}));
  // Places unlike each other and unlike the skin's point, so that a slot moved by mistake would
  // show.
  view->task_slot(1)->set_position({7, 7});
  view->task_slot(2)->set_position({8, 8});
  MissionControlArranger arranger("root/short-arranger", view);
  // The one node there is called "slot." with no number behind it, and it still counts as a point.
  EXPECT_EQ(arranger.points_count(), 1);
  arranger.arrange();
  EXPECT_EQ(view->task_slot(0)->position(), (Point{5, 5}));
  EXPECT_EQ(view->task_slot(1)->position(), (Point{7, 7}));
  EXPECT_EQ(view->task_slot(2)->position(), (Point{8, 8}));
}

// ---- The task slot --------------------------------------------------------

TEST_F(MissionTaskSlotTest, ASlotWithoutABackgroundOfItsOwnTakesTheSharedOne) {
  MissionTaskSlotControl shared(parent, "root/game/interface/money-mission/task-slot-control");
  EXPECT_TRUE(loaded("data/shared-background.png"));
  // Must be asked before the second slot is made, since that one loads the very picture that has
  // to be absent here.
  EXPECT_FALSE(loaded("data/own-background.png"));
  MissionTaskSlotControl own(parent, "root/game/interface/served-customers-mission/task-slot-control");
  EXPECT_TRUE(loaded("data/own-background.png"));
  EXPECT_EQ(own.dimensions(), (math::Dimensions2<int>{120, 40}));
}

TEST_F(MissionTaskSlotTest, SetCompleteTakesEffectOnceWithOneCue) {
  MissionTaskSlotControl slot(parent, "root/game/interface/money-mission/task-slot-control");
  slot.set_complete();
  EXPECT_TRUE(slot.is_complete());
  EXPECT_TRUE(slot.is_pulsing());
  // Moves the pulse off its start: 0.1 seconds is about five steps of 0.02, which brings the scale
  // to about 1.2. Were the pulse restarted, the scale would be back at 1.0 and the comparison
  // would fail.
  slot.on_update(0.1f);
  const float scale = slot.pulse_scale();
  slot.set_complete();
  EXPECT_FLOAT_EQ(slot.pulse_scale(), scale) << "the second call does not restart the pulse";
  EXPECT_EQ(cues_played(), 1);
}

// The pulse runs in fixed steps of "app/@dt" whatever the frame time: up
// from 1.0 at 2.0 per second to 1.32, down to 1.0, then one burst.
TEST_F(MissionTaskSlotTest, ThePulseLastsAboutAThirdOfASecondWhateverTheFrameTimeAndEndsInOneBurst) {
  // The frame times are one step, a quarter of a step, three and a half steps, and more than the
  // whole pulse.
  for (const float frame : {0.02f, 0.005f, 0.07f, 0.5f}) {
    SCOPED_TRACE(frame);
    MissionTaskSlotControl slot(parent, "root/game/interface/money-mission/task-slot-control");
    slot.set_complete();
    float top = 1.0f;
    float elapsed = 0.0f;
    // The limit of two seconds makes a pulse that does not end fail the test instead of hanging
    // it.
    while (slot.is_pulsing() && elapsed < 2.0f) {
      slot.on_update(frame);
      elapsed += frame;
      top = std::max(top, slot.pulse_scale());
    }
    EXPECT_FALSE(slot.is_pulsing());
    // The scale is sampled once a frame. A frame longer than a step runs several steps at once and
    // can pass the peak unseen; at 0.5 the whole pulse fits in one frame and top stays 1.0.
    if (frame <= 0.02f) {
      EXPECT_NEAR(top, 1.32f, 1e-4f);
    }
    // Each step changes the scale by 2.0 * 0.02 = 0.04, so there are 8 steps up and 8 down, 0.32
    // seconds in all. The end is noticed up to one frame late, hence the added frame in the upper
    // limit.
    EXPECT_GE(elapsed, 0.3f);
    EXPECT_LE(elapsed, 0.34f + frame);
    EXPECT_FLOAT_EQ(slot.pulse_scale(), 1.0f);
    EXPECT_TRUE(slot.has_particles()) << "the burst starts as the pulse ends";
  }
}

// A step of 0 or less would never use up the pulse's time.
TEST_F(MissionTaskSlotTest, ANonPositiveStepStillEndsThePulse) {
  for (const float step : {0.0f, -0.02f}) {
    // Replaces the fixture's step before the slot is made, so the slot meets the odd value from
    // its start.
    session_test::configure("app/@dt", step);
    MissionTaskSlotControl slot(parent, "root/game/interface/money-mission/task-slot-control");
    slot.set_complete();
    for (int i = 0; i < 100 && slot.is_pulsing(); ++i) slot.on_update(0.02f);
    EXPECT_FALSE(slot.is_pulsing()) << step;
  }
}

// Everything the slot draws itself, in a 120 x 40 canvas cleared to zero.
int drawn_pixels(MissionTaskSlotControl& slot) {
  Kite::MemoryImage canvas;
  canvas.Create(120, 40);
  // Starting from zero, any pixel that differs afterwards was drawn by the slot. Each call uses a
  // new canvas, so counts do not add up between calls.
  std::fill_n(canvas.GetBits(), 120 * 40, 0u);
  // The bits were written directly, so the image is told before anything draws on it.
  canvas.NoteBitsChanged();
  Kite::Graphics g(&canvas);
  slot.on_draw(g);
  return static_cast<int>(std::count_if(canvas.GetBits(), canvas.GetBits() + 120 * 40,
                                        [](std::uint32_t pixel) { return pixel != 0u; }));
}

TEST_F(MissionTaskSlotTest, AHiddenBackgroundLeavesOnlyTheCompleteIconDrawn) {
  MissionTaskSlotControl slot(parent, "root/game/interface/money-mission/task-slot-control");
  // The application's pictures are blank; the skin keeps them, so the slot draws these.
  for (const char* path : {"data/shared-background.png", "data/complete.png"}) {
    const auto image = kite::properties_skin()->get_image(path);
    // Fills the two pictures under test with a non-zero colour so that their pixels count. The
    // coin icon is left blank, so it adds nothing whether drawn or not.
    std::fill_n(image->GetBits(), image->GetWidth() * image->GetHeight(), 0xFFFF8000u);
    image->NoteBitsChanged();
  }
  const int with_background = drawn_pixels(slot);
  EXPECT_GT(with_background, 0);
  slot.hide_background();
  // The slot is not complete yet, so without the background neither of the filled pictures is
  // drawn.
  EXPECT_EQ(drawn_pixels(slot), 0);
  slot.set_complete();
  // One second is well past the pulse of about 0.32 seconds, so what is counted next is the icon
  // at rest.
  slot.on_update(1.0f);
  EXPECT_GT(drawn_pixels(slot), 0) << "the complete icon stays drawn after its pulse";
}

}  // namespace
}  // namespace corva::tidewell::gui
