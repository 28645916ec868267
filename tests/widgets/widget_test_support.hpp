#pragma once

// Fixtures of the widget tests: an application object without a window whose
// manager receives window messages, a screen image to draw into, the
// fixed-metric test font as the system font, and widgets that journal what
// reaches them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/display_test_support.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"

namespace widget_test {

// A widget that fills itself with its colour 0 and writes each event it gets
// into a journal shared by the test, prefixed with its name.
class Probe : public Kite::Widget {
 public:
  Probe(std::string name, std::vector<std::string>* journal, int x, int y, int width, int height);

  void Update() override;
  void Draw(Kite::Graphics* g) override;
  void GotFocus() override;
  void LostFocus() override;
  void KeyDown(int key) override;
  void KeyUp(int key) override;
  void KeyChar(wchar_t character) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int x, int y, int button, int clickCount) override;
  void MouseUp(int x, int y, int button, int clickCount) override;
  void MouseDrag(int x, int y) override;
  void MouseWheel(int delta) override;

  std::string name;
  std::vector<std::string>* journal;
  // Run during Update, once.
  std::function<void()> onUpdate;

 private:
  void Note(const std::string& line) { journal->push_back(name + " " + line); }
};

// An application object with no window: its manager covers width × height,
// draws into an opaque black screen image, and takes input as window messages.
class WidgetsTest : public display_test::DisplayTest {
 protected:
  WidgetsTest(int width = 160, int height = 120);
  ~WidgetsTest() override;
  // The fixture's widgets leave the tree before they are destroyed.
  void TearDown() override;

  Kite::WidgetManager& manager() { return *app.widgetManager; }
  // Queues the window message and lets the application handle it.
  void Send(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
  void MoveMouse(int x, int y);
  void Press(int x, int y, int clickCode = Kite::ClickLeft);
  void Release(int x, int y, int clickCode = Kite::ClickLeft);
  void Click(int x, int y);
  void PressKey(int key);
  void ReleaseKey(int key);
  void Type(const std::wstring& text);
  // Draws the dirty widgets and compares the screen with tests/widgets/golden/<name>.png.
  std::string DrawAndCompare(const std::string& name);

  Kite::KiteAppBase app;
  std::unique_ptr<Kite::MemoryImage> screen;
  // White 5 × 7 blocks: the test font's glyphs, so that texts show in the pictures.
  std::unique_ptr<Kite::MemoryImage> glyphs = display_test::MakeImage(5, 7, display_test::Argb(255, 255, 255, 255));
  std::vector<std::string> journal;
};

}  // namespace widget_test
