// The application layer's window procedure: close requests, input queued for
// the next step of the screen stack, hover handed on at once, the developer
// keys (F9 without the property-window library), the window kept in the
// registry and centred in the work area.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/App_Impl_.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/KiteVisualHoldersManager.hpp"
#include "corva/kite/PropertyWnd.hpp"
#include "corva/kite/app_window_procedure.hpp"
#include "layer/app/app_test_support.hpp"
#include "platform/registry.hpp"

namespace {

using namespace platform;
using app_test::LayerApp;

// Every message that reached the engine's procedure through ours.
std::vector<std::uint32_t> engine_saw;
// Set by the fixture once the application is running. RecordingEngine is a plain function with no
// object to ask, so the procedure it passes messages on to has to be a global.
WindowProcedure engine_procedure = nullptr;

// Noted before it is passed on, so the order stays that of arrival even if the engine's procedure
// sends further messages while handling this one.
LRESULT RecordingEngine(WindowHandle window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
  engine_saw.push_back(message);
  return engine_procedure(window, message, wparam, lparam);
}

class WindowProcedureTest : public ::testing::Test {
 protected:
  // The configuration must be on disk before Init, which is when the visual editor is set up or
  // left out. Without the argument no file is written and the application starts with its
  // defaults.
  explicit WindowProcedureTest(bool visual_editor = false) {
    if (visual_editor) {
      corva::kite::ConfigDocument file;
      file.add("app/@use_visual_property_holders", "1");
      std::filesystem::create_directories(world.file("config"));
      file.save(world.file("config/config.cfg.xml"));
    }
    app.Init();
    // The list is global and outlives each test; what an earlier test recorded would otherwise be
    // counted in this one.
    engine_saw.clear();
    // Slips the recorder in between our procedure and the engine's: ours now calls
    // RecordingEngine, which calls the procedure taken out here.
    engine_procedure = std::exchange(app.impl().previous_window_procedure, RecordingEngine);
  }
  // SDL's modifier state belongs to the whole process, so a Ctrl set by one test would still be
  // held in the next.
  ~WindowProcedureTest() override { SDL_SetModState(KMOD_NONE); }

  // Reads the message numbers without taking anything out of the queue, so a test can look and
  // still let a step deliver the input.
  std::vector<std::uint32_t> Queued() {
    std::vector<std::uint32_t> messages;
    for (const auto& message : app.impl().input_queue) messages.push_back(message.message());
    return messages;
  }

  // Declared before app because app is built from its folder; being destroyed in reverse order,
  // the folder also outlasts the application.
  app_test::AppWorld world;
  LayerApp app{world.folder.path()};
};

// A refused close returns 0 and reaches neither the engine nor the queue. The same message with a
// wparam of 1 goes through although closing is still refused.
TEST_F(WindowProcedureTest, ARefusedCloseGoesNowhere) {
  app.closable = false;
  EXPECT_EQ(app.Send(WM_CLOSE, 0), 0);
  EXPECT_TRUE(engine_saw.empty());
  EXPECT_TRUE(app.impl().input_queue.empty());
  // Only a plain close request is asked about.
  app.Send(WM_CLOSE, 1);
  EXPECT_EQ(engine_saw, std::vector<std::uint32_t>{WM_CLOSE});
  app.closable = true;
  app.Send(WM_CLOSE, 0);
  EXPECT_EQ(engine_saw.size(), 2u);
}

TEST_F(WindowProcedureTest, InputIsQueuedAfterTheEngineSawIt) {
  // The bare numbers probe the edges of what is queued: 0x108 and 0x20D are, while 0x109, 0x1FF
  // and 0x20E are not, nor are the timer and paint messages.
  const std::uint32_t messages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, 0x20D,      WM_KEYDOWN, WM_CHAR, 0x108,
                                    WM_MOUSEWHEEL, WM_NCMOUSEMOVE, 0x109,     WM_TIMER,   0x1FF,   0x20E,
                                    0x8001,        0xC123,         WM_PAINT};
  for (std::uint32_t message : messages) app.Send(message, 'A', make_lparam(3, 4));
  // The engine gets all 15 messages in order; only 10 of them are also queued.
  EXPECT_EQ(engine_saw, std::vector<std::uint32_t>(std::begin(messages), std::end(messages)));
  EXPECT_EQ(Queued(), (std::vector<std::uint32_t>{WM_MOUSEMOVE, WM_LBUTTONDOWN, 0x20D, WM_KEYDOWN, WM_CHAR, 0x108,
                                                   WM_MOUSEWHEEL, WM_NCMOUSEMOVE, 0x8001, 0xC123}));
  const corva::kite::WindowMessage& first = app.impl().input_queue.front();
  // The queue keeps both parameters as 32-bit values, hence the casts: make_lparam(3, 4) is
  // 0x00040003.
  EXPECT_EQ(first.wparam(), static_cast<std::uint32_t>('A'));
  EXPECT_EQ(first.lparam(), static_cast<std::uint32_t>(make_lparam(3, 4)));
}

TEST_F(WindowProcedureTest, AWheelReachesTheStackAtTheNextStepAndAHoverAtOnce) {
  // The turn sits in the high word as a signed number: -120 becomes 0xFF88, so the low 32 bits are
  // 0xFF880000. A negative turn shows whether the sign bits survive the queue.
  const auto wheel = make_wparam(0, -WHEEL_DELTA);
  app.Send(WM_MOUSEWHEEL, wheel, make_lparam(10, 20));
  app.Send(WM_MOUSEHOVER, 0, make_lparam(5, 6));
  // The hover was sent second but is the first to arrive, because it skips the queue in which the
  // wheel is still waiting.
  ASSERT_EQ(app.screens.messages.size(), 1u);
  EXPECT_EQ(app.screens.messages[0], std::make_tuple(WM_MOUSEHOVER, 0u, static_cast<std::uint32_t>(make_lparam(5, 6))));
  EXPECT_EQ(Queued(), std::vector<std::uint32_t>{WM_MOUSEWHEEL});
  // Long enough for exactly one step, which empties the queue into the screen stack first.
  app.UpdateAfter(32);
  ASSERT_EQ(app.screens.messages.size(), 2u);
  EXPECT_EQ(std::get<0>(app.screens.messages[1]), WM_MOUSEWHEEL);
  EXPECT_EQ(std::get<1>(app.screens.messages[1]), static_cast<std::uint32_t>(wheel));
  // Holds the number of steps the stack had made when the message came; 0 means the wheel was
  // delivered ahead of step 1.
  EXPECT_EQ(app.screens.message_steps[1], 0) << "the input comes before the step";
  EXPECT_EQ(app.screens.steps, 1);
  EXPECT_TRUE(app.impl().input_queue.empty());
}

TEST_F(WindowProcedureTest, CtrlHDoesNothingWithoutTheVisualEditor) {
  EXPECT_EQ(corva::kite::KiteVisualHoldersManager::instance(), nullptr);
  // The key message carries only the H; whether Ctrl is held is taken from SDL's modifier state.
  SDL_SetModState(KMOD_LCTRL);
  app.Send(WM_KEYDOWN, 'H');
  EXPECT_FALSE(corva::kite::visual_holders_editing_enabled());
  // With no editor to switch, Ctrl+H is a key like any other and still goes to the queue.
  EXPECT_EQ(Queued(), std::vector<std::uint32_t>{WM_KEYDOWN});
}

// No property-window library lies beside this program: F9 has no window to
// show or make room for, and the full screen stays the player's.
TEST_F(WindowProcedureTest, F9WithoutThePropertyWindowLibraryChangesNothing) {
  // Starts from full screen, since that is the state that making room for a property window would
  // give up.
  app.ChangeScreenMode(false);
  ASSERT_FALSE(app.windowed);
  app.Send(WM_KEYDOWN, 0x78);
  // Checked after each press: a toggle that left full screen and came back would look unchanged
  // after the second.
  EXPECT_FALSE(app.windowed);
  EXPECT_FALSE(corva::kite::PropertyWnd::instance()->is_visible());
  app.Send(WM_KEYDOWN, 0x78);
  EXPECT_FALSE(app.windowed);
  EXPECT_TRUE(app.full_screen_choice());
  EXPECT_EQ(Queued(), (std::vector<std::uint32_t>{WM_KEYDOWN, WM_KEYDOWN})) << "the game still gets the key";
}

TEST_F(WindowProcedureTest, ARemadeWindowKeepsTheEnginesProcedureBehindOurs) {
  // Takes the recorder out again, so that the pointer compared below is the engine's own
  // procedure.
  app.impl().previous_window_procedure = engine_procedure;
  app.ChangeScreenMode(false);
  app.ChangeScreenMode(true);
  // Each change of mode puts our procedure in front again. Were ours stored here as the previous
  // one, it would call itself without end.
  EXPECT_EQ(app.impl().previous_window_procedure, engine_procedure);
  app.Send(WM_KEYDOWN, 'Q');
  // Queued once, so our procedure is in the remade window's chain, and not twice.
  EXPECT_EQ(Queued(), std::vector<std::uint32_t>{WM_KEYDOWN});
}

class VisualEditorTest : public WindowProcedureTest {
 protected:
  VisualEditorTest() : WindowProcedureTest(true) {}
};

TEST_F(VisualEditorTest, CtrlHTogglesTheEditorWhichTakesAllInput) {
  // The editor in use is the application's own member, not a separate object.
  ASSERT_EQ(corva::kite::KiteVisualHoldersManager::instance(), &app.impl().visual_holders_editor);
  app.Send(WM_KEYDOWN, 'H');
  EXPECT_FALSE(corva::kite::visual_holders_editing_enabled()) << "H alone is a key like any other";
  SDL_SetModState(KMOD_LCTRL);
  app.Send(WM_KEYDOWN, 'H');
  ASSERT_TRUE(corva::kite::visual_holders_editing_enabled());
  // Drops the plain H queued above, so that anything found in the queue later came after the
  // switch.
  app.impl().input_queue.clear();
  app.Send(WM_LBUTTONDOWN);
  // A hover never waits in the queue, so the screens' own list is checked as well to show that it
  // was swallowed.
  app.Send(WM_MOUSEHOVER);
  app.Send(0x8001);
  EXPECT_TRUE(app.impl().input_queue.empty());
  EXPECT_TRUE(app.screens.messages.empty());
  app.Send(WM_KEYDOWN, 'H');
  EXPECT_FALSE(corva::kite::visual_holders_editing_enabled());
  app.Send(WM_LBUTTONDOWN);
  // The key that switched the editor off is queued: queueing follows the keys' actions.
  EXPECT_EQ(Queued(), (std::vector<std::uint32_t>{WM_KEYDOWN, WM_LBUTTONDOWN}));
}

TEST_F(WindowProcedureTest, TheWindowPositionRoundTripsThroughTheRegistry) {
  ASSERT_TRUE(set_window_pos(app.mainWindow, 120, 80, 640, 480));
  corva::kite::save_window_position(app.mainWindow);
  RegistryKey key = nullptr;
  ASSERT_EQ(reg_open_key(RegistryRoot::current_user, "Software\\Corvalen07\\CommonParam\\AppPos", key), ERROR_SUCCESS);
  char text[32] = {};
  std::uint32_t size = sizeof(text);
  std::uint32_t type = 0;
  ASSERT_EQ(reg_query_value(key, "", type, text, size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_STREQ(text, "120; 80");

  // Moved away first, so that finding 120 and 80 again can only come from the registry.
  ASSERT_TRUE(set_window_pos(app.mainWindow, 0, 0, 640, 480));
  corva::kite::restore_window_position(app.mainWindow);
  ScreenRect rect;
  ASSERT_TRUE(window_rect(app.mainWindow, rect));
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 80);
  // Only the corner is stored; the size stays what the window has at the time.
  EXPECT_EQ(rect.right - rect.left, 640);

  // A text without two integers leaves the window alone.
  const char garbage[] = "left; top";
  reg_set_value(key, "", REG_SZ, garbage, sizeof(garbage));
  reg_close_key(key);
  // A corner that differs from the stored 120; 80, so a fallback to the old values would show.
  ASSERT_TRUE(set_window_pos(app.mainWindow, 7, 9, 640, 480));
  corva::kite::restore_window_position(app.mainWindow);
  ASSERT_TRUE(window_rect(app.mainWindow, rect));
  EXPECT_EQ(rect.left, 7);
  EXPECT_EQ(rect.top, 9);
}

// When a side is cut to the work area, the other follows from the client area's proportions with
// the frame added back, and the result is centred. No window is needed for this.
TEST(CentredWindowTest, ShrunkToTheWorkAreaWithTheClientProportionsAndCentred) {
  struct Case {
    ScreenRect area, window, client, expected;
  };
  // First case: 1280 less the frame of 8 leaves 1272; 1272 * 970 / 1292 is 954.98, cut to 954, and
  // with 30 more gives 984, so top is (1024 - 984) / 2 = 20. Second: 500 - 30 = 470, 470 * 800 /
  // 600 cut to 626, plus 8 is 634, so left is 183.
  const Case cases[] = {
      // Frames of 8 and 30 pixels: narrowed to 1280, then 984 high.
      {{0, 0, 1280, 1024}, {0, 0, 1300, 1000}, {0, 0, 1292, 970}, {0, 20, 1280, 1004}},
      // Too high only.
      {{0, 0, 1000, 500}, {0, 0, 808, 630}, {0, 0, 800, 600}, {183, 0, 817, 500}},
      // Fits: only centred, in a work area away from the origin.
      {{10, 40, 1010, 740}, {0, 0, 400, 300}, {0, 0, 400, 300}, {310, 240, 710, 540}},
      // An empty client area has no proportions: the other side stays.
      {{0, 0, 100, 100}, {0, 0, 200, 50}, {0, 0, 0, 0}, {0, 25, 100, 75}},
  };
  for (const Case& c : cases) {
    const ScreenRect placed = corva::kite::centred_window_rect(c.area, c.window, c.client);
    EXPECT_EQ(placed.left, c.expected.left);
    EXPECT_EQ(placed.top, c.expected.top);
    EXPECT_EQ(placed.right, c.expected.right);
    EXPECT_EQ(placed.bottom, c.expected.bottom);
  }
}

}  // namespace
