/*
 * Replaces the movie player behind a Flash widget with a scripted one and checks the exact
 * sequence of calls the widget makes on it. A maker function installed by the fixture supplies the
 * player whenever a widget is constructed, so it must be set first. Calls to the player land in
 * one journal, while events going the other way are raised through the sink and control site the
 * player was given, or by changing its fields. Tests clear the journal just before the step they
 * examine, and playback state follows focus and the player's end only when Update runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ControlSite.hpp"
#include "engine/FlashListener.hpp"
#include "engine/FlashPlayer.hpp"
#include "engine/FlashSink.hpp"
#include "engine/FlashWidget.hpp"
#include "engine/Graphics.hpp"
#include "engine/path_utilities.hpp"
#include "platform/window_messages.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace Kite;

// A player that does what the test scripts and writes every call it gets into
// the test's journal. It draws itself as a fill of its current colour.
class ScriptedPlayer : public FlashPlayer {
 public:
  explicit ScriptedPlayer(std::vector<std::string>* calls) : calls(calls) {}
  // Detaching passes null and gets its own journal entry, so teardown can be told from setup.
  void SetClientSite(ControlSite* newSite) override {
    site = newSite;
    calls->push_back(newSite != nullptr ? "site" : "no site");
  }
  // The sink is kept so that a test can raise player events through it.
  bool Advise(FlashSink* newSink) override {
    sink = newSink;
    calls->push_back("advise");
    return true;
  }
  void Unadvise() override { calls->push_back("unadvise"); }
  void SetWindowMode(const std::string& mode) override { calls->push_back("mode " + mode); }
  void SetMovie(const std::string& path) override { calls->push_back("movie " + path); }
  // With playSucceeds false the player reports failure and also stays not playing, as a movie that
  // cannot start would.
  bool Play() override {
    calls->push_back("play");
    playing = playSucceeds;
    return playSucceeds;
  }
  void StopPlay() override {
    calls->push_back("stop");
    playing = false;
  }
  bool IsPlaying() override { return playing; }
  // Only the position is written down; size and clip rectangle are not checked through the
  // journal.
  void SetObjectRects(const Rect& position, const Rect&) override {
    calls->push_back("rects " + std::to_string(position.x) + "," + std::to_string(position.y));
  }
  // The position is packed as two signed 16-bit halves, x low and y high: 0x0014001E is written as
  // "30,20". The casts keep coordinates left of or above the window negative.
  void OnWindowMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override {
    calls->push_back("message " + std::to_string(message) + " " + std::to_string(wparam) + " " +
                     std::to_string(static_cast<std::int16_t>(lparam & 0xFFFF)) + "," +
                     std::to_string(static_cast<std::int16_t>((lparam >> 16) & 0xFFFF)));
  }
  FlashCursor CurrentCursor() override { return cursor; }
  void Draw(Graphics* g, const Rect& bounds) override {
    g->SetColor(color);
    g->FillRect(bounds);
  }
  void Close() override { calls->push_back("close"); }

  // Not owned: the journal belongs to the fixture and must outlive the player, which still writes
  // to it while being torn down.
  std::vector<std::string>* calls;
  ControlSite* site = nullptr;
  FlashSink* sink = nullptr;
  bool playSucceeds = true;
  bool playing = false;
  FlashCursor cursor;
  Color color{255, 255, 255};
};

class Heard : public FlashListener {
 public:
  void FlashMovieEnded(int id) override { lines.push_back("ended " + std::to_string(id)); }
  void FlashCommand(int id, const std::string& command, const std::string& arguments) override {
    lines.push_back("command " + std::to_string(id) + " " + command + " (" + arguments + ")");
  }
  std::vector<std::string> lines;
};

class FlashWidgetTest : public WidgetsTest {
 protected:
  FlashWidgetTest() {
    // Runs once for each widget built, so player points at the newest one's player. The widget
    // owns it, and the pointer is good only while that widget lives.
    SetFlashPlayerMaker([this] {
      auto made = std::make_unique<ScriptedPlayer>(&calls);
      player = made.get();
      return made;
    });
  }
  // The maker captures this fixture, so it must not stay installed after the fixture is gone.
  ~FlashWidgetTest() override { SetFlashPlayerMaker(nullptr); }

  // A widget at (20, 10) of 80 × 60 in the manager, its construction calls
  // forgotten; the fixture keeps it until it has left the tree.
  FlashWidget* MakeWidget() {
    widgets.push_back(std::make_unique<FlashWidget>(7, &heard));
    FlashWidget* widget = widgets.back().get();
    widget->Resize(20, 10, 80, 60);
    manager().AddWidget(widget);
    calls.clear();
    return widget;
  }
  // Focus is read from the application during Update, so setting the flag alone would have no
  // effect on the movie.
  void UpdateWithFocus(FlashWidget& widget, bool focus) {
    app.hasFocus = focus;
    widget.Update();
  }

  std::vector<std::string> calls;
  ScriptedPlayer* player = nullptr;
  Heard heard;
  // Declared last so that the widgets are destroyed first: their players still write to calls, and
  // the widgets hold a pointer to heard.
  std::vector<std::unique_ptr<FlashWidget>> widgets;
};

// Teardown undoes the setup in a fixed order: events are disconnected, then the site is taken
// away, and closing comes last. In between, a resize both moves the player and marks the whole new
// area for redrawing.
TEST_F(FlashWidgetTest, TheWidgetSetsUpItsPlayerAndClosesIt) {
  {
    FlashWidget widget(1, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"site", "mode Transparent", "advise"}));
    calls.clear();
    widget.Resize(5, 6, 30, 20);
    EXPECT_EQ(calls, std::vector<std::string>{"rects 5,6"});
    EXPECT_EQ(widget.invalidRect, Rect(5, 6, 30, 20));
    calls.clear();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"unadvise", "no site", "close"}));
}

TEST_F(FlashWidgetTest, StartingPlaysTheMovieByItsFullPath) {
  FlashWidget* widget = MakeWidget();
  // The pointer is placed before the start, and its own messages are cleared, so the mouse message
  // checked below can only come from StartAnimation.
  MoveMouse(30, 20);
  calls.clear();
  EXPECT_TRUE(widget->StartAnimation("logo.swf"));
  // The movie sees the pointer that is already over it.
  EXPECT_EQ(calls, (std::vector<std::string>{"movie " + AbsolutePath("logo.swf"), "play",
                                             "message " + std::to_string(platform::WM_MOUSEMOVE) + " 0 30,20"}));
  EXPECT_EQ(widget->state, FlashWidget::Playing);

  // A player that cannot start leaves the state as it was.
  FlashWidget* failing = MakeWidget();
  // The second MakeWidget made player point at the new widget's player, so the first widget is not
  // affected.
  player->playSucceeds = false;
  EXPECT_FALSE(failing->StartAnimation("logo.swf"));
  EXPECT_EQ(failing->state, FlashWidget::Idle);
}

TEST_F(FlashWidgetTest, FocusLossesPauseOnceAndNeverStack) {
  FlashWidget* widget = MakeWidget();
  widget->StartAnimation("logo.swf");
  calls.clear();
  // Only changes count: the first loss stops, the repeated loss does nothing, the regain plays,
  // and so on. Counting every unfocused update would leave pauseCount above zero and the movie
  // stuck.
  for (bool focus : {false, false, true, true, false, true}) UpdateWithFocus(*widget, focus);
  EXPECT_EQ(calls, (std::vector<std::string>{"stop", "play", "stop", "play"}));
  EXPECT_EQ(widget->pauseCount, 0);
  EXPECT_EQ(widget->state, FlashWidget::Playing);
}

// The pause for a missing focus is held from construction, so the regain
// releases exactly it: the count never goes below zero and the movie plays.
TEST_F(FlashWidgetTest, BuiltWithoutTheFocusItStartsPausedAndPlaysOnTheRegain) {
  app.hasFocus = false;
  FlashWidget* widget = MakeWidget();
  EXPECT_EQ(widget->pauseCount, 1);
  EXPECT_TRUE(widget->StartAnimation("logo.swf"));
  EXPECT_EQ(calls, std::vector<std::string>{"movie " + AbsolutePath("logo.swf")});  // not played yet
  // The state says what was asked for, while pauseCount decides whether the player actually runs,
  // so a held movie is already Playing here.
  EXPECT_EQ(widget->state, FlashWidget::Playing);
  calls.clear();
  // Still unfocused, so this update must not add a second pause; the next one releases the single
  // pause and plays, and the last finds nothing to release.
  UpdateWithFocus(*widget, false);
  UpdateWithFocus(*widget, true);
  UpdateWithFocus(*widget, true);
  EXPECT_EQ(calls, std::vector<std::string>{"play"});
  EXPECT_EQ(widget->pauseCount, 0);
  EXPECT_FALSE(widget->pausedForFocus);
}

TEST_F(FlashWidgetTest, TheEndIsToldOnceAndNotWhilePaused) {
  FlashWidget* widget = MakeWidget();
  widget->StartAnimation("logo.swf");
  // The widget learns of the end by asking the player during Update. The first update reports it
  // and moves to Stopped, which keeps the second silent.
  player->playing = false;
  UpdateWithFocus(*widget, true);
  UpdateWithFocus(*widget, true);
  EXPECT_EQ(heard.lines, std::vector<std::string>{"ended 7"});
  EXPECT_EQ(widget->state, FlashWidget::Stopped);
  calls.clear();
  widget->PauseAnimation();  // stopped is final: pause and resume leave the player alone
  widget->ResumeAnimation();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(widget->state, FlashWidget::Stopped);

  heard.lines.clear();
  FlashWidget* paused = MakeWidget();
  // Paused before the start, the player is never told to play, so the update finds it idle and
  // stops the widget without telling the listener.
  paused->PauseAnimation();
  paused->StartAnimation("logo.swf");
  UpdateWithFocus(*paused, true);
  EXPECT_EQ(paused->state, FlashWidget::Stopped);
  EXPECT_TRUE(heard.lines.empty());
}

TEST_F(FlashWidgetTest, InvalidAreasJoinIntoTheirBoundingBox) {
  FlashWidget* widget = MakeWidget();
  // Clearing the flag makes the next area start afresh; otherwise it would be joined to the full
  // area left by the resize.
  widget->invalid = false;
  // The arguments are edges, not sizes. Together the two areas span 10 to 60 across and 0 to 30
  // down, which as a Rect is 50 wide and 30 high.
  widget->controlSite->InvalidateRect(10, 10, 30, 30);
  widget->controlSite->InvalidateRect(50, 0, 60, 20);
  EXPECT_EQ(widget->invalidRect, Rect(10, 0, 50, 30));
  EXPECT_TRUE(widget->invalid);
  widget->controlSite->InvalidateAll();
  EXPECT_EQ(widget->invalidRect, Rect(20, 10, 80, 60));
}

// The movie's drawing covers only the area the player asked to redraw; the
// background shows under it.
TEST_F(FlashWidgetTest, DrawingRepaintsTheInvalidAreaOverTheBackground) {
  FlashWidget* widget = MakeWidget();
  widget->backgroundColor = Color(0, 0, 255);
  player->color = Color(255, 255, 0);
  widget->invalidRect = Rect(30, 20, 40, 20);  // absolute: (10, 10) to (50, 30) in the widget
  UpdateWithFocus(*widget, true);
  EXPECT_EQ(DrawAndCompare("flash_widget"), "");
  EXPECT_FALSE(widget->invalid);
}

// Right and middle clicks leave no entry. The first number after a message is the button state, 1
// while the left button is down. Leaving the widget sends (19, 9), one pixel outside its corner at
// (20, 10), so the movie sees the pointer go.
TEST_F(FlashWidgetTest, MouseInputReachesThePlayerInWindowCoordinates) {
  MakeWidget();
  const auto down = std::to_string(platform::WM_LBUTTONDOWN);
  const auto up = std::to_string(platform::WM_LBUTTONUP);
  const auto move = std::to_string(platform::WM_MOUSEMOVE);
  MoveMouse(30, 20);
  Press(30, 20, ClickRight);
  Release(30, 20, ClickRight);
  Press(30, 20, ClickMiddle);
  Release(30, 20, ClickMiddle);
  Press(30, 20);
  MoveMouse(35, 22);
  Release(35, 22);
  MoveMouse(200, 200);
  EXPECT_EQ(calls, (std::vector<std::string>{"message " + move + " 0 30,20", "message " + down + " 1 30,20",
                                             "message " + move + " 1 35,22",
                                             "message " + move + " 1 35,22",  // the release drags to its point first
                                             "message " + up + " 0 35,22",
                                             "message " + move + " 0 19,9"}));
}

TEST_F(FlashWidgetTest, ThePlayersCursorBecomesTheApplications) {
  FlashWidget* widget = MakeWidget();
  // Serves only as a distinct value to compare; nothing here reads through it.
  auto* hand = reinterpret_cast<platform::CursorHandle>(&calls);  // any handle other than the arrow
  player->cursor = FlashCursor{false, hand};
  MoveMouse(30, 20);
  EXPECT_EQ(app.overrideCursor, hand);
  EXPECT_EQ(app.GetCursor(), 1);
  EXPECT_TRUE(widget->cursorOverride);
  player->cursor = FlashCursor{};
  // The widget asks for the player's cursor when the mouse moves, so the change shows only after
  // another move.
  MoveMouse(31, 20);
  EXPECT_EQ(app.overrideCursor, nullptr);
  EXPECT_EQ(app.GetCursor(), 0);
  EXPECT_FALSE(widget->cursorOverride);
}

TEST_F(FlashWidgetTest, CommandsReachTheListenerAndOtherEventsAreRefused) {
  MakeWidget();
  FlashSink& sink = *player->sink;
  const FlashEventArgument text{true, L"\u0414\u0430"};  // Cyrillic, one byte each in the code page
  // Arguments arrive last first: the command name is second and its argument text first.
  EXPECT_EQ(sink.Invoke(FlashSink::FSCommand, {text, {true, L"quit"}}), FlashSink::ResultOk);
  // A first value that is not text, or a lone argument as in the next call, is accepted with an Ok
  // result but never reaches the listener, so one line is logged for the three calls.
  EXPECT_EQ(sink.Invoke(FlashSink::FSCommand, {{false, L""}, {true, L"quit"}}), FlashSink::ResultOk);
  EXPECT_EQ(sink.Invoke(FlashSink::FSCommand, {{true, L"quit"}}), FlashSink::ResultOk);
  EXPECT_EQ(heard.lines, std::vector<std::string>{"command 7 quit (\xC4\xE0)"});
  EXPECT_EQ(sink.Invoke(FlashSink::Progress, {}), FlashSink::ResultOk);
  EXPECT_EQ(sink.Invoke(FlashSink::ReadyStateChange, {}), FlashSink::ResultOk);
  EXPECT_EQ(sink.Invoke(197, {}), FlashSink::ResultMemberNotFound);
}

// The production build has no player: the widget draws its background and
// reports every movie as unplayable.
TEST_F(FlashWidgetTest, WithoutAPlayerNoMovieStarts) {
  // Must come before the widget is built, since the player is made in its construction.
  SetFlashPlayerMaker(nullptr);
  FlashWidget widget(3, &heard);
  widget.Resize(0, 0, 10, 10);
  widget.backgroundColor = Color(255, 0, 0);
  manager().AddWidget(&widget);
  EXPECT_FALSE(widget.StartAnimation("logo.swf"));
  EXPECT_EQ(widget.state, FlashWidget::Idle);
  // Update and mouse input are run as well because both normally talk to the player and have to
  // cope with having none.
  widget.Update();
  MoveMouse(5, 5);
  manager().DrawScreen();
  EXPECT_EQ(display_test::PixelAt(*screen, 5, 5), display_test::Argb(255, 255, 0, 0));
  manager().RemoveWidget(&widget);
}

}  // namespace
}  // namespace widget_test
