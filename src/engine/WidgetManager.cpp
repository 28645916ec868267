#include "engine/WidgetManager.hpp"

namespace Kite {

bool WidgetManager::OnMouseMoved(int x, int y) {
  lastMouseX = x;
  lastMouseY = y;
  return false;
}

bool WidgetManager::OnMousePressed(int x, int y, int buttonCode) {
  lastMouseX = x;
  lastMouseY = y;
  heldButtons |= ButtonBit(buttonCode);
  return false;
}

bool WidgetManager::OnMouseReleased(int x, int y, int buttonCode) {
  lastMouseX = x;
  lastMouseY = y;
  heldButtons &= ~ButtonBit(buttonCode);
  return false;
}

bool WidgetManager::OnMouseLeft(int, int) { return false; }

bool WidgetManager::OnMouseWheel(int) { return false; }

bool WidgetManager::OnKeyPressed(int virtualKey) {
  if (virtualKey >= 0 && virtualKey < KeyCount) keyDown[virtualKey] = true;
  return false;
}

bool WidgetManager::OnKeyReleased(int virtualKey) {
  if (virtualKey >= 0 && virtualKey < KeyCount) keyDown[virtualKey] = false;
  return false;
}

bool WidgetManager::OnCharacter(std::uint16_t) { return false; }

void WidgetManager::OnFocusLost() {
  heldButtons = 0;
  for (int key = 0; key < KeyCount; ++key) {
    if (keyDown[key]) OnKeyReleased(key);
  }
}

void WidgetManager::SetMouseRects(const Rect& destination, const Rect& source) {
  mouseDestination = destination;
  mouseSource = source;
}

void WidgetManager::RemapMouse(int& x, int& y) const {
  if (mouseSource.width != 0) x = (x - mouseSource.x) * mouseDestination.width / mouseSource.width + mouseDestination.x;
  if (mouseSource.height != 0)
    y = (y - mouseSource.y) * mouseDestination.height / mouseSource.height + mouseDestination.y;
}

int WidgetManager::ButtonBit(int buttonCode) {
  if (buttonCode < 0) return 2;
  if (buttonCode == MIDDLE) return 4;
  return 1;
}

}  // namespace Kite
