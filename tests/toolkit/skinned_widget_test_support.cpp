/*
 * Puts a screen on the stack and drives the widgets under its root with window messages. The mouse
 * and typing helpers all go through Input, which queues one message and has the application
 * process it before returning, so a test can check the result at once.
 */
#include "toolkit/skinned_widget_test_support.hpp"

#include <exception>

#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Widget.hpp"
#include "platform/window_messages.hpp"

namespace toolkit_test {

std::string FailureOf(const std::function<void()>& call) {
  try {
    // Only exceptions derived from std::exception are turned into text; anything else thrown
    // passes through to the caller.
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

SkinnedWidgetsTest::SkinnedWidgetsTest() {
  root.control().set_dimensions({host.size.width, host.size.height});
  system->push_screen(root);
  system->calculate();
}

Kite::WidgetContainer& SkinnedWidgetsTest::container() { return root.control().widget(); }

void SkinnedWidgetsTest::Input(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  app.deferredMessages.push_back(Kite::DeferredMessage{nullptr, message, wparam, lparam});
  app.ProcessDeferredMessages();
}

void SkinnedWidgetsTest::WidgetMove(int x, int y) { Input(platform::WM_MOUSEMOVE, 0, platform::make_lparam(x, y)); }

void SkinnedWidgetsTest::WidgetClick(int x, int y) {
  // The pointer arrives before the press, as it does with a real mouse.
  WidgetMove(x, y);
  Input(platform::WM_LBUTTONDOWN, 0, platform::make_lparam(x, y));
  Input(platform::WM_LBUTTONUP, 0, platform::make_lparam(x, y));
}

void SkinnedWidgetsTest::WidgetDoubleClick(int x, int y) {
  // The double-click message takes the place of the second press; no first click is sent.
  Input(platform::WM_LBUTTONDBLCLK, 0, platform::make_lparam(x, y));
  Input(platform::WM_LBUTTONUP, 0, platform::make_lparam(x, y));
}

void SkinnedWidgetsTest::Type(const std::wstring& text) {
  for (wchar_t c : text) Input(platform::WM_CHAR, static_cast<std::uintptr_t>(c));
}

void SkinnedWidgetsTest::UpdateWidgets() { manager().UpdateFrame(); }

std::string SkinnedWidgetsTest::DrawAndCompare(const std::string& name) {
  return display_test::CompareWithGolden(name, DrawScreen(), "toolkit");
}

}  // namespace toolkit_test
