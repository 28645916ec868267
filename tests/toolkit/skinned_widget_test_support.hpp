#pragma once

// The fixture of the skinned engine widgets (edit boxes, slide bars, lists and
// scroll bars): a screen whose root widget holds them, input that reaches them
// as window messages through the application, and a glyph font.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/display_test_support.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace toolkit_test {

// The message of what the call raised; "" when it raised nothing.
std::string FailureOf(const std::function<void()>& call);

class SkinnedWidgetsTest : public ToolkitTest {
 protected:
  SkinnedWidgetsTest();

  // The root widget of the screen on the stack.
  Kite::WidgetContainer& container();
  // Queues the window message and lets the application hand it to the widgets.
  void Input(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  void WidgetMove(int x, int y);
  void WidgetClick(int x, int y);
  void WidgetDoubleClick(int x, int y);
  void Type(const std::wstring& text);
  // One update pass of the widget tree.
  void UpdateWidgets();
  // Draws the screen and compares it with tests/toolkit/golden/<name>.png.
  std::string DrawAndCompare(const std::string& name);

  JournalScreen root{*system, "R", journal};
  // White 5 × 7 blocks: the glyphs of the font, so that texts show in pictures.
  std::unique_ptr<Kite::MemoryImage> glyphs = display_test::MakeImage(5, 7, display_test::Argb(255, 255, 255, 255));
  display_test::TestFont font{glyphs.get()};
};

}  // namespace toolkit_test
