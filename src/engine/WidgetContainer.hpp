#pragma once

#include <cstdint>
#include <list>

#include "engine/Image.hpp"
#include "engine/Rect.hpp"

namespace Kite {

class Graphics;
class Widget;
class WidgetManager;

// What the update and draw passes do with a container, as a bit set.
enum WidgetFlag : int {
  WidgetFlagUpdate = 0x01,     // Update and UpdateFractional run
  WidgetFlagMarkDirty = 0x02,  // marks itself dirty in every update pass
  WidgetFlagDraw = 0x04,       // Draw runs
  WidgetFlagClip = 0x08,       // drawing is clipped to the container
  WidgetFlagMouse = 0x10,      // takes part in mouse hit testing
  WidgetFlagFocus = 0x20,      // may keep the keyboard focus below a modal layer
};

// Bits added and removed from the flags a pass hands down.
struct FlagsModifier {
  int add = 0;
  int remove = 0;
  int Apply(int flags) const { return (flags | add) & ~remove; }
};

// The flags of a pass: those at or above the modal layer, those below it, and
// whether the traversal has passed the modal widget yet.
struct ModalFlags {
  int overFlags = 0;
  int underFlags = 0;
  bool isOver = false;
  int GetFlags() const { return isOver ? overFlags : underFlags; }
};

struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A node of the widget tree: children ordered by z-order (lowest first, the
// later-placed one above among equals), a rectangle relative to the parent,
// dirty marking and the recursive update and draw passes. The container owns
// none of its children.
class WidgetContainer {
 public:
  using WidgetList = std::list<Widget*>;

  WidgetContainer() = default;
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;
  virtual ~WidgetContainer() = default;

  virtual Rect GetRect();
  virtual bool Intersects(WidgetContainer* other);
  virtual void AddWidget(Widget* widget);
  virtual void RemoveWidget(Widget* widget);
  virtual bool HasWidget(Widget* widget);
  virtual void ForgetWidget(Widget* widget) { (void)widget; }
  virtual void RemoveAllWidgets(bool deleteThem, bool recursive);
  virtual void SetFocus(Widget* widget) { (void)widget; }
  // Depth first from here, each child before its subtree: true when a comes first.
  virtual bool IsBelow(Widget* a, Widget* b);
  virtual void MarkAllDirty();
  virtual void BringToFront(Widget* widget);
  virtual void BringToBack(Widget* widget);
  virtual void PutBehind(Widget* widget, Widget* reference);
  virtual void PutInFront(Widget* widget, Widget* reference);
  virtual Point GetAbsPos();
  virtual void MarkDirty(WidgetContainer* child);
  virtual void MarkDirty();
  // Marks the child and what overlaps it, below and above.
  virtual void MarkDirtyFull(WidgetContainer* child);
  virtual void MarkDirtyFull();
  virtual void AddedToManager(WidgetManager* newManager);
  virtual void RemovedFromManager(WidgetManager* oldManager);
  virtual void Update() { ++updateCount; }
  virtual void UpdateAll(ModalFlags& modalFlags);
  virtual void UpdateFractional(float fraction) { (void)fraction; }
  virtual void UpdateFractionalAll(ModalFlags& modalFlags, float fraction);
  virtual void Draw(Graphics* g) { (void)g; }
  virtual void DrawAll(ModalFlags& modalFlags, Graphics* g);
  virtual void DisplayChangedAll();
  virtual void DisplayChanged() {}

  WidgetList children;
  WidgetManager* manager = nullptr;
  WidgetContainer* parent = nullptr;
  bool updateIteratorModified = false;
  WidgetList::iterator updateIterator = children.end();
  int lastUpdateStamp = 0;
  int updateCount = 0;
  bool dirty = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  bool clip = true;
  FlagsModifier flagsModifier;
  int priority = 0;
  int zOrder = 0;

 protected:
  void InsertByZOrder(WidgetList::iterator start, Widget* widget);
  // Takes the child out of the list, moving a pass's position past it.
  void EraseChild(WidgetList::iterator position);
  void DetachFromManager(Widget* widget);
  // Takes the child out and puts it back from where start points after the erase.
  template <typename StartOf>
  void Reinsert(Widget* widget, StartOf startOf);

 private:
  WidgetList::iterator Find(WidgetContainer* child);
  // One child visit of the update and fractional passes, safe against the
  // child removing or moving itself.
  template <typename Visit>
  void VisitChildrenForUpdate(ModalFlags& modalFlags, Visit visit);
};

}  // namespace Kite
