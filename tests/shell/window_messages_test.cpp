/*
 * Pushes SDL events onto the queue and checks the window messages that come out, down to the
 * packed bits of their parameters, and then the geometry a program sees when its picture is
 * centred or shrunk. Most tests build an event for the fixture's window, pass it to MessagesOf,
 * which pushes it and drains the queue, and compare the result with ExpectMessages. That only
 * works if the queue is empty beforehand, so messages from creating a window are discarded first.
 * Tests of timers and hovers step the fixture's clock instead of sleeping. The last two tests
 * check the centring arithmetic and the key table without a window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/direct_draw_screen.hpp"
#include "platform/sdl_window.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

using namespace platform;

// A framed window of a class that wants double clicks, and the messages that
// SDL's events become for it.
class WindowMessagesTest : public ShellTest {
 protected:
  // Later tests rely on this position and size: the restored WM_SIZE expects 320 by 200, and the
  // seen client area starts at (10, 20). The check is an EXPECT because a fatal ASSERT cannot be
  // used in a constructor.
  WindowMessagesTest() {
    EXPECT_TRUE(start_windowing());
    register_window_class("TestWindow", CS_DBLCLKS, Ignore);
    window = create_window(0, "TestWindow", L"Test", WS_CAPTION, 10, 20, 320, 200);
    Message message;
    // Creating the window may queue messages of its own; left there, they would turn up in the
    // first list a test compares.
    while (peek_message(message, true)) {
    }
  }
  // Destroys whichever window the member holds at the end, so a test that replaces the window must
  // store the new handle here.
  ~WindowMessagesTest() override { destroy_window(window); }

  // Looked up on each call rather than kept, because a full-screen test replaces the window and an
  // old id would no longer name it.
  std::uint32_t WindowId() { return SDL_GetWindowID(sdl_window(window)); }

  // Returns everything waiting, not just what this event caused, so messages a test left behind
  // would be mixed in. One event may give no message, one or several.
  std::vector<Message> MessagesOf(SDL_Event event) {
    SDL_PushEvent(&event);
    std::vector<Message> messages;
    Message message;
    while (peek_message(message, true)) messages.push_back(message);
    return messages;
  }

  // Fields not set here stay zero, the scan code among them, so the translation has to work from
  // the key code, the modifiers and the repeat flag alone.
  SDL_Event Key(std::uint32_t type, SDL_Keycode key, std::uint16_t mods = KMOD_NONE, std::uint8_t repeat = 0) {
    SDL_Event event{};
    event.key.type = type;
    event.key.windowID = WindowId();
    event.key.keysym.sym = key;
    event.key.keysym.mod = mods;
    event.key.repeat = repeat;
    return event;
  }

  // The event's own pressed state stays zero even for a press, so only the type tells down from
  // up. The clicks value is SDL's count of successive clicks.
  SDL_Event Button(std::uint32_t type, std::uint8_t button, std::uint8_t clicks, int x, int y) {
    SDL_Event event{};
    event.button.type = type;
    event.button.windowID = WindowId();
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
  }

  // The event's two data fields stay zero, so a size in the resulting WM_SIZE must come from the
  // window itself.
  SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = id;
    return event;
  }

  WindowHandle window = nullptr;
};

struct Expected {
  std::uint32_t message;
  WPARAM wparam;
  LPARAM lparam;
};

void ExpectMessages(const std::vector<Message>& messages, const std::vector<Expected>& expected) {
  // A wrong count leaves this helper before the loop can index past the shorter list; the calling
  // test still goes on.
  ASSERT_EQ(messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(messages[i].message, expected[i].message) << "message " << i;
    EXPECT_EQ(messages[i].wparam, expected[i].wparam) << "message " << i;
    EXPECT_EQ(messages[i].lparam, expected[i].lparam) << "message " << i;
  }
}

// The low word is the repeat count, 1 here. The scan code bits are expected to be zero.
constexpr LPARAM down = 1;
// Bit 30 says that the key was already down, which sets an auto-repeat apart from a first press:
// 0x40000001.
constexpr LPARAM repeated = 1 | (1 << 30);
// Bit 29 says that Alt is held: 0x20000001.
constexpr LPARAM altDown = 1 | (1 << 29);
// A release sets bit 30 (it was down) and bit 31 (it is going up): 0xC0000001. The shifts are
// unsigned because bit 31 does not fit a signed 32-bit int.
constexpr LPARAM up = static_cast<LPARAM>(1u | (1u << 30) | (1u << 31));

// A plain letter gives no WM_CHAR here, since its character arrives as SDL text input. Enter,
// Backspace and Ctrl combinations produce no such text, so their character has to follow the key
// message: Ctrl+V gives 22, V being the 22nd letter. The right Ctrl key is reported as plain
// VK_CONTROL.
TEST_F(WindowMessagesTest, KeysBecomeKeyMessagesWithTheirCharacters) {
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_a)), {{WM_KEYDOWN, 'A', down}});
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1)), {{WM_KEYDOWN, 'A', repeated}});
  ExpectMessages(MessagesOf(Key(SDL_KEYUP, SDLK_a)), {{WM_KEYUP, 'A', up}});
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_RETURN)), {{WM_KEYDOWN, VK_RETURN, down}, {WM_CHAR, '\r', 1}});
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_BACKSPACE)), {{WM_KEYDOWN, VK_BACK, down}, {WM_CHAR, '\b', 1}});
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL)), {{WM_KEYDOWN, 'V', down}, {WM_CHAR, 22, 1}});
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_RCTRL, KMOD_RCTRL)), {{WM_KEYDOWN, VK_CONTROL, down}});
}

TEST_F(WindowMessagesTest, AltCombinationsAndF10AreSystemKeys) {
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT)), {{WM_SYSKEYDOWN, VK_MENU, altDown}});
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)), {{WM_SYSKEYDOWN, VK_RETURN, altDown}});
  // F10 is a system key on its own, so the Alt bit stays clear.
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_F10)), {{WM_SYSKEYDOWN, VK_F10, down}});
  // The event carries no modifiers, as Alt is already up, yet the Alt bit is expected: it has to
  // come from the key itself.
  ExpectMessages(MessagesOf(Key(SDL_KEYUP, SDLK_LALT)), {{WM_SYSKEYUP, VK_MENU, up | (1 << 29)}});
  // With Ctrl held as well, Alt combinations are ordinary keys.
  ExpectMessages(MessagesOf(Key(SDL_KEYDOWN, SDLK_d, KMOD_LALT | KMOD_LCTRL)), {{WM_KEYDOWN, 'D', altDown}});
}

// Typed text arrives as a wide window receives it, in UTF-16 units, whatever
// the ANSI code page holds: nothing is turned into "?" on the way.
TEST_F(WindowMessagesTest, TypedTextArrivesInUtf16Units) {
  SDL_Event event{};
  event.text.type = SDL_TEXTINPUT;
  event.text.windowID = WindowId();
  std::strcpy(event.text.text, "a\xC3\xA9\xD0\x96\xF0\x9F\x8C\xB4");  // "a", e acute, Cyrillic Zhe, a palm tree
  // The palm tree, U+1F334, does not fit 16 bits and arrives as two messages. Less 0x10000 it is
  // 0xF334; the upper ten bits, 0x3C, give 0xD83C and the lower ten, 0x334, give 0xDF34.
  ExpectMessages(MessagesOf(event),
                 {{WM_CHAR, 'a', 1}, {WM_CHAR, 0xE9, 1}, {WM_CHAR, 0x416, 1}, {WM_CHAR, 0xD83C, 1}, {WM_CHAR, 0xDF34, 1}});
}

TEST_F(WindowMessagesTest, MouseMessagesPackSignedPositions) {
  SDL_Event motion{};
  motion.motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = WindowId();
  motion.motion.x = -5;
  motion.motion.y = 300;
  motion.motion.state = SDL_BUTTON_LMASK;
  // Each move is preceded by a WM_SETCURSOR, whose low word 1 means the client area and whose high
  // word names the message that caused it. The held button is taken from the motion event's state.
  ExpectMessages(MessagesOf(motion),
                 {{WM_SETCURSOR, 0, make_lparam(1, WM_MOUSEMOVE)}, {WM_MOUSEMOVE, MK_LBUTTON, make_lparam(-5, 300)}});
  const auto moved = MessagesOf(motion);
  // In the low word -5 is stored as 0xFFFB; read unsigned it would be 65531. Index 1 skips the
  // WM_SETCURSOR.
  EXPECT_EQ(signed_low_word(static_cast<std::uintptr_t>(moved[1].lparam)), -5);
  EXPECT_EQ(signed_high_word(static_cast<std::uintptr_t>(moved[1].lparam)), 300);
}

TEST_F(WindowMessagesTest, ButtonsGiveDownUpAndDoubleClicks) {
  // Only a click count of exactly 2 is a double click; SDL counts on, and the third press is an
  // ordinary one again. The flags are 0 on release because they tell which buttons are still down.
  const struct {
    std::uint32_t type;
    std::uint8_t button;
    std::uint8_t clicks;
    std::uint32_t message;
    WPARAM flags;
  } cases[] = {
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN, MK_LBUTTON},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, WM_LBUTTONUP, 0},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK, MK_LBUTTON},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, WM_LBUTTONDOWN, MK_LBUTTON},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, WM_RBUTTONDBLCLK, MK_RBUTTON},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, WM_RBUTTONUP, 0},
      {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONDOWN, MK_MBUTTON},
      {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONUP, 0},
  };
  for (const auto& c : cases)
    ExpectMessages(MessagesOf(Button(c.type, c.button, c.clicks, 7, 9)), {{c.message, c.flags, make_lparam(7, 9)}});
  // The extra side buttons have no message here and are dropped.
  EXPECT_TRUE(MessagesOf(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 7, 9)).empty());
}

TEST_F(WindowMessagesTest, WheelStepsAreMultiplesOf120InTheHighWord) {
  SDL_Event wheel{};
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = WindowId();
  wheel.wheel.y = -2;
  const auto messages = MessagesOf(wheel);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
  // Two steps towards the user are -2 × 120 = -240. A flipped wheel reports the opposite sign, so
  // the same -2 then becomes 240.
  EXPECT_EQ(signed_high_word(messages[0].wparam), -240);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(signed_high_word(MessagesOf(wheel)[0].wparam), 240);
}

TEST_F(WindowMessagesTest, WindowEventsBecomeSizeActivationAndClose) {
  ExpectMessages(MessagesOf(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)), {{WM_SIZE, SIZE_MINIMIZED, 0}});
  ExpectMessages(MessagesOf(WindowEvent(SDL_WINDOWEVENT_RESTORED)), {{WM_SIZE, SIZE_RESTORED, make_lparam(320, 200)}});
  ExpectMessages(MessagesOf(WindowEvent(SDL_WINDOWEVENT_SHOWN)), {{WM_SIZE, SIZE_RESTORED, make_lparam(320, 200)}});
  ExpectMessages(MessagesOf(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), {{WM_ACTIVATEAPP, 1, 0}});
  ExpectMessages(MessagesOf(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), {{WM_ACTIVATEAPP, 0, 0}});
  ExpectMessages(MessagesOf(WindowEvent(SDL_WINDOWEVENT_CLOSE)), {{WM_CLOSE, 0, 0}});
  // A display event names no window, yet its message must still arrive; 32 is the colour depth in
  // bits.
  SDL_Event display{};
  display.type = SDL_DISPLAYEVENT;
  ExpectMessages(MessagesOf(display), {{WM_DISPLAYCHANGE, 32, 0}});
}

TEST_F(WindowMessagesTest, TimersComeOnlyWhenNothingElseWaits) {
  set_timer(window, 100, 10);
  Message message;
  EXPECT_FALSE(peek_message(message, true));
  clock.advance_ms(10);
  // Posted after the timer has fallen due, and still delivered first: a timer message gives way to
  // whatever else is queued.
  post_message(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(peek_message(message, true));
  EXPECT_EQ(message.message, WM_CLOSE);
  ASSERT_TRUE(peek_message(message, true));
  EXPECT_EQ(message.message, WM_TIMER);
  EXPECT_EQ(message.wparam, 100u);
  EXPECT_FALSE(peek_message(message, true));  // the next one is due in 10 ms
  kill_timer(window, 100);
}

TEST_F(WindowMessagesTest, HoverAndLeaveComeOnceForEachTrackingRequest) {
  SDL_Event motion{};
  motion.motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = WindowId();
  motion.motion.x = 12;
  motion.motion.y = 34;
  Message message;
  EXPECT_TRUE(track_mouse_event(window, TME_HOVER | TME_LEAVE, 50));
  // The hover reports the point of this motion, (12, 34), once the mouse has rested there for 50
  // ms.
  std::vector<Message> moved = MessagesOf(motion);
  ASSERT_FALSE(moved.empty());
  clock.advance_ms(49);
  EXPECT_FALSE(peek_message(message, true)) << "the mouse has not rested long enough";
  clock.advance_ms(1);
  ASSERT_TRUE(peek_message(message, true));
  EXPECT_EQ(message.message, WM_MOUSEHOVER);
  EXPECT_EQ(message.lparam, make_lparam(12, 34));
  clock.advance_ms(500);
  EXPECT_FALSE(peek_message(message, true)) << "a hover is tracked again only when asked";

  // The request made above asked for the leave as well, and the hover did not use that part up.
  // The first leave does, so a second one gives nothing.
  const std::vector<Message> left = MessagesOf(WindowEvent(SDL_WINDOWEVENT_LEAVE));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].message, WM_MOUSELEAVE);
  EXPECT_TRUE(MessagesOf(WindowEvent(SDL_WINDOWEVENT_LEAVE)).empty());
  // The system's hover time.
  track_mouse_event(window, TME_HOVER, HOVER_DEFAULT);
  // The default is 400 ms, counted from the request: the last motion is more than 500 ms old, and
  // counted from there the hover would come at once.
  clock.advance_ms(399);
  EXPECT_FALSE(peek_message(message, true));
  clock.advance_ms(1);
  EXPECT_TRUE(peek_message(message, true));
}

// On the headless driver the wait is a sleep of our own: an event already
// queued must end it at once (a missed one would hold this test a minute),
// and with nothing queued it ends empty-handed.
TEST_F(WindowMessagesTest, WaitingEndsAtAQueuedEventOrEmptyAtTheTimeout) {
  EXPECT_FALSE(wait_message(5));
  SDL_Event key = Key(SDL_KEYDOWN, SDLK_a);
  // Pushed directly, because MessagesOf would take the message out before the wait could find it.
  SDL_PushEvent(&key);
  // The wait only reports that something is there; the message stays queued for the loop below.
  EXPECT_TRUE(wait_message(60000));
  std::vector<Message> messages;
  Message message;
  while (peek_message(message, true)) messages.push_back(message);
  ExpectMessages(messages, {{WM_KEYDOWN, 'A', down}});
}

// Answers with the message number plus one, so the reply shows that this procedure, not Ignore,
// handled it.
LRESULT Front(WindowHandle, std::uint32_t message, WPARAM, LPARAM) { return static_cast<LRESULT>(message) + 1; }

TEST_F(WindowMessagesTest, ASubclassProcedureTakesTheMessagesAndTheOldOneIsHandedBack) {
  // Setting a procedure returns the one it replaces, which lets a subclass pass messages on or put
  // the old one back, as done two lines below.
  EXPECT_EQ(set_window_procedure(window, Front), &Ignore);
  EXPECT_EQ(send_message(window, 0x401, 0, 0), 0x402);
  EXPECT_EQ(set_window_procedure(window, Ignore), &Front);
  EXPECT_EQ(set_window_procedure(nullptr, Front), nullptr);
}

TEST_F(WindowMessagesTest, TheWindowIsPlacedByItsOuterRectangle) {
  // The last two numbers are a width and a height, not a corner: the outer rectangle runs from
  // (40, 50) to (340, 270).
  ASSERT_TRUE(set_window_pos(window, 40, 50, 300, 220));
  ScreenRect outer;
  ASSERT_TRUE(window_rect(window, outer));
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 50);
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 220);
}

// SDL's dummy display is a desktop of 1024 × 768 with that one mode.
class FullScreenMessagesTest : public WindowMessagesTest {
 protected:
  // The new handle replaces the fixture's, so the events built afterwards carry the new window's
  // id. The queue is drained again because creation may have filled it.
  void OpenFullScreen(int width, int height) {
    destroy_window(window);
    window = create_window(WS_EX_TOPMOST, "TestWindow", L"Full", WS_POPUP | WS_VISIBLE, 0, 0, width, height);
    ASSERT_NE(window, nullptr);
    Message message;
    while (peek_message(message, true)) {
    }
  }
};

// A full screen of a size the display has no mode for is the whole desktop with the picture in its
// middle; the program still sees a screen of its own size: its client area, and the mouse (in its
// messages and as the cursor position) at the point of the picture under it, outside the screen over
// the margins.
TEST_F(FullScreenMessagesTest, TheProgramSeesItsOwnScreenWhereverThePictureLies) {
  const struct {
    int width, height;
    const char* description;
    int window_x, window_y;  // a point in the window's own pixels
    // Window points lose the margin and are then scaled up by as much as the picture was shrunk.
    // For 640 × 480 the margins are (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144, so (10, 10)
    // becomes (-182, -134). For 2048 × 768, shown at half size from row 192, (20, 222) becomes
    // (40, 60) and (1023, 0) becomes (2046, -384).
    int seen_x, seen_y;      // the point of the program's screen there
  } cases[] = {
      {640, 480,
       "the display has no mode of 640 x 480: the 1024 x 768 desktop shows the picture at its size in its middle, "
       "black around it",
       192 + 20, 144 + 30, 20, 30},
      {640, 480, nullptr, 10, 10, -182, -134},
      {2048, 768,
       "the display has no mode of 2048 x 768: the 1024 x 768 desktop shows the picture shrunk to 1024 x 384 in its "
       "middle, black around it",
       20, 192 + 30, 40, 60},
      {2048, 768, nullptr, 1023, 0, 2046, -384},
      {1280, 960, "the display has no mode of 1280 x 960: the 1024 x 768 desktop shows the picture shrunk to 1024 x 768 "
       "over the whole of it",
       512, 384, 640, 480},
      {1024, 768, "a display mode of 1024 x 768", 20, 30, 20, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.window_x) +
                 "," + std::to_string(c.window_y));
    OpenFullScreen(c.width, c.height);
    // A null description marks a case that repeats the size of the one before it with another
    // point.
    if (c.description != nullptr) {
      EXPECT_EQ(full_screen_description(window), c.description);
    }
    ScreenRect client;
    ASSERT_TRUE(client_rect(window, client));
    EXPECT_EQ(client.right, c.width);
    EXPECT_EQ(client.bottom, c.height);
    // The size reported is the one the program asked for, even where the window covers the whole
    // 1024 × 768 desktop.
    ExpectMessages(MessagesOf(WindowEvent(SDL_WINDOWEVENT_SHOWN)),
                   {{WM_SIZE, SIZE_RESTORED, make_lparam(c.width, c.height)}});
    ExpectMessages(MessagesOf(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, c.window_x, c.window_y)),
                   {{WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(c.seen_x, c.seen_y)}});
    int x = 0;
    int y = 0;
    // Asked after the button event, since that event is what puts the mouse at the point.
    cursor_position(x, y);
    EXPECT_EQ(x, c.seen_x);
    EXPECT_EQ(y, c.seen_y);
  }
  EXPECT_EQ(full_screen_description(nullptr), "");
}

// A framed window fitted into a desktop smaller than the game stretches the game's picture over a smaller
// client area: the mouse is given in the picture's pixels, as over a full screen that shrinks it.
TEST_F(WindowMessagesTest, TheMouseOverAFramedWindowIsInThePixelsOfThePictureStretchedOverIt) {
  // Until a picture of another size has been shown, window pixels and picture pixels are the same.
  ExpectMessages(MessagesOf(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 160, 100)),
                 {{WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(160, 100)}});
  ScreenRect seen;
  ASSERT_TRUE(seen_client_area(window, seen));
  EXPECT_EQ(std::vector<int>({seen.left, seen.top, seen.right, seen.bottom}), std::vector<int>({10, 20, 330, 220}));
  // Only the picture's size matters here, so nothing is drawn. From now on x is scaled by 640 /
  // 320 = 2 and y by 500 / 200 = 2.5, which takes (160, 100) to (320, 250).
  ASSERT_TRUE(show_in_window(window, 640, 500, [](std::uint32_t*, int) {}));
  // As the program addresses the screen, the window reaches as far as its picture.
  ASSERT_TRUE(seen_client_area(window, seen));
  EXPECT_EQ(std::vector<int>({seen.left, seen.top, seen.right, seen.bottom}), std::vector<int>({10, 20, 650, 520}));
  ExpectMessages(MessagesOf(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 160, 100)),
                 {{WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(320, 250)}});
  int x = 0;
  int y = 0;
  cursor_position(x, y);
  // The cursor position is on the screen, so the window's corner (10, 20) is added; the message
  // above counts from the client area.
  EXPECT_EQ(x, 10 + 320);
  EXPECT_EQ(y, 20 + 250);
  ScreenRect client;
  ASSERT_TRUE(client_rect(window, client));
  // The client area keeps its real size; only the mouse and the seen area are given in picture
  // pixels.
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 200);
}

TEST(CentredPicture, APictureIsCentredAtItsSizeOrShrunkWithItsProportionsKept) {
  // A picture that fits keeps its size and is never enlarged; otherwise the tighter side sets the
  // scale. In 1280 × 720 a 1024 × 768 picture is scaled by 720 / 768 to 960 × 720, leaving 160 on
  // either side. An odd spare pixel goes to the right and bottom: in 1025 × 769 the offset 1 / 2
  // rounds down to 0.
  const struct {
    int area_width, area_height, width, height;
    ScreenRect expected;
  } cases[] = {
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},     {1280, 1024, 1024, 768, {128, 128, 1152, 896}},
      {1920, 1080, 1024, 768, {448, 156, 1472, 924}}, {1280, 720, 1024, 768, {160, 0, 1120, 720}},
      {800, 600, 1024, 768, {0, 0, 800, 600}},        {1024, 600, 2048, 768, {0, 108, 1024, 492}},
      {1025, 769, 1024, 768, {0, 0, 1024, 768}},
  };
  for (const auto& c : cases) {
    const ScreenRect shown = centred_picture(c.area_width, c.area_height, c.width, c.height);
    EXPECT_EQ((std::vector<int>{shown.left, shown.top, shown.right, shown.bottom}),
              (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.width << " x " << c.height << " in " << c.area_width << " x " << c.area_height;
  }
}

TEST(KeyTable, LettersAndDigitsAreTheirUpperCaseCodesAndEveryKeyIsListedOnce) {
  std::size_t count = 0;
  const KeyMapping* table = key_table(count);
  std::set<std::int32_t> keys;
  // Inserting a key that is already in the set reports false, which exposes a duplicate entry.
  for (std::size_t i = 0; i < count; ++i) EXPECT_TRUE(keys.insert(table[i].sdl_key).second) << table[i].sdl_key;
  for (char letter = 'a'; letter <= 'z'; ++letter) EXPECT_EQ(virtual_key_for(letter), letter - 'a' + 'A');
  for (char digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(virtual_key_for(digit), digit);
  EXPECT_EQ(virtual_key_for(SDLK_F11), VK_F11);
  // Two SDL keys may share one virtual key, as both Enter keys do; only the SDL side of the table
  // has to be unique.
  EXPECT_EQ(virtual_key_for(SDLK_KP_ENTER), VK_RETURN);
  EXPECT_EQ(virtual_key_for(SDLK_APPLICATION), 0);  // a key the game does not know
}

}  // namespace
}  // namespace shell_test
