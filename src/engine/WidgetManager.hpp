#pragma once

#include <cstdint>

#include "engine/Rect.hpp"

namespace Kite {

class KiteAppBase;
class MemoryImage;
class Widget;

// The root of the widget tree, as far as the application object drives it:
// input goes in, updates and draws are asked for, and the manager keeps the
// key states, the held mouse buttons, the last mouse position and the mouse
// mapping that the application reads. The tree itself (widgets, modal
// widgets, drawing) lives in the overriding operations.
class WidgetManager {
 public:
  static constexpr int KeyCount = 255;
  // Mouse button codes of the press and release operations.
  enum ButtonCode : int { LEFT = 1, LEFT_DOUBLE = 2, RIGHT = -1, RIGHT_DOUBLE = -2, MIDDLE = 3 };

  explicit WidgetManager(KiteAppBase* app) : app(app) {}
  virtual ~WidgetManager() = default;
  WidgetManager(const WidgetManager&) = delete;
  WidgetManager& operator=(const WidgetManager&) = delete;

  virtual void AttachWidget(Widget* widget) { (void)widget; }
  virtual void DetachWidget(Widget* widget) { (void)widget; }
  virtual void PushBaseModal(Widget* widget) { (void)widget; }
  virtual void PopBaseModal(Widget* widget) { (void)widget; }
  virtual void FlagAllDirty() {}
  virtual void OnSystemColorsChanged() {}
  // One update of every widget; true when something changed.
  virtual bool UpdateWidgets() { return false; }
  virtual bool UpdateWidgetsFraction(float fraction) {
    (void)fraction;
    return false;
  }
  // Draws the dirty widgets into the screen image; true when something was drawn.
  virtual bool DrawDirtyWidgets() { return false; }
  // Draws the whole tree into the image.
  virtual void DrawTree(MemoryImage* target) { (void)target; }

  // Input. Each answers whether a widget took it.
  virtual bool OnMouseMoved(int x, int y);
  virtual bool OnMousePressed(int x, int y, int buttonCode);
  virtual bool OnMouseReleased(int x, int y, int buttonCode);
  virtual bool OnMouseLeft(int x, int y);
  virtual bool OnMouseWheel(int steps);
  virtual bool OnKeyPressed(int virtualKey);
  virtual bool OnKeyReleased(int virtualKey);
  virtual bool OnCharacter(std::uint16_t character);
  virtual void OnFocusGained() {}
  // Clears the held buttons and releases every key still down.
  virtual void OnFocusLost();
  // Releases the buttons still held down on a widget.
  virtual void ReleaseHeldButtons() {}

  void SetMouseRects(const Rect& destination, const Rect& source);
  // Maps a window position to the logical picture with integer arithmetic.
  void RemapMouse(int& x, int& y) const;
  // The held-button bit of a button code: 2 right, 4 middle, 1 left.
  static int ButtonBit(int buttonCode);
  bool KeyDown(int virtualKey) const { return virtualKey >= 0 && virtualKey < KeyCount && keyDown[virtualKey]; }

  KiteAppBase* app;
  bool keyDown[KeyCount] = {};
  std::int32_t heldButtons = 0;
  Rect windowRect;
  MemoryImage* screenImage = nullptr;
  std::int32_t lastMouseX = 0;
  std::int32_t lastMouseY = 0;
  Rect mouseDestination;
  Rect mouseSource;
};

}  // namespace Kite
