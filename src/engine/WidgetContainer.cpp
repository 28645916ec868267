/*
 * Keeps a tree of rectangles whose children lie in z-order, and walks it recursively to update,
 * draw and repaint. Adding or removing a child also ties its subtree to the manager or unties it.
 * Dirty marks climb through the parents to the root, which alone works out which siblings overlap.
 * The update passes keep their position in a member, so that EraseChild can move it on when a
 * child leaves during its own visit. ModalFlags carries the flags down; its two sets are restored
 * on return, while isOver stays set for whatever follows.
 */
#include "engine/WidgetContainer.hpp"

#include <algorithm>

#include "engine/Graphics.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

namespace {

// Edges that only touch do not count: spans 0 to 10 and 10 to 20 fail the test 10 < 10.
bool RectsIntersect(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && a.y < b.y + b.height && b.x < a.x + a.width && b.y < a.y + a.height;
}

}  // namespace

Rect WidgetContainer::GetRect() { return Rect(x, y, width, height); }

bool WidgetContainer::Intersects(WidgetContainer* other) { return RectsIntersect(GetRect(), other->GetRect()); }

WidgetContainer::WidgetList::iterator WidgetContainer::Find(WidgetContainer* child) {
  return std::find_if(children.begin(), children.end(),
                      [child](Widget* w) { return static_cast<WidgetContainer*>(w) == child; });
}

bool WidgetContainer::HasWidget(Widget* widget) { return Find(widget) != children.end(); }

// Walks forward from start past lower keys and, if that overshoots, goes back past greater ones.
// Among equal keys start decides the place: from the end the widget lands after its equals, from
// the beginning before them. With keys 0, 0, 5 and a new 0 started at the end, it steps back over
// 5 and goes in third.
void WidgetContainer::InsertByZOrder(WidgetList::iterator start, Widget* widget) {
  auto position = start;
  for (; position != children.end(); ++position) {
    if (widget->zOrder > (*position)->zOrder) continue;
    if (position == children.begin() || (*std::prev(position))->zOrder <= widget->zOrder) {
      children.insert(position, widget);
      return;
    }
    break;  // a greater key lies before: find the place going back
  }
  while (position != children.begin() && (*std::prev(position))->zOrder > widget->zOrder) --position;
  children.insert(position, widget);
}

void WidgetContainer::EraseChild(WidgetList::iterator position) {
  // Erasing from a list invalidates only the erased node's iterator, so a running pass must step
  // off this node first. The flag tells that pass not to advance a second time.
  if (position == updateIterator) {
    ++updateIterator;
    updateIteratorModified = true;
  }
  children.erase(position);
}

void WidgetContainer::AddWidget(Widget* widget) {
  if (HasWidget(widget)) return;
  InsertByZOrder(children.end(), widget);
  // The manager and parent are set before the callbacks, which climb through them to mark the tree
  // dirty.
  widget->manager = manager;
  widget->parent = this;
  if (manager != nullptr) {
    widget->AddedToManager(manager);
    widget->MarkDirtyFull();
    // The new widget may now lie under a resting mouse, or cover the widget that did.
    manager->RecheckMouse();
  }
  MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget) {
  const auto found = Find(widget);
  if (found == children.end()) return;
  DetachFromManager(widget);
  widget->parent = nullptr;
  // Detaching can call MouseLeave, MouseUp and LostFocus. A handler that reorders the widget would
  // leave the earlier iterator dangling, so it is looked up again.
  EraseChild(Find(widget));
}

// Works from the deepest descendants up, while the widget is still in the child list and still has
// its manager. Does nothing for a widget without a manager.
void WidgetContainer::DetachFromManager(Widget* widget) {
  WidgetManager* oldManager = widget->manager;
  if (oldManager == nullptr) return;
  for (Widget* child : widget->children) widget->DetachFromManager(child);
  oldManager->ForgetWidget(widget);
  // The saved modal layers hold plain pointers too. Clearing them keeps RemoveBaseModal from
  // giving modality or focus back to a widget that has left.
  for (ModalLayer& layer : oldManager->modalLayers) {
    if (layer.previousModalWidget == widget) layer.previousModalWidget = nullptr;
    if (layer.previousFocusWidget == widget) layer.previousFocusWidget = nullptr;
  }
  widget->RemovedFromManager(oldManager);
  // Must run before the erase, because the siblings to repaint are found from the widget's place
  // in the list.
  MarkDirtyFull(widget);
  widget->manager = nullptr;
}

void WidgetContainer::RemoveAllWidgets(bool deleteThem, bool recursive) {
  // Takes the front child anew each time, since RemoveWidget erases it and would invalidate a loop
  // iterator. A child is deleted only after it is out of the list and forgotten by the manager.
  while (!children.empty()) {
    Widget* child = children.front();
    RemoveWidget(child);
    if (recursive) child->RemoveAllWidgets(deleteThem, recursive);
    if (deleteThem) delete child;
  }
}

// Gives false when neither is found, and true when a and b are the same widget in this tree.
bool WidgetContainer::IsBelow(Widget* a, Widget* b) {
  // 1: a met first, -1: b met first, 0: neither.
  struct Walk {
    static int Run(WidgetContainer* container, Widget* a, Widget* b) {
      for (Widget* child : container->children) {
        if (child == a) return 1;
        if (child == b) return -1;
        if (const int found = Run(child, a, b); found != 0) return found;
      }
      return 0;
    }
  };
  return Walk::Run(this, a, b) == 1;
}

void WidgetContainer::MarkAllDirty() {
  MarkDirty();
  for (Widget* child : children) {
    // With the flag already set, the child's own MarkDirty stops at its parent instead of climbing
    // to the root again.
    child->dirty = true;
    child->MarkAllDirty();
  }
}

template <typename StartOf>
void WidgetContainer::Reinsert(Widget* widget, StartOf startOf) {
  const auto found = Find(widget);
  if (found == children.end()) return;
  EraseChild(found);
  // The start is worked out after the erase, as an iterator taken earlier could be the erased
  // node. A widget brought to the front during its own update is met again later in that pass; the
  // update stamp keeps Update from running twice.
  InsertByZOrder(startOf(), widget);
  widget->ZOrderChanged();
}

void WidgetContainer::BringToFront(Widget* widget) {
  Reinsert(widget, [this] { return children.end(); });
}

void WidgetContainer::BringToBack(Widget* widget) {
  Reinsert(widget, [this] { return children.begin(); });
}

void WidgetContainer::PutBehind(Widget* widget, Widget* reference) {
  // The z-order key still wins over the reference. A reference that is not a child gives end(), so
  // the widget goes on top of its equals.
  Reinsert(widget, [this, reference] { return Find(reference); });
}

void WidgetContainer::PutInFront(Widget* widget, Widget* reference) {
  Reinsert(widget, [this, reference] {
    const auto found = Find(reference);
    // Stepping past end() is undefined, so a missing reference is passed on as end().
    return found == children.end() ? found : std::next(found);
  });
}

Point WidgetContainer::GetAbsPos() {
  if (parent == nullptr) return Point{x, y};
  const Point origin = parent->GetAbsPos();
  return Point{x + origin.x, y + origin.y};
}

// An already dirty child ends the climb, which also ends the recursion between overlapping
// siblings.
void WidgetContainer::MarkDirty(WidgetContainer* child) {
  if (child->dirty) return;
  MarkDirty();
  child->dirty = true;
  // DrawAll repaints all visible children of a nested container, but the manager skips clean
  // top-level ones. So only the root has to look for overlaps.
  if (parent != nullptr) return;
  // What lies below shows through an alpha child and must be repainted with it; an opaque one
  // affects only the siblings above.
  if (child->hasAlpha) {
    MarkDirtyFull(child);
    return;
  }
  auto position = Find(child);
  if (position == children.end()) return;
  for (++position; position != children.end(); ++position) {
    if ((*position)->visible && (*position)->Intersects(child)) MarkDirty(*position);
  }
}

void WidgetContainer::MarkDirty() {
  if (parent != nullptr)
    parent->MarkDirty(this);
  else
    dirty = true;
}

void WidgetContainer::MarkDirtyFull(WidgetContainer* child) {
  MarkDirtyFull();
  child->dirty = true;
  if (parent != nullptr) return;
  const auto position = Find(child);
  if (position == children.end()) return;

  // Only the part inside the root has to be covered. A child at x -5 with width 20 gives an area
  // from 0 to 14, and the corner test below uses those inclusive ends.
  const Rect area = child->GetRect().Intersection(Rect(0, 0, width, height));
  for (auto below = position; below != children.begin();) {
    Widget* sibling = *--below;
    if (!sibling->visible) continue;
    if (!sibling->hasTransparencies && !sibling->hasAlpha && sibling->Contains(area.x, area.y) &&
        sibling->Contains(area.x + area.width - 1, area.y + area.height - 1)) {
      sibling->MarkDirty();
      break;  // nothing below an opaque cover shows through
    }
    if (sibling->Intersects(child)) MarkDirty(sibling);
  }
  // Starts at the child itself, which is harmless: it is already dirty, so MarkDirty returns at
  // once.
  for (auto above = position; above != children.end(); ++above) {
    if ((*above)->visible && (*above)->Intersects(child)) MarkDirty(*above);
  }
}

void WidgetContainer::MarkDirtyFull() {
  if (parent != nullptr)
    parent->MarkDirtyFull(this);
  else
    dirty = true;
}

void WidgetContainer::AddedToManager(WidgetManager* newManager) {
  for (Widget* child : children) {
    child->manager = newManager;
    child->AddedToManager(newManager);
  }
  MarkDirty();
}

void WidgetContainer::RemovedFromManager(WidgetManager* oldManager) {
  for (Widget* child : children) {
    // After DetachFromManager the descendants are already forgotten, so this second call matches
    // nothing.
    oldManager->ForgetWidget(child);
    child->RemovedFromManager(oldManager);
    child->manager = nullptr;
  }
  if (oldManager->popupWidget == this) oldManager->popupWidget = nullptr;
}

template <typename Visit>
void WidgetContainer::VisitChildrenForUpdate(ModalFlags& modalFlags, Visit visit) {
  updateIterator = children.begin();
  while (updateIterator != children.end()) {
    updateIteratorModified = false;
    Widget* child = *updateIterator;
    // From the modal widget on, the traversal uses overFlags. Nothing switches it back within the
    // pass.
    if (manager != nullptr && child == manager->baseModalWidget) modalFlags.isOver = true;
    visit(child);
    if (!updateIteratorModified) ++updateIterator;
  }
  // If a visit ran another pass over this same container, the outer loop finds updateIterator at
  // the end. The set flag keeps it from stepping beyond.
  updateIteratorModified = true;
}

void WidgetContainer::UpdateAll(ModalFlags& modalFlags) {
  const ModalFlags saved = modalFlags;
  modalFlags.overFlags = flagsModifier.Apply(modalFlags.overFlags);
  modalFlags.underFlags = flagsModifier.Apply(modalFlags.underFlags);
  const int flags = modalFlags.GetFlags();
  if (flags & WidgetFlagMarkDirty) MarkDirty();
  if (manager != nullptr) {
    // The stamp limits Update to one run per frame, even if the widget is visited twice.
    if ((flags & WidgetFlagUpdate) && lastUpdateStamp != manager->updateCount) {
      lastUpdateStamp = manager->updateCount;
      Update();
    }
    VisitChildrenForUpdate(modalFlags, [&modalFlags](Widget* child) { child->UpdateAll(modalFlags); });
  }
  modalFlags.overFlags = saved.overFlags;
  modalFlags.underFlags = saved.underFlags;
}

void WidgetContainer::UpdateFractionalAll(ModalFlags& modalFlags, float fraction) {
  const ModalFlags saved = modalFlags;
  modalFlags.overFlags = flagsModifier.Apply(modalFlags.overFlags);
  modalFlags.underFlags = flagsModifier.Apply(modalFlags.underFlags);
  if (modalFlags.GetFlags() & WidgetFlagUpdate) UpdateFractional(fraction);
  VisitChildrenForUpdate(modalFlags,
                         [&modalFlags, fraction](Widget* child) { child->UpdateFractionalAll(modalFlags, fraction); });
  modalFlags.overFlags = saved.overFlags;
  modalFlags.underFlags = saved.underFlags;
}

// Needs a manager, unlike UpdateAll. Deferred drawings of lower priority go out first so that this
// container paints over them: at priority 5, queued entries of 2 to 4 are flushed.
void WidgetContainer::DrawAll(ModalFlags& modalFlags, Graphics* g) {
  if (manager->minDeferredPriority < priority) manager->FlushDeferred(priority);
  const ModalFlags saved = modalFlags;
  modalFlags.overFlags = flagsModifier.Apply(modalFlags.overFlags);
  modalFlags.underFlags = flagsModifier.Apply(modalFlags.underFlags);
  const int flags = modalFlags.GetFlags();
  if (clip && (flags & WidgetFlagClip)) g->ClipRect(0, 0, width, height);
  if (children.empty()) {
    if (flags & WidgetFlagDraw) Draw(g);
  } else {
    if (flags & WidgetFlagDraw) {
      // Saves the state so that what Draw changes in it does not carry over into the children's
      // copies of g.
      g->PushState();
      Draw(g);
      g->PopState();
    }
    for (Widget* child : children) {
      if (!child->visible) continue;
      if (child == manager->baseModalWidget) modalFlags.isOver = true;
      Graphics childGraphics(*g);
      childGraphics.Translate(child->x, child->y);
      child->DrawAll(modalFlags, &childGraphics);
      // Hidden children are skipped above and keep their dirty flag.
      child->dirty = false;
    }
  }
  modalFlags.overFlags = saved.overFlags;
  modalFlags.underFlags = saved.underFlags;
}

void WidgetContainer::DisplayChangedAll() {
  DisplayChanged();
  for (Widget* child : children) child->DisplayChangedAll();
}

}  // namespace Kite
