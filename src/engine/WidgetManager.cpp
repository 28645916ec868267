/*
 * Drives the frame passes from the root of the widget tree and turns mouse and key input into
 * calls on widgets. The hovered, pressed, focused, modal and popup widgets are held as plain
 * pointers, which ForgetWidget and the removal code clear when a widget leaves. These pointers are
 * mostly changed before a widget's handler runs, because the handler may call back in here. A
 * stack of modal layers records what to restore when a modal widget goes, and drawings queued
 * during a draw pass are flushed in order of priority.
 */
#include "engine/WidgetManager.hpp"

#include "engine/DDImage.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"

namespace Kite {

namespace {

// The key code 9 is also the code of the tab character, so KeyChar can compare with it too.
constexpr int VK_TAB = 9;
constexpr int VK_CONTROL = 17;

}  // namespace

// Being its own manager lets the root pass the null checks in AddWidget and UpdateAll, and hand
// itself to its children.
WidgetManager::WidgetManager(KiteAppBase* app) : app(app) { manager = this; }

WidgetManager::~WidgetManager() = default;

// Single and double clicks of a button share a bit, so either release code clears the press: 1 and
// 2 give 1, -1 and -2 give 2, and 3 gives 4.
int WidgetManager::ButtonBit(int clickCode) {
  if (clickCode < 0) return 2;
  if (clickCode == ClickMiddle) return 4;
  return 1;
}

void WidgetManager::InitModalFlags(ModalFlags& modalFlags) const {
  modalFlags.overFlags = widgetFlags;
  modalFlags.underFlags = belowModalModifier.Apply(widgetFlags);
  // Without a modal widget nothing counts as below it, so overFlags apply from the start.
  modalFlags.isOver = baseModalWidget == nullptr;
}

// Searches from the top child down, and each child's subtree before the child itself, so the first
// hit is the one drawn last. The point is relative to container: (50, 40) becomes (20, 30) in a
// child at (30, 10). On a miss localX and localY stay unwritten.
Widget* WidgetManager::FindWidgetAt(WidgetContainer* container, int px, int py, int flags, int* localX,
                                    int* localY) {
  bool belowModal = false;
  for (auto position = container->children.rbegin(); position != container->children.rend(); ++position) {
    Widget* child = *position;
    int effective = child->flagsModifier.Apply(container->flagsModifier.Apply(flags));
    if (belowModal) effective = belowModalModifier.Apply(effective);
    if ((effective & WidgetFlagMouse) && child->visible) {
      const int childX = px - child->x;
      const int childY = py - child->y;
      if (Widget* hit = FindWidgetAt(child, childX, childY, effective, localX, localY)) return hit;
      if (child->mouseVisible && child->GetHitRect().Contains(px, py) && child->ContainsPixel(childX, childY)) {
        *localX = childX;
        *localY = childY;
        return child;
      }
    }
    // Set after the modal widget has been tested, so it affects only the siblings beneath it,
    // which come next in this reverse walk.
    if (child == baseModalWidget) belowModal = true;
  }
  return nullptr;
}

Widget* WidgetManager::GetAnyWidgetAt(int px, int py, int* localX, int* localY) {
  return FindWidgetAt(this, px, py, GetWidgetFlags(), localX, localY);
}

// A disabled widget gives null, yet still shields what lies under it, because the search has
// already stopped there.
Widget* WidgetManager::GetWidgetAt(int px, int py, int* localX, int* localY) {
  Widget* widget = GetAnyWidgetAt(px, py, localX, localY);
  return widget != nullptr && widget->disabled ? nullptr : widget;
}

bool WidgetManager::UpdateFrame() {
  ModalFlags modalFlags;
  InitModalFlags(modalFlags);
  // The new count is the stamp of this frame. Giving the manager the same stamp makes UpdateAll
  // skip its own Update and go straight to the children.
  ++updateCount;
  lastUpdateStamp = updateCount;
  UpdateAll(modalFlags);
  return dirty;
}

bool WidgetManager::UpdateFrameFractional(float fraction) {
  ModalFlags modalFlags;
  InitModalFlags(modalFlags);
  UpdateFractionalAll(modalFlags, fraction);
  return dirty;
}

bool WidgetManager::DrawScreen() {
  ModalFlags modalFlags;
  InitModalFlags(modalFlags);
  bool anyDirty = false;
  for (Widget* widget : children) anyDirty = anyDirty || widget->dirty;
  deferredDraws.clear();
  minDeferredPriority = NoDeferredPriority;

  Graphics g(screenImage);
  // Points to a local, so it must be reset before returning. FlushDeferred draws through it.
  currentGraphics = &g;
  auto* surfaceImage = dynamic_cast<DDImage*>(screenImage);
  const bool locked = surfaceImage != nullptr && surfaceImage->LockSurface();

  bool drewSomething = false;
  if (anyDirty) {
    Graphics screen(g);
    screen.Translate(-mouseDestRect.x, -mouseDestRect.y);
    const bool is3D = app != nullptr && app->Is3DAccelerated();
    for (Widget* widget : children) {
      // Tested before the clean and hidden ones are skipped, so that the widgets above still get
      // overFlags when the modal widget needs no repaint.
      if (widget == baseModalWidget) modalFlags.isOver = true;
      if (!widget->dirty || !widget->visible) continue;
      Graphics widgetGraphics(screen);
      widgetGraphics.SetFastStretch(!is3D);
      widgetGraphics.SetLinearBlend(is3D);
      widgetGraphics.Translate(widget->x, widget->y);
      widget->DrawAll(modalFlags, &widgetGraphics);
      drewSomething = true;
      widget->dirty = false;
    }
  }
  // Flushes what is still queued while the surface is locked and currentGraphics is set.
  FlushDeferred(NoDeferredPriority);
  if (locked) surfaceImage->UnlockSurface();
  currentGraphics = nullptr;
  return drewSomething;
}

// Paints the visible top-level widgets whether dirty or not, and leaves their dirty flags alone,
// so DrawScreen will still repaint them.
void WidgetManager::DrawScreenTo(Graphics* g) {
  currentGraphics = g;
  ModalFlags modalFlags;
  InitModalFlags(modalFlags);
  for (Widget* widget : children) {
    if (!widget->visible) continue;
    Graphics widgetGraphics(*g);
    widgetGraphics.SetFastStretch(true);
    widgetGraphics.Translate(widget->x, widget->y);
    widget->DrawAll(modalFlags, &widgetGraphics);
  }
  currentGraphics = nullptr;
}

void WidgetManager::DeferDraw(Widget* widget, int drawPriority) {
  deferredDraws.emplace_back(widget, drawPriority);
  if (drawPriority < minDeferredPriority) minDeferredPriority = drawPriority;
}

// Draws the queued entries below limit, lowest priority first and in queue order among equals.
// With 3, 1, 3 queued and limit 3, the 1 is drawn, the minimum becomes 3, and both 3s stay queued.
// May only draw while currentGraphics is set.
void WidgetManager::FlushDeferred(int limit) {
  while (!deferredDraws.empty() && limit > minDeferredPriority) {
    const int drawing = minDeferredPriority;
    for (auto entry = deferredDraws.begin(); entry != deferredDraws.end();) {
      if (entry->second != drawing) {
        ++entry;
        continue;
      }
      Widget* widget = entry->first;
      // Taken out before the call, so the entry is no longer queued if DrawDeferred leads to
      // another flush.
      entry = deferredDraws.erase(entry);
      Graphics deferred(*currentGraphics);
      deferred.Translate(-mouseDestRect.x, -mouseDestRect.y);
      deferred.Translate(widget->x, widget->y);
      widget->DrawDeferred(&deferred, drawing);
    }
    // The entries at the old minimum are gone, so it is found anew; an empty queue leaves
    // NoDeferredPriority.
    minDeferredPriority = NoDeferredPriority;
    for (const auto& [widget, pending] : deferredDraws)
      if (pending < minDeferredPriority) minDeferredPriority = pending;
  }
}

void WidgetManager::EnterWidget(Widget* widget) {
  widget->isOver = true;
  widget->MouseEnter();
  if (widget->showsHandCursor) widget->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget) {
  widget->isOver = false;
  widget->MouseLeave();
  if (widget->showsHandCursor) widget->ShowHandCursor(false);
}

// Cleared before MouseLeave runs, so a handler that removes the widget does not cause a second
// leave.
void WidgetManager::DropOverWidget() {
  Widget* old = overWidget;
  overWidget = nullptr;
  if (old != nullptr) LeaveWidget(old);
}

void WidgetManager::TrackMouse(int px, int py) {
  const int oldX = lastMouseX;
  const int oldY = lastMouseY;
  lastMouseX = px;
  lastMouseY = py;
  int localX = 0;
  int localY = 0;
  Widget* widget = GetWidgetAt(px, py, &localX, &localY);
  if (widget == overWidget) {
    // RecheckMouse passes the old position, so a still mouse sends no move as long as the same
    // widget lies under it.
    if ((px != oldX || py != oldY) && widget != nullptr) widget->MouseMove(localX, localY);
    return;
  }
  DropOverWidget();
  overWidget = widget;
  if (widget != nullptr) {
    EnterWidget(widget);
    widget->MouseMove(localX, localY);
  }
}

// Called when the tree changes under a resting mouse. While a widget is pressed no other may be
// entered, so the hover can only be dropped here.
void WidgetManager::RecheckMouse() {
  if (lastDownWidget == nullptr) {
    if (mouseIn) TrackMouse(lastMouseX, lastMouseY);
    return;
  }
  int localX = 0;
  int localY = 0;
  if (overWidget != nullptr && GetWidgetAt(lastMouseX, lastMouseY, &localX, &localY) != lastDownWidget)
    DropOverWidget();
}

bool WidgetManager::MouseMove(int px, int py) {
  if (downButtons == 0) {
    mouseIn = true;
    TrackMouse(px, py);
  } else {
    MouseDrag(px, py);
  }
  return true;
}

// The pressed widget keeps getting the drag outside its bounds: with its origin at (100, 50), a
// mouse at (90, 60) arrives as (-10, 10). It is left and entered again as the pointer crosses its
// edge, and no other widget is entered meanwhile.
bool WidgetManager::MouseDrag(int px, int py) {
  mouseIn = true;
  lastMouseX = px;
  lastMouseY = py;
  if (overWidget != nullptr && overWidget != lastDownWidget) DropOverWidget();
  if (lastDownWidget != nullptr) {
    Widget* pressed = lastDownWidget;
    const Point origin = pressed->GetAbsPos();
    pressed->MouseDrag(px - origin.x, py - origin.y);
    int localX = 0;
    int localY = 0;
    if (GetWidgetAt(px, py, &localX, &localY) == pressed) {
      if (overWidget == nullptr) {
        overWidget = pressed;
        EnterWidget(pressed);
      }
    } else {
      DropOverWidget();
    }
  }
  return true;
}

bool WidgetManager::MouseDown(int px, int py, int clickCode) {
  const int bit = ButtonBit(clickCode);
  actualDownButtons |= bit;
  // Brings the hover up to date first, so a widget gets MouseEnter before its press.
  TrackMouse(px, py);
  // Done before the hit test, so the same press can reach the widget the popup was covering.
  if (popupWidget != nullptr && !popupWidget->Contains(px, py)) RemovePopupCommandWidget();
  int localX = 0;
  int localY = 0;
  Widget* widget = GetWidgetAt(px, py, &localX, &localY);
  // A further button pressed during a hold goes to the widget that already has the press.
  if (lastDownWidget != nullptr) widget = lastDownWidget;
  // Set even when no widget was hit; moves then go to MouseDrag, which calls no widget until the
  // release.
  downButtons |= bit;
  lastDownWidget = widget;
  if (widget != nullptr) {
    if (widget->WantsFocus()) SetFocus(widget);
    widget->isDown = true;
    widget->MouseDown(localX, localY, clickCode);
  }
  return true;
}

bool WidgetManager::MouseUp(int px, int py, int clickCode) {
  const int bit = ButtonBit(clickCode);
  actualDownButtons &= ~bit;
  // A press that was ended early has already had its MouseUp and its bit cleared, so the real
  // release is not delivered again.
  if (lastDownWidget != nullptr && (downButtons & bit) != 0) {
    Widget* widget = lastDownWidget;
    downButtons &= ~bit;
    // The widget keeps the press until its last button is up. Clearing it before MouseUp lets the
    // handler remove the widget without a second release.
    if (downButtons == 0) lastDownWidget = nullptr;
    widget->isDown = false;
    widget->MouseUp(px - widget->x, py - widget->y, clickCode);
  } else {
    downButtons &= ~bit;
  }
  // Hovering was limited to the pressed widget during the hold, so whatever is under the pointer
  // is entered now.
  TrackMouse(px, py);
  return true;
}

bool WidgetManager::MouseExit() {
  // Keeps RecheckMouse from entering a widget at the last known position after the mouse has gone.
  mouseIn = false;
  DropOverWidget();
  return true;
}

void WidgetManager::MouseWheel(int delta) {
  if (focusWidget != nullptr) focusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyDown(int key) {
  // Codes outside the table are not recorded, but still reach the focused widget.
  if (key >= 0 && key < KeyCount) keyDown[key] = true;
  if (focusWidget != nullptr) focusWidget->KeyDown(key);
  return true;
}

bool WidgetManager::KeyUp(int key) {
  if (key >= 0 && key < KeyCount) keyDown[key] = false;
  // KeyChar gives Ctrl+Tab to defaultTabWidget, so the focused widget is not told of this release.
  if (key == VK_TAB && keyDown[VK_CONTROL]) return true;
  if (focusWidget != nullptr) focusWidget->KeyUp(key);
  return true;
}

bool WidgetManager::KeyChar(wchar_t character) {
  if (character == VK_TAB && keyDown[VK_CONTROL]) {
    if (defaultTabWidget != nullptr) defaultTabWidget->KeyChar(character);
    return true;
  }
  if (focusWidget != nullptr) focusWidget->KeyChar(character);
  return true;
}

void WidgetManager::SetFocus(Widget* widget) {
  if (widget == focusWidget) return;
  if (focusWidget != nullptr) focusWidget->LostFocus();
  // A widget that does not belong to this manager leaves the focus empty.
  focusWidget = widget != nullptr && widget->manager == this ? widget : nullptr;
  // While the application is inactive the choice is only remembered, and AppGotFocus announces it
  // later.
  if (appHasFocus && focusWidget != nullptr) focusWidget->GotFocus();
}

void WidgetManager::AppGotFocus() {
  if (appHasFocus) return;
  appHasFocus = true;
  if (focusWidget != nullptr) focusWidget->GotFocus();
}

void WidgetManager::AppLostFocus() {
  if (!appHasFocus) return;
  actualDownButtons = 0;
  // Releases the held keys while the widget can still hear of it, as later key-ups may go
  // elsewhere. With Tab and Ctrl both held, 9 comes before 17, so KeyUp swallows Tab and passes
  // Ctrl on.
  for (int key = 0; key < KeyCount; ++key)
    if (keyDown[key]) KeyUp(key);
  appHasFocus = false;
  if (focusWidget != nullptr) focusWidget->LostFocus();
}

// Sends one MouseUp per held button: buttons 5 gives a left and a middle release.
void WidgetManager::SendButtonReleases(Widget* widget, int buttons) {
  static constexpr std::pair<int, int> releases[] = {{1, ClickLeft}, {2, ClickRight}, {4, ClickMiddle}};
  for (const auto& [bit, code] : releases) {
    if ((buttons & bit) == 0) continue;
    widget->isDown = false;
    widget->MouseUp(lastMouseX - widget->x, lastMouseY - widget->y, code);
  }
}

void WidgetManager::ReleaseHeldButtons() {
  if (lastDownWidget == nullptr || downButtons == 0) return;
  SendButtonReleases(lastDownWidget, downButtons);
  downButtons = 0;
  lastDownWidget = nullptr;
}

// Clears each role before telling the widget, so the handlers no longer find it in that role. A
// widget that holds none of them is left alone.
void WidgetManager::ForgetWidget(Widget* widget) {
  if (widget == overWidget) {
    overWidget = nullptr;
    LeaveWidget(widget);
  }
  if (widget == lastDownWidget) {
    lastDownWidget = nullptr;
    SendButtonReleases(widget, downButtons);
    downButtons = 0;
  }
  if (widget == focusWidget) {
    focusWidget = nullptr;
    widget->LostFocus();
  }
  if (widget == baseModalWidget) baseModalWidget = nullptr;
}

void WidgetManager::AddBaseModal(Widget* widget, const FlagsModifier& modifier) {
  // Saved before SetBaseModal, which may take the focus away and replaces the modifier.
  modalLayers.push_back(ModalLayer{widget, baseModalWidget, focusWidget, belowModalModifier});
  SetBaseModal(widget, modifier);
}

void WidgetManager::AddBaseModal(Widget* widget) { AddBaseModal(widget, defaultBelowModalModifier); }

void WidgetManager::SetBaseModal(Widget* widget, const FlagsModifier& modifier) {
  baseModalWidget = widget;
  belowModalModifier = modifier;
  // Widgets met before the modal one can no longer take the mouse, so their hover and press end
  // now. Children of the modal widget come after it in the walk and keep theirs.
  if (modifier.remove & WidgetFlagMouse) {
    if (overWidget != nullptr && IsBelow(overWidget, baseModalWidget)) DropOverWidget();
    if (lastDownWidget != nullptr && IsBelow(lastDownWidget, baseModalWidget)) {
      Widget* pressed = lastDownWidget;
      const int buttons = downButtons;
      lastDownWidget = nullptr;
      downButtons = 0;
      SendButtonReleases(pressed, buttons);
    }
  }
  if ((modifier.remove & WidgetFlagFocus) && focusWidget != nullptr && IsBelow(focusWidget, baseModalWidget)) {
    Widget* focused = focusWidget;
    focusWidget = nullptr;
    focused->LostFocus();
  }
}

// Acts only if widget is the top layer. A layer whose previous modal widget has left the tree is
// popped as well, down to one that still has it or to the last layer. With A, B, C stacked and B
// removed, ending C pops two layers and makes A modal again.
void WidgetManager::RemoveBaseModal(Widget* widget) {
  bool firstPass = true;
  while (!modalLayers.empty()) {
    ModalLayer& layer = modalLayers.back();
    if (firstPass && layer.modalWidget != widget) return;
    firstPass = false;
    const bool finalPass = layer.previousModalWidget != nullptr || modalLayers.size() == 1;
    SetBaseModal(layer.previousModalWidget, layer.previousBelowModalModifier);
    // The saved focus comes back only if no widget holds the focus now.
    if (focusWidget == nullptr) {
      focusWidget = layer.previousFocusWidget;
      if (focusWidget != nullptr) focusWidget->GotFocus();
    }
    modalLayers.pop_back();
    if (finalPass) return;
  }
}

void WidgetManager::SetPopupCommandWidget(Widget* widget) {
  popupWidget = widget;
  AddWidget(widget);
}

void WidgetManager::RemovePopupCommandWidget() {
  if (popupWidget == nullptr) return;
  Widget* popup = popupWidget;
  // Cleared first, so handlers run by the removal cannot start it again. The popup is not deleted.
  popupWidget = nullptr;
  RemoveWidget(popup);
}

void WidgetManager::RemapMouse(int& px, int& py) const {
  // An empty source has no scale to map by: the point stays as it is.
  if (mouseSourceRect.width == 0 || mouseSourceRect.height == 0) return;
  // Multiplying first keeps the integer precision: 400 from a source 1600 wide to a target 800
  // wide gives 200, while dividing first would give 0.
  px = (px - mouseSourceRect.x) * mouseDestRect.width / mouseSourceRect.width + mouseDestRect.x;
  py = (py - mouseSourceRect.y) * mouseDestRect.height / mouseSourceRect.height + mouseDestRect.y;
}

void WidgetManager::SetMouseRects(const Rect& destination, const Rect& source) {
  // The offset counts as a margin on both sides: x 80 and width 640 make the manager 800 wide.
  width = destination.width + 2 * destination.x;
  height = destination.height + 2 * destination.y;
  mouseDestRect = destination;
  mouseSourceRect = source;
}

}  // namespace Kite
