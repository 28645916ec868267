/*
 * Turns test calls into window messages and widget events into journal lines. An input helper
 * builds a message, Send queues it and has the application process the queue at once, and the
 * events that reach a probe append text to the journal. Probes hold the journal by pointer, so it
 * must outlive them. The fixture also lends the manager a screen image and installs a font maker
 * that refers back to the fixture, so the destructor has to uninstall it.
 */
#include "widgets/widget_test_support.hpp"

#include <utility>

#include "engine/Graphics.hpp"
#include "engine/SystemFontMaker.hpp"
#include "platform/window_messages.hpp"

namespace widget_test {

using namespace Kite;

Probe::Probe(std::string name, std::vector<std::string>* journal, int x, int y, int width, int height)
    : name(std::move(name)), journal(journal) {
  Resize(x, y, width, height);
}

void Probe::Update() {
  Widget::Update();
  Note("update");
  // The callback is moved out of the member before it runs. It therefore runs once, and a callback
  // that assigns onUpdate anew keeps its new value for the next update.
  if (onUpdate) std::exchange(onUpdate, nullptr)();
}

void Probe::Draw(Graphics* g) {
  // Drawing uses the probe's own coordinates, from 0,0. The light grey applies while colour 0 is
  // not set.
  g->SetColor(GetColor(0, Color(200, 200, 200)));
  g->FillRect(0, 0, width, height);
}

void Probe::GotFocus() {
  Widget::GotFocus();
  Note("focus");
}

void Probe::LostFocus() {
  Widget::LostFocus();
  Note("blur");
}

// The note comes before the base class's handling, so the key's line precedes any line that
// handling causes.
void Probe::KeyDown(int key) {
  Note("keydown " + std::to_string(key));
  Widget::KeyDown(key);
}

// From here on the handlers just record the event and do not call the base class.
void Probe::KeyUp(int key) { Note("keyup " + std::to_string(key)); }
// The cast makes the journal show the character's code: 'q' is written as 113.
void Probe::KeyChar(wchar_t character) { Note("char " + std::to_string(static_cast<int>(character))); }
void Probe::MouseEnter() { Note("enter"); }
void Probe::MouseLeave() { Note("leave"); }
void Probe::MouseMove(int x, int y) { Note("move " + std::to_string(x) + "," + std::to_string(y)); }

// A left press at 10,10 reads "down 10,10 b0 x1": the position, then the button after b and the
// click count after x.
void Probe::MouseDown(int x, int y, int button, int clickCount) {
  Note("down " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " x" +
       std::to_string(clickCount));
}

void Probe::MouseUp(int x, int y, int button, int clickCount) {
  Note("up " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " x" +
       std::to_string(clickCount));
}

void Probe::MouseDrag(int x, int y) { Note("drag " + std::to_string(x) + "," + std::to_string(y)); }
void Probe::MouseWheel(int delta) { Note("wheel " + std::to_string(delta)); }

WidgetsTest::WidgetsTest(int width, int height) {
  app.logicalWidth = width;
  app.logicalHeight = height;
  // Equal rectangles map mouse positions one to one, so tests can use screen coordinates directly.
  manager().SetMouseRects(Rect(0, 0, width, height), Rect(0, 0, width, height));
  screen = display_test::MakeOpaqueCanvas(width, height, display_test::Argb(255, 0, 0, 0));
  // The manager gets a plain pointer, and the fixture remains the owner of the image.
  manager().screenImage = screen.get();
  // The requested name, size and style are ignored: each request gets a new font over the same
  // glyph image.
  SetSystemFontMaker([this](KiteAppBase*, const std::string&, int, int, bool, bool, bool) -> Font* {
    return new display_test::TestFont(glyphs.get());
  });
}

WidgetsTest::~WidgetsTest() { SetSystemFontMaker(nullptr); }

void WidgetsTest::TearDown() { manager().RemoveAllWidgets(false, false); }

// The message is handled before this returns, so a test can check the journal on the next line.
void WidgetsTest::Send(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  app.deferredMessages.push_back(DeferredMessage{nullptr, message, wparam, lparam});
  app.ProcessDeferredMessages();
}

void WidgetsTest::MoveMouse(int x, int y) { Send(platform::WM_MOUSEMOVE, 0, platform::make_lparam(x, y)); }

namespace {

// The double-click codes give the same message whatever down says, so the release after a double
// click takes the plain code of that button. Codes without a case of their own count as the left
// button.
std::uint32_t ButtonMessage(int clickCode, bool down) {
  switch (clickCode) {
    case ClickLeftDouble: return platform::WM_LBUTTONDBLCLK;
    case ClickRight: return down ? platform::WM_RBUTTONDOWN : platform::WM_RBUTTONUP;
    case ClickRightDouble: return platform::WM_RBUTTONDBLCLK;
    case ClickMiddle: return down ? platform::WM_MBUTTONDOWN : platform::WM_MBUTTONUP;
    default: return down ? platform::WM_LBUTTONDOWN : platform::WM_LBUTTONUP;
  }
}

}  // namespace

void WidgetsTest::Press(int x, int y, int clickCode) {
  Send(ButtonMessage(clickCode, true), 0, platform::make_lparam(x, y));
}

void WidgetsTest::Release(int x, int y, int clickCode) {
  Send(ButtonMessage(clickCode, false), 0, platform::make_lparam(x, y));
}

void WidgetsTest::Click(int x, int y) {
  Press(x, y);
  Release(x, y);
}

void WidgetsTest::PressKey(int key) { Send(platform::WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0); }
void WidgetsTest::ReleaseKey(int key) { Send(platform::WM_KEYUP, static_cast<std::uintptr_t>(key), 0); }

// Sends character messages alone, without key down or up. Tests that need those call PressKey and
// ReleaseKey.
void WidgetsTest::Type(const std::wstring& text) {
  for (wchar_t c : text) Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 0);
}

std::string WidgetsTest::DrawAndCompare(const std::string& name) {
  manager().DrawScreen();
  return display_test::CompareWithGolden(name, *screen, "widgets");
}

}  // namespace widget_test
