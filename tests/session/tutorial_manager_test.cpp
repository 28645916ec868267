/*
 * Drives the tutorial manager with a mocked view, a mocked screen system and a real player record.
 * Actions loaded from a document are opened through the view, one for each top screen, and raised
 * events close the action on the current screen, hide it and mark it complete. An event that
 * closes nothing waits, one for each kind, and completes a matching action when someone tries to
 * open it. Lifetime, self-closed and screen-change events do not wait. The document and the
 * configuration must be in place before load, and the screen system before an action can open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Profile.hpp"
#include "core/TutorialAction.hpp"
#include "core/TutorialManager.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/TutorialViewBase.hpp"
#include "core/tutorial_close_event_factories.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/screens/ScreenSystem.hpp"
#include "logic/ItemKind.hpp"
#include "session/tutorial_document.hpp"

namespace corva::tidewell::core {
namespace {

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;
using logic::item_cocktail;
using logic::item_juice;

// The manager asks for nothing here but the top screen. Without a set answer the mock returns
// null, which the tests outside the fixture use as their one screen.
class MockScreenSystem : public screens::ScreenSystem {
 public:
  MOCK_METHOD(screens::Screen*, top_screen, (), (const, override));
};

class MockTutorialView : public TutorialViewBase {
 public:
  // gmock answers false for a bool by default. Showing has to succeed, and is_shown has to be true
  // for the manager to call hide. is_waiting keeps the false answer, so lifetimes run from the
  // first update.
  MockTutorialView() {
    ON_CALL(*this, show(_)).WillByDefault(Return(true));
    ON_CALL(*this, show_for(_, _)).WillByDefault(Return(true));
    ON_CALL(*this, show_at(_, _)).WillByDefault(Return(true));
    ON_CALL(*this, is_shown(_)).WillByDefault(Return(true));
  }
  MOCK_METHOD(void, reset, (), (override));
  MOCK_METHOD(void, update, (float), (override));
  MOCK_METHOD(bool, show_at, (const std::string&, const math::Point2<int>&), (override));
  MOCK_METHOD(bool, show_for, (const std::string&, const std::shared_ptr<logic::Obj>&), (override));
  MOCK_METHOD(bool, show, (const std::string&), (override));
  MOCK_METHOD(void, hide, (const std::string&), (override));
  MOCK_METHOD(bool, is_shown, (const std::string&), (override));
  MOCK_METHOD(bool, is_waiting, (const std::string&), (override));

  // The player closing the balloon.
  using TutorialViewBase::self_close;
};

// What the manager reads of the session: the current profile.
struct SessionDouble {
  // Open to the tests, which swap or clear it after the manager was built. The manager must
  // therefore ask for the profile anew and not keep the first one.
  std::shared_ptr<Profile> profile;
  std::shared_ptr<Profile> current_profile() const { return profile; }
};

// For example, action("trash", "close-event-trash-selected") gives a trash element whose
// close-event has that id. The third argument is pasted in as further attributes of close-event,
// not of the action.
std::string action(const std::string& id, const std::string& close_event, const std::string& more = "") {
  return "<" + id + "><close-event id=\"" + close_event + "\" " + more + "/></" + id + ">";
}

// greet and serve are written out because action() cannot place an attribute on the action itself
// or a second child beside close-event. serve can open once greet is complete.
const std::string actions =
    "<greet need_highlight_buildings_items=\"true\"><close-event id=\"close-event-walking-customer-selected\"/></greet>" +
    action("trash", "close-event-trash-selected") + action("shark", "close-event-shark-dived") +
    action("juice", "close-event-building-item-selected", "item_id=\"juice\"") +
    action("order-cocktail", "close-event-customer-order-selected", "item_id=\"cocktail\"") +
    action("timed", "close-event-lifetime", "lifetime=\"5\"") + action("untimed", "close-event-lifetime") +
    action("on-screen-change", "close-event-screen-changed") +
    "<serve><close-event id=\"close-event-customer-order-selected\"/>"
    "<open-condition action_complete=\"greet\"/></serve>";

// Changes the configuration shared by the whole process, so a test that switches something off
// affects those after it unless it is put back.
void set_tutorial_config(bool enabled, bool profile_enabled) {
  kite::ConfigDocument& config = kite::application_config();
  config.set<bool>("tutorial/@enabled", enabled);
  config.set<bool>("tutorial/@profile_enabled", profile_enabled);
  config.sync_values();
}

class TutorialManagerTest : public ::testing::Test {
 protected:
  // By the time this body runs the document member is already published, so load finds the
  // actions.
  TutorialManagerTest() {
    set_tutorial_config(true, true);
    session.profile->set_property(player);
    manager.load();
    // The lambda reads current_screen at each call, so a test changes the top screen by assigning
    // the member, with no event raised.
    ON_CALL(screen_system, top_screen()).WillByDefault([this] { return current_screen; });
    manager.set_screen_system(&screen_system);
    manager.set_view(view);
  }
  // Puts both flags back on, since some tests switch one off and tests outside this fixture do not
  // all set them.
  ~TutorialManagerTest() override { set_tutorial_config(true, true); }

  // Screens are only ever compared by address.
  screens::Screen* screen(int index) { return reinterpret_cast<screens::Screen*>(&screen_storage[index]); }
  // Unlike an assignment to current_screen, this tells the manager that the screen was left, and
  // the open action closes without being completed.
  void screen_changed() { manager.raise_close_event(TutorialCloseEvent{nullptr, close_event_screen_changed}); }
  // An empty string means that no action is open on the current top screen; one may still be open
  // on another.
  std::string active_id() const {
    const std::shared_ptr<TutorialAction> active = manager.active_action();
    return active ? active->id() : "";
  }

  session_test::TutorialDocument document{actions};
  SessionDouble session{std::make_shared<Profile>("Ann")};
  // The same object the profile holds, so a test sees completions here without going through the
  // manager.
  std::shared_ptr<TutorialPlayer> player = std::make_shared<TutorialPlayer>();
  TutorialManager manager{&session};
  // Gives two distinct addresses to stand for screens; nothing is read through them.
  char screen_storage[2] = {};
  screens::Screen* current_screen = screen(0);
  NiceMock<MockScreenSystem> screen_system;
  std::shared_ptr<NiceMock<MockTutorialView>> view = std::make_shared<NiceMock<MockTutorialView>>();
};

TEST_F(TutorialManagerTest, ShowsAnActionThroughTheView) {
  EXPECT_CALL(*view, show("greet")).WillOnce(Return(true));
  EXPECT_TRUE(manager.show_action("greet"));
  ASSERT_EQ(active_id(), "greet");
  EXPECT_TRUE(manager.active_action()->need_highlight_buildings_items());

  // Closes greet without completing it. Otherwise the next attempt would be refused before it
  // reached the view.
  screen_changed();
  EXPECT_CALL(*view, show_at("greet", math::Point2<int>(10, 20))).WillOnce(Return(false));
  EXPECT_FALSE(manager.show_action_at("greet", {10, 20})) << "the view's answer";

  screen_changed();
  // The argument is a typed null pointer so that it can be compared with the shared_ptr the view
  // gets. A null object is passed on and not refused.
  EXPECT_CALL(*view, show_for("greet", std::shared_ptr<logic::Obj>())).WillOnce(Return(true));
  EXPECT_TRUE(manager.show_action_for("greet", nullptr));
}

TEST_F(TutorialManagerTest, ItsEventClosesAndCompletesTheAction) {
  ASSERT_TRUE(manager.show_action("greet"));
  // Not greet's kind, so greet stays open and unrecorded.
  manager.raise_upgrade_selected();
  EXPECT_EQ(active_id(), "greet") << "another event leaves it open";

  // Expected exactly once. It depends on the mock's is_shown answering true.
  EXPECT_CALL(*view, hide("greet"));
  manager.raise_walking_customer_selected();
  EXPECT_EQ(active_id(), "");
  EXPECT_TRUE(player->is_action_complete("greet"));
  EXPECT_FALSE(manager.show_action("greet")) << "a completed action never opens again";
}

TEST_F(TutorialManagerTest, HidesOnlyWhatTheViewShows) {
  ASSERT_TRUE(manager.show_action("shark"));
  // The view may have dropped the balloon by itself. The action must still close, but hide must
  // not be called for something not on screen.
  EXPECT_CALL(*view, is_shown("shark")).WillOnce(Return(false));
  EXPECT_CALL(*view, hide(_)).Times(0);
  manager.raise_shark_dived();
  EXPECT_EQ(active_id(), "");
}

TEST_F(TutorialManagerTest, EachKindOfEventClosesItsAction) {
  const struct {
    const char* action_id;
    void (TutorialManager::*raise)();
  } table[] = {
      {"greet", &TutorialManager::raise_walking_customer_selected},
      {"trash", &TutorialManager::raise_trash_selected},
      {"shark", &TutorialManager::raise_shark_dived},
  };
  // One manager runs through all rows. Each action must be closed before the next can open,
  // because a screen holds one at a time.
  for (const auto& entry : table) {
    ASSERT_TRUE(manager.show_action(entry.action_id)) << entry.action_id;
    (manager.*entry.raise)();
    EXPECT_TRUE(player->is_action_complete(entry.action_id)) << entry.action_id;
  }
}

TEST_F(TutorialManagerTest, OneOpenActionPerScreen) {
  ASSERT_TRUE(manager.show_action("greet"));
  // trash is refused only because greet holds this screen; two lines further down it opens on the
  // other one.
  EXPECT_FALSE(manager.show_action("trash"));

  // No screen-change event is raised, so greet stays stored under screen 0 while screen 1 is on
  // top.
  current_screen = screen(1);
  EXPECT_EQ(active_id(), "");
  EXPECT_TRUE(manager.show_action("trash"));
  // greet's event, but trash is the action on the top screen, so neither closes.
  manager.raise_walking_customer_selected();
  EXPECT_FALSE(player->is_action_complete("greet")) << "the event reached only this screen's action";

  current_screen = screen(0);
  EXPECT_EQ(active_id(), "greet");
}

TEST_F(TutorialManagerTest, WaitsForItsOpenCondition) {
  // greet is not complete yet, so the open-condition holds serve back. Completing greet below is
  // all that changes before the second attempt.
  EXPECT_FALSE(manager.show_action("serve"));
  ASSERT_TRUE(manager.show_action("greet"));
  manager.raise_walking_customer_selected();
  EXPECT_TRUE(manager.show_action("serve"));
}

TEST_F(TutorialManagerTest, AnEventThatCameFirstClosesTheActionAtOnce) {
  // No action is open, so the event is kept for later.
  manager.raise_trash_selected();
  EXPECT_CALL(*view, show(_)).Times(0);
  // The answer is false because nothing was left open, yet the action counts as complete. Callers
  // cannot tell from false alone that an action was refused.
  EXPECT_FALSE(manager.show_action("trash"));
  EXPECT_EQ(active_id(), "");
  EXPECT_TRUE(player->is_action_complete("trash"));

  // The pending event was used up.
  player = std::make_shared<TutorialPlayer>();
  // A new player has not completed trash, so the only thing that could still stop it is a leftover
  // event.
  session.profile->set_property(player);
  // gmock tries the newest expectation first, so this one takes the call before the earlier one
  // that forbids show.
  EXPECT_CALL(*view, show("trash")).WillOnce(Return(true));
  EXPECT_TRUE(manager.show_action("trash"));
}

TEST_F(TutorialManagerTest, AnEventThatClosesNothingWaitsOnlyForItsOwnKind) {
  ASSERT_TRUE(manager.show_action("greet"));
  manager.raise_shark_dived();  // waits, since greet ignored it
  // Closes greet but leaves the waiting shark event alone, which then completes shark as soon as
  // it is asked for.
  screen_changed();
  EXPECT_FALSE(manager.show_action("shark"));
  EXPECT_TRUE(player->is_action_complete("shark"));
}

// Both halves raise the same two orders. The order that comes first is kept, so the cocktail
// action opens in the first half and is completed at once in the second.
TEST_F(TutorialManagerTest, OnlyTheFirstPendingEventOfAKindIsKept) {
  manager.raise_customer_order_selected(item_juice);
  manager.raise_customer_order_selected(item_cocktail);
  EXPECT_TRUE(manager.show_action("order-cocktail")) << "the cocktail order was dropped";
  screen_changed();

  // Clears the juice order still waiting from the first half; otherwise it would keep the cocktail
  // below from being stored.
  manager.reset();
  manager.raise_customer_order_selected(item_cocktail);
  manager.raise_customer_order_selected(item_juice);
  EXPECT_FALSE(manager.show_action("order-cocktail"));
  EXPECT_TRUE(player->is_action_complete("order-cocktail"));
}

TEST_F(TutorialManagerTest, ManagerEventsAndScreenChangesNeverWait) {
  screen_changed();
  // If this or the self-close below were kept, either would match timed, and timed would complete
  // at once instead of opening.
  manager.close_event({make_tutorial_close_event_data(close_event_lifetime), close_event_lifetime});
  view->self_close();
  EXPECT_TRUE(manager.show_action("timed"));
  EXPECT_EQ(active_id(), "timed");
}

TEST_F(TutorialManagerTest, ItemActionsCloseOnTheirItemOnly) {
  ASSERT_TRUE(manager.show_action("juice"));
  // The kind fits and the item does not, so the action ignores it.
  manager.raise_building_item_selected(item_cocktail);
  EXPECT_EQ(active_id(), "juice");
  manager.raise_building_item_selected(item_juice);
  EXPECT_EQ(active_id(), "");
  EXPECT_TRUE(player->is_action_complete("juice"));
}

TEST_F(TutorialManagerTest, ATimedActionClosesWhenItsLifetimeRunsOut) {
  ASSERT_TRUE(manager.show_action("timed"));
  // The lifetime is 5: 2 count here, the 10 on the other screen do not, and 2.5 more make 4.5. The
  // last 0.5 reaches exactly 5, which is enough to close.
  manager.update(2);
  current_screen = screen(1);
  manager.update(10);  // counts only while its screen is on top
  current_screen = screen(0);
  manager.update(2.5f);
  EXPECT_EQ(active_id(), "timed");
  EXPECT_CALL(*view, hide("timed"));
  manager.update(0.5f);
  EXPECT_EQ(active_id(), "");
  EXPECT_TRUE(player->is_action_complete("timed"));
}

TEST_F(TutorialManagerTest, ATimedActionTheViewHoldsBackKeepsItsLifetime) {
  ASSERT_TRUE(manager.show_action("timed"));
  // Waiting for the first update and not after it, so the step of 10 is not counted although it is
  // twice the lifetime. Then 4.5 and 0.5 make the full 5.
  EXPECT_CALL(*view, is_waiting("timed")).WillOnce(Return(true)).WillRepeatedly(Return(false));
  manager.update(10);
  manager.update(4.5f);
  EXPECT_EQ(active_id(), "timed") << "the lifetime began once the view showed it";
  manager.update(0.5f);
  EXPECT_EQ(active_id(), "");
}

TEST_F(TutorialManagerTest, ARunOutLifetimeClosesNothingElse) {
  ASSERT_TRUE(manager.show_action("shark"));
  // shark waits for its own event and has no lifetime, so time passing does not touch it.
  manager.update(100);
  EXPECT_EQ(active_id(), "shark");
}

TEST_F(TutorialManagerTest, ClosingTheBalloonClosesTimedActionsOnly) {
  ASSERT_TRUE(manager.show_action("shark"));
  // Stands for the player closing the balloon. shark does not accept that event and stays open.
  view->self_close();
  EXPECT_EQ(active_id(), "shark");
  // Frees the screen; shark would otherwise keep untimed from opening.
  screen_changed();

  ASSERT_TRUE(manager.show_action("untimed"));
  // A lifetime of 0 means no limit, not one that has already run out.
  manager.update(1000);
  EXPECT_EQ(active_id(), "untimed") << "no lifetime: only the player closes it";
  view->self_close();
  EXPECT_EQ(active_id(), "");
  EXPECT_TRUE(player->is_action_complete("untimed"));
}

TEST_F(TutorialManagerTest, UpdateAdvancesTheView) {
  // No action is open here: the view gets the time step, unchanged, whether or not there is
  // something to count down.
  EXPECT_CALL(*view, update(0.25f));
  manager.update(0.25f);
}

TEST_F(TutorialManagerTest, AScreenChangeClosesWithoutCompleting) {
  ASSERT_TRUE(manager.show_action("greet"));
  // The balloon goes as it does on completion; the difference lies in the player's record, which
  // stays empty.
  EXPECT_CALL(*view, hide("greet"));
  screen_changed();
  EXPECT_EQ(active_id(), "");
  EXPECT_FALSE(player->is_action_complete("greet"));
  EXPECT_TRUE(manager.show_action("greet")) << "it can open again";
}

TEST_F(TutorialManagerTest, WithoutProfileRecordingActionsOpenAgain) {
  // Switched after the manager was loaded, and it must still take effect.
  set_tutorial_config(true, false);
  ASSERT_TRUE(manager.show_action("greet"));
  manager.raise_walking_customer_selected();
  EXPECT_EQ(active_id(), "");
  // The action closes as usual but is not recorded, so nothing stops it from opening again.
  EXPECT_FALSE(player->is_action_complete("greet"));
  EXPECT_TRUE(manager.show_action("greet"));
}

TEST_F(TutorialManagerTest, SwitchedOffTheTutorialOpensNothing) {
  set_tutorial_config(false, true);
  EXPECT_CALL(*view, show(_)).Times(0);
  EXPECT_FALSE(manager.show_action("greet"));
  // Opening without the view is refused too, so the switch is not a matter of showing alone.
  EXPECT_FALSE(manager.activate_action("greet"));
  EXPECT_EQ(active_id(), "");
}

TEST_F(TutorialManagerTest, ResetForgetsOpenActionsAndPendingEvents) {
  ASSERT_TRUE(manager.show_action("greet"));
  // greet ignores it, so it waits. reset has both an open action and a waiting event to forget.
  manager.raise_trash_selected();
  EXPECT_CALL(*view, reset());
  manager.reset();
  EXPECT_EQ(active_id(), "");
  // Forgetting an action is not completing it.
  EXPECT_FALSE(player->is_action_complete("greet"));
  EXPECT_TRUE(manager.show_action("trash")) << "the trash selection was forgotten";
}

TEST_F(TutorialManagerTest, ActionsClosingOnScreenChangesAreNotLoaded) {
  // The document does contain this action, so the refusal shows that loading left it out.
  EXPECT_FALSE(manager.show_action("on-screen-change"));
}

// Nothing to open, no one to record it for, nowhere to show it: false, and
// nothing is left open.
TEST_F(TutorialManagerTest, RefusesWhatItCannotOpen) {
  EXPECT_FALSE(manager.show_action("no-such-action"));

  session.profile = std::make_shared<Profile>("Bob");  // holds no TutorialPlayer
  EXPECT_FALSE(manager.show_action("greet"));
  session.profile.reset();
  // The same answer with no current profile at all: the manager has to check for it before looking
  // for a tutorial player.
  EXPECT_FALSE(manager.show_action("greet"));
  EXPECT_EQ(active_id(), "");

  // The profile is made good again, so the view is the one thing missing in the checks that
  // follow.
  session.profile = std::make_shared<Profile>("Ann");
  session.profile->set_property(player);
  manager.set_view(nullptr);
  EXPECT_FALSE(manager.show_action("greet"));
  EXPECT_FALSE(manager.show_action_for("greet", nullptr));
  EXPECT_FALSE(manager.show_action_at("greet", {1, 2}));
  EXPECT_EQ(active_id(), "");
}

TEST_F(TutorialManagerTest, WorksWithoutAView) {
  manager.set_view(nullptr);
  manager.raise_trash_selected();
  // activate_action opens without showing. The event waiting from the line before completes trash
  // at once, hence false here and true in the player's record.
  EXPECT_FALSE(manager.activate_action("trash"));
  EXPECT_TRUE(player->is_action_complete("trash"));
  ASSERT_TRUE(manager.activate_action("greet"));
  // The update must get by without a view to pass the time to.
  manager.update(1);
  manager.raise_walking_customer_selected();
  EXPECT_TRUE(player->is_action_complete("greet"));
}

TEST(TutorialManagerAlone, WithoutScreenSystemNothingOpensOrCloses) {
  set_tutorial_config(true, true);
  session_test::TutorialDocument document(action("trash", "close-event-trash-selected"));
  SessionDouble session{std::make_shared<Profile>("Ann")};
  const auto player = std::make_shared<TutorialPlayer>();
  session.profile->set_property(player);
  TutorialManager manager(&session);
  manager.load();
  // Strict: any call on the view that is not expected here fails the test.
  const auto view = std::make_shared<StrictMock<MockTutorialView>>();
  manager.set_view(view);

  // The view must not be asked: the strict mock would fail the test on a call to show.
  EXPECT_FALSE(manager.show_action("trash"));
  // With no screen system the event is lost and does not wait; the last lines depend on that.
  manager.raise_trash_selected();
  EXPECT_EQ(manager.active_action(), nullptr);
  EXPECT_CALL(*view, update(1.0f));
  manager.update(1);

  // Set later, the screen system sees no event kept from before.
  NiceMock<MockScreenSystem> screen_system;
  // This mock has no answer set and returns null as the top screen. The action opens nevertheless,
  // so null serves as a screen like another.
  manager.set_screen_system(&screen_system);
  EXPECT_CALL(*view, show("trash")).WillOnce(Return(true));
  EXPECT_TRUE(manager.show_action("trash"));
}

TEST(TutorialManagerAlone, AViewOutlivingItsManagerCallsNothing) {
  SessionDouble session;
  const auto view = std::make_shared<NiceMock<MockTutorialView>>();
  {
    // The manager dies at the end of this block while the test still holds the view. Whatever the
    // manager tied to the view must be undone by then, or self_close below would call into a
    // destroyed object.
    TutorialManager manager(&session);
    manager.set_view(view);
  }
  view->self_close();
}

TEST(TutorialManagerAlone, ReplacedViewNoLongerReachesTheManager) {
  set_tutorial_config(true, true);
  session_test::TutorialDocument document(action("timed", "close-event-lifetime", "lifetime=\"5\""));
  SessionDouble session{std::make_shared<Profile>("Ann")};
  session.profile->set_property(std::make_shared<TutorialPlayer>());
  TutorialManager manager(&session);
  manager.load();
  NiceMock<MockScreenSystem> screen_system;
  manager.set_screen_system(&screen_system);
  const auto first = std::make_shared<NiceMock<MockTutorialView>>();
  const auto second = std::make_shared<NiceMock<MockTutorialView>>();
  manager.set_view(first);
  // Setting the second view has to cut the tie to the first, which lives on in the test's own
  // pointer.
  manager.set_view(second);
  ASSERT_TRUE(manager.show_action("timed"));
  // timed does accept a self-close, so staying open shows that the call never reached the manager.
  first->self_close();
  EXPECT_NE(manager.active_action(), nullptr);
  second->self_close();
  EXPECT_EQ(manager.active_action(), nullptr);
}

TEST(TutorialManagerLoading, AnUnknownCloseEventNameRaisesKeepingWhatCameBefore) {
  set_tutorial_config(true, true);
  // Two ways to have no valid name: an unknown one, and no id attribute at all. Both must raise
  // the same error, which is why the check below compares just the start of the message.
  for (const std::string& bad : {action("bad", "close-event-sunset"), std::string("<bad><close-event/></bad>")}) {
    session_test::TutorialDocument document(action("first", "close-event-trash-selected") + bad +
                                            action("last", "close-event-shark-dived"));
    SessionDouble session{std::make_shared<Profile>("Ann")};
    session.profile->set_property(std::make_shared<TutorialPlayer>());
    TutorialManager manager(&session);
    NiceMock<MockScreenSystem> screen_system;
    // No view is set in this test, so the actions are tried with activate_action.
    manager.set_screen_system(&screen_system);
    try {
      manager.load();
      ADD_FAILURE() << "an unknown close event must raise";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), ::testing::StartsWith("Attempt to take non-existent tutorial close event id by its name: '"));
    }
    // The error leaves the manager usable, with the action read before it in place.
    EXPECT_TRUE(manager.activate_action("first"));
    // Closes first, so that the refusal of last below cannot come from the screen being taken.
    // last stands after the bad element and was not read.
    manager.raise_close_event({nullptr, close_event_screen_changed});
    EXPECT_FALSE(manager.activate_action("last"));
  }
}

}  // namespace
}  // namespace corva::tidewell::core
