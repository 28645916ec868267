#pragma once

#include <cstdint>
#include <limits>
#include <list>
#include <utility>

#include "engine/Rect.hpp"
#include "engine/Widget.hpp"

namespace Kite {

class KiteAppBase;
class Image;

// One modal layer: the widget that opened it and what it replaced.
struct ModalLayer {
  Widget* modalWidget = nullptr;
  Widget* previousModalWidget = nullptr;
  Widget* previousFocusWidget = nullptr;
  FlagsModifier previousBelowModalModifier;
};

// The root of the widget tree and the one place where input enters it. It
// decides which widget the mouse is over, which one holds the pressed
// buttons, which one has the keyboard focus and which lie below a modal layer,
// runs the update passes and draws the dirty top-level widgets.
//
// The input operations are virtual so that a double of the application can
// watch what reaches the tree.
class WidgetManager : public WidgetContainer {
 public:
  static constexpr int KeyCount = 255;
  static constexpr int NoDeferredPriority = std::numeric_limits<int>::max();

  explicit WidgetManager(KiteAppBase* app);
  ~WidgetManager() override;

  void ForgetWidget(Widget* widget) override;
  void SetFocus(Widget* widget) override;

  int GetWidgetFlags() const { return widgetFlags; }
  void InitModalFlags(ModalFlags& modalFlags) const;
  Widget* GetAnyWidgetAt(int px, int py, int* localX, int* localY);
  // Null also when the widget found is disabled.
  Widget* GetWidgetAt(int px, int py, int* localX, int* localY);
  bool IsLeftButtonDown() const { return (actualDownButtons & 1) != 0; }
  bool IsKeyDown(int key) const { return key >= 0 && key < KeyCount && keyDown[key]; }

  // Returns the manager's own dirty flag.
  virtual bool UpdateFrame();
  virtual bool UpdateFrameFractional(float fraction);
  // Draws the dirty top-level widgets into the screen image; true when one was drawn.
  virtual bool DrawScreen();
  // Draws every visible top-level widget, dirty or not.
  virtual void DrawScreenTo(Graphics* g);

  virtual bool MouseMove(int px, int py);
  virtual bool MouseDrag(int px, int py);
  virtual bool MouseDown(int px, int py, int clickCode);
  virtual bool MouseUp(int px, int py, int clickCode);
  virtual bool MouseExit();
  virtual void MouseWheel(int delta);
  virtual bool KeyDown(int key);
  virtual bool KeyUp(int key);
  virtual bool KeyChar(wchar_t character);
  virtual void AppGotFocus();
  virtual void AppLostFocus();
  virtual void ReleaseHeldButtons();

  void AddBaseModal(Widget* widget, const FlagsModifier& modifier);
  void AddBaseModal(Widget* widget);
  void RemoveBaseModal(Widget* widget);
  void SetBaseModal(Widget* widget, const FlagsModifier& modifier);
  void SetPopupCommandWidget(Widget* widget);
  void RemovePopupCommandWidget();
  // Maps a window position to manager coordinates with integer arithmetic.
  void RemapMouse(int& px, int& py) const;
  void SetMouseRects(const Rect& destination, const Rect& source);
  void TrackMouse(int px, int py);
  // Re-evaluates the widget under the mouse after the tree changed.
  void RecheckMouse();
  // Queues a widget's DrawDeferred in the draw under way.
  void DeferDraw(Widget* widget, int drawPriority);
  // Draws the queued deferred draws of the lowest priorities up to limit.
  void FlushDeferred(int limit);

  // The held-button bit of a click code: 2 right, 4 middle, 1 left.
  static int ButtonBit(int clickCode);

  Widget* defaultTabWidget = nullptr;
  Graphics* currentGraphics = nullptr;
  KiteAppBase* app;
  Image* screenImage = nullptr;
  Widget* popupWidget = nullptr;
  std::list<std::pair<Widget*, int>> deferredDraws;
  int minDeferredPriority = NoDeferredPriority;
  bool appHasFocus = true;
  Widget* focusWidget = nullptr;
  Widget* lastDownWidget = nullptr;
  Widget* overWidget = nullptr;
  Widget* baseModalWidget = nullptr;
  FlagsModifier belowModalModifier;
  FlagsModifier defaultBelowModalModifier{0, WidgetFlagMouse | WidgetFlagFocus};
  std::list<ModalLayer> modalLayers;
  Rect mouseDestRect;
  Rect mouseSourceRect;
  bool mouseIn = false;
  int lastMouseX = 0;
  int lastMouseY = 0;
  int downButtons = 0;
  int actualDownButtons = 0;
  bool keyDown[KeyCount] = {};
  int widgetFlags = WidgetFlagUpdate | WidgetFlagDraw | WidgetFlagClip | WidgetFlagMouse | WidgetFlagFocus;

 private:
  Widget* FindWidgetAt(WidgetContainer* container, int px, int py, int flags, int* localX, int* localY);
  void EnterWidget(Widget* widget);
  void LeaveWidget(Widget* widget);
  // Takes the over widget out and sends it MouseLeave.
  void DropOverWidget();
  void SendButtonReleases(Widget* widget, int buttons);
};

}  // namespace Kite
