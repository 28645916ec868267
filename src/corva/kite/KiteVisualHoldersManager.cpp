/*
 * An editing layer over the running application, with which registered rectangle holders are
 * picked, moved, aligned and restacked. The nested widget takes the mouse and key input while
 * enabled; the outer class registers holders and listeners and switches it on and off. The
 * selection is not stored here but asked from the property window whenever it is needed and
 * matched to holders by their property groups. Moves gather in one open record, which on closing
 * goes to the undo list. Holders are raw pointers, so each must be removed before it is destroyed.
 */
#include "corva/kite/KiteVisualHoldersManager.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "corva/kite/KiteVisualHoldersEventListener.hpp"
#include "corva/kite/PropertyWnd.hpp"
#include "corva/kite/RectanglePropertyHolderBase.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"
#include "platform/cursor.hpp"
#include "platform/window.hpp"
#include "platform/window_messages.hpp"

namespace corva::kite {

using Point = math::Point2<int>;
using Listener = KiteVisualHoldersEventListener;

namespace {

Point plus(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }
Point minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
bool is_zero(const Point& p) { return p.x == 0 && p.y == 0; }

// The left and top edges belong to the rectangle, the right and bottom ones do not. With an origin
// x of 10 and a width of 20, x from 10 to 29 is inside and 30 is outside; a holder of no size
// contains no point.
bool contains(RectanglePropertyHolderBase* holder, const Point& point) {
  const Point origin = holder->screen_position();
  const math::Dimensions2<int> size = holder->dimensions();
  return point.x >= origin.x && point.y >= origin.y && point.x < origin.x + size.width &&
         point.y < origin.y + size.height;
}

bool pickable_at(RectanglePropertyHolderBase* holder, const Point& point) {
  return holder->is_selectable() && contains(holder, point);
}

// Hit tests use screen_position(), but moves change position(); the mouse distance is added to it
// as it stands, without conversion.
void move_by(RectanglePropertyHolderBase* holder, const Point& delta) {
  holder->set_position(plus(holder->position(), delta));
}

}  // namespace

// The holders moved together and the delta by which all of them moved; while
// a left drag is in progress the point holds the press position instead.
struct KiteVisualHoldersManager::MoveRecord {
  // Not owned; forget() takes a holder out of the records when it is unregistered.
  std::vector<RectanglePropertyHolderBase*> holders;
  Point point;

  // One gesture adds the same holder at each step, but replay() must move it only once by the
  // total, so duplicates are refused.
  void add(RectanglePropertyHolderBase* holder) {
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
  }
};

// Holds the state that the outer class works on directly and handles the input. The manager owns
// it, while the widget manager is given only a plain pointer to it, so it must leave its parent
// before it is destroyed.
class KiteVisualHoldersManager::Impl : public Kite::Widget {
 public:
  using Record = KiteVisualHoldersManager::MoveRecord;

  // A see-through layer above every other widget, drawn anew each frame
  // together with what lies below it, as the objects under it move.
  Impl() {
    zOrder = std::numeric_limits<int>::max();
    hasAlpha = true;
    flagsModifier.add = Kite::WidgetFlagMarkDirty;
  }

  void enable();
  void disable();
  void forget(RectanglePropertyHolderBase* holder);

  RectanglePropertyHolderBase* hit_test(const Point& point) const;
  // For every group the property window reports selected, in its order, the
  // registered holders of that group in pick order.
  std::vector<RectanglePropertyHolderBase*> selected_holders() const;
  template <class Event>
  void tell_selected(Event event);

  void Draw(Kite::Graphics* g) override;
  void MouseMove(int mouseX, int mouseY) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseDrag(int mouseX, int mouseY) override;
  void MouseWheel(int delta) override;
  void KeyDown(int key) override;
  void KeyUp(int key) override;
  void KeyChar(wchar_t character) override;

  // Pick priority order: the first holder whose rectangle contains a point is
  // the one picked there.
  std::vector<RectanglePropertyHolderBase*> holders;
  // Shares ownership of the listeners until forget() drops the holder's entry; adding one listener
  // twice for a holder keeps it once.
  std::map<RectanglePropertyHolderBase*, std::set<std::shared_ptr<Listener>>> listeners;
  bool enabled = false;
  // Kept so that a listener added while Control is held starts with the right flag.
  bool ctrl_down = false;
  // The cursor state from before editing, stored by enable() and given back by disable().
  bool saved_custom_cursors = false;
  bool saved_cursor_showing = false;
  int saved_cursor = 0;
  // The last position of the pointer, moved or dragged. Wheel events bring no position, so
  // MouseWheel() relies on it.
  Point mouse_point;
  // Set only between a left press on a holder and its release. While it is set, arrow keys and
  // Shift drags move nothing.
  RectanglePropertyHolderBase* drag_holder = nullptr;
  RectanglePropertyHolderBase* hover_holder = nullptr;
  // Drags are applied in steps from this point, so it has to follow the pointer at each event.
  Point last_drag_point;
  // The newest record is at the back of both lists.
  std::vector<std::shared_ptr<Record>> undo_records;
  std::vector<std::shared_ptr<Record>> redo_records;
  std::unique_ptr<Record> current_record;

 private:
  // False while the widget belongs to no widget manager.
  bool key_down(int key) const { return manager != nullptr && manager->IsKeyDown(key); }
  bool is_registered(RectanglePropertyHolderBase* holder) const {
    return std::find(holders.begin(), holders.end(), holder) != holders.end();
  }
  // Takes a plain function pointer, so only lambdas without captures fit; the flag's value
  // therefore travels as a separate argument.
  void for_each_listener(void (*set)(Listener&, bool), bool value);
  Record& open_record();
  // Pushes an open record that moved something onto the undo list; closes it either way.
  void close_record();
  void align(int key);
  void nudge(const Point& delta);
  // Moves the holders of the newest record of `from` by the sign times its
  // delta and hands the record to `to`.
  void replay(std::vector<std::shared_ptr<Record>>& from, std::vector<std::shared_ptr<Record>>& to, int sign);
  void frame(Kite::Graphics* g, RectanglePropertyHolderBase* holder, const Kite::Color& fill,
             const Kite::Color& outline);
};

namespace {
// Not owned, and null until set_instance() is called; callers of instance() have to allow for
// that.
KiteVisualHoldersManager* process_instance = nullptr;
}

KiteVisualHoldersManager::KiteVisualHoldersManager() : impl_(std::make_unique<Impl>()) {}

KiteVisualHoldersManager::~KiteVisualHoldersManager() {
  // The parent would otherwise keep a pointer to a widget that is about to be destroyed with
  // impl_.
  if (impl_->parent != nullptr) impl_->parent->RemoveWidget(impl_.get());
}

KiteVisualHoldersManager* KiteVisualHoldersManager::instance() { return process_instance; }

void KiteVisualHoldersManager::set_instance(KiteVisualHoldersManager* manager) { process_instance = manager; }

void KiteVisualHoldersManager::add_holder(RectanglePropertyHolderBase* holder) {
  // Adding a holder again does not duplicate it but moves it to the end, where it has the lowest
  // pick priority.
  std::erase(impl_->holders, holder);
  impl_->holders.push_back(holder);
}

void KiteVisualHoldersManager::remove_holder(RectanglePropertyHolderBase* holder) {
  auto found = std::find(impl_->holders.begin(), impl_->holders.end(), holder);
  if (found == impl_->holders.end()) {
    return;
  }
  // Clears the other references to the holder before it leaves the list; an unregistered holder
  // never gets this far.
  impl_->forget(holder);
  impl_->holders.erase(found);
}

void KiteVisualHoldersManager::add_listener(RectanglePropertyHolderBase* holder,
                                            std::shared_ptr<KiteVisualHoldersEventListener> listener) {
  listener->ctrl_down = impl_->ctrl_down;
  impl_->listeners[holder].insert(std::move(listener));
}

bool KiteVisualHoldersManager::is_enabled() const { return impl_->enabled; }

const std::vector<RectanglePropertyHolderBase*>& KiteVisualHoldersManager::holders() const { return impl_->holders; }

void KiteVisualHoldersManager::enable() { impl_->enable(); }

void KiteVisualHoldersManager::disable() { impl_->disable(); }

bool visual_holders_editing_enabled() {
  // False, too, as long as no manager has been set.
  return process_instance != nullptr && process_instance->is_enabled();
}

// ---- The editing widget -------------------------------------------------------

void KiteVisualHoldersManager::Impl::enable() {
  Kite::KiteAppBase* app = Kite::gAppBase;
  // A second call must not go on: it would store the editor's own cursor settings over those saved
  // from before editing.
  if (enabled || app == nullptr || app->widgetManager == nullptr) return;
  Resize(0, 0, app->logicalWidth, app->logicalHeight);
  app->widgetManager->AddWidget(this);
  enabled = true;
  // Key events are needed for nudging, aligning and undo, so the layer takes the focus.
  app->widgetManager->SetFocus(this);
  tell_selected(&Listener::on_select);
  // These three have to be read before the calls below change them.
  saved_cursor_showing = platform::cursor_showing();
  saved_custom_cursors = app->customCursorsEnabled;
  saved_cursor = app->GetCursor();
  app->SetCursor(0);
  app->EnableCustomCursors(false);
  platform::show_cursor(true);
}

void KiteVisualHoldersManager::Impl::disable() {
  Kite::KiteAppBase* app = Kite::gAppBase;
  if (!enabled) return;
  if (parent != nullptr) parent->RemoveWidget(this);
  enabled = false;
  // The application object may already be gone; the layer is then still taken out and the system
  // cursor restored.
  if (app != nullptr) {
    app->SetCursor(saved_cursor);
    app->EnableCustomCursors(saved_custom_cursors);
  }
  platform::show_cursor(saved_cursor_showing);
  tell_selected(&Listener::on_deselect);
  // The history does not outlast an editing session: the next enable() starts with nothing to undo
  // or redo.
  undo_records.clear();
  redo_records.clear();
}

// Removes the holder's pointer wherever the editor keeps one besides the pick list, since moving
// or drawing it after its destruction would use freed memory.
void KiteVisualHoldersManager::Impl::forget(RectanglePropertyHolderBase* holder) {
  listeners.erase(holder);
  if (hover_holder == holder) hover_holder = nullptr;
  if (drag_holder == holder) drag_holder = nullptr;
  if (current_record != nullptr) std::erase(current_record->holders, holder);
  for (auto* records : {&undo_records, &redo_records}) {
    for (const auto& record : *records) std::erase(record->holders, holder);
    // A record left without holders would use up one undo or redo step and move nothing.
    std::erase_if(*records, [](const std::shared_ptr<Record>& record) { return record->holders.empty(); });
  }
}

RectanglePropertyHolderBase* KiteVisualHoldersManager::Impl::hit_test(const Point& point) const {
  // The list is in pick order, so the first match is the answer and overlapped holders behind it
  // are passed over.
  auto found = std::find_if(holders.begin(), holders.end(),
                            [&point](RectanglePropertyHolderBase* holder) { return pickable_at(holder, point); });
  return found != holders.end() ? *found : nullptr;
}

std::vector<RectanglePropertyHolderBase*> KiteVisualHoldersManager::Impl::selected_holders() const {
  std::vector<properties::Properties*> groups;
  // The window must exist by now, as its instance is used without a check. Draw() comes through
  // here too, so a change of selection shows in the next frame.
  PropertyWnd::instance()->selected_groups(groups);
  std::vector<RectanglePropertyHolderBase*> selected;
  for (properties::Properties* group : groups) {
    // Several holders may share one group, and then each of them is selected. The first entry of
    // the result is the one align() measures against.
    for (RectanglePropertyHolderBase* holder : holders) {
      if (holder->properties() == group) selected.push_back(holder);
    }
  }
  return selected;
}

// std::invoke accepts both a member function such as &Listener::on_select and a lambda taking the
// listener and the holder. A handler must not unregister its own holder, because that would
// destroy the listener set this loop is walking.
template <class Event>
void KiteVisualHoldersManager::Impl::tell_selected(Event event) {
  for (RectanglePropertyHolderBase* holder : selected_holders()) {
    auto found = listeners.find(holder);
    if (found == listeners.end()) continue;
    for (const auto& listener : found->second) std::invoke(event, *listener, holder);
  }
}

void KiteVisualHoldersManager::Impl::for_each_listener(void (*set)(Listener&, bool), bool value) {
  for (auto& [holder, set_of_holder] : listeners) {
    for (const auto& listener : set_of_holder) set(*listener, value);
  }
}

void KiteVisualHoldersManager::Impl::frame(Kite::Graphics* g, RectanglePropertyHolderBase* holder,
                                           const Kite::Color& fill, const Kite::Color& outline) {
  const Point origin = holder->screen_position();
  const math::Dimensions2<int> size = holder->dimensions();
  const Kite::Rect rect(origin.x, origin.y, size.width - 1, size.height - 1);
  g->SetColor(fill);
  g->FillRect(rect);
  g->SetColor(outline);
  g->DrawRect(rect);
}

void KiteVisualHoldersManager::Impl::Draw(Kite::Graphics* g) {
  const Kite::Color previous = g->GetColor();
  // Selection frames come first, so that the frame of the dragged or hovered holder lies on top; a
  // holder in both roles is framed twice. A drag hides the hover frame.
  for (RectanglePropertyHolderBase* holder : selected_holders()) {
    frame(g, holder, Kite::Color(155, 155, 255, 25), Kite::Color(0, 0, 255));
  }
  if (drag_holder != nullptr) {
    frame(g, drag_holder, Kite::Color(255, 255, 155, 25), Kite::Color(255, 0, 0));
  } else if (hover_holder != nullptr) {
    frame(g, hover_holder, Kite::Color(255, 255, 255, 25), Kite::Color(255, 0, 0));
  }
  g->SetColor(previous);
}

void KiteVisualHoldersManager::Impl::MouseMove(int mouseX, int mouseY) {
  mouse_point = {mouseX, mouseY};
  hover_holder = hit_test(mouse_point);
}

void KiteVisualHoldersManager::Impl::MouseDown(int mouseX, int mouseY, int button, int clickCount) {
  (void)clickCount;
  const Point at{mouseX, mouseY};
  if (button == 0) {
    // A record may still be open from arrow keys that have not been released; a press then starts
    // no drag that would replace it.
    if (current_record != nullptr) return;
    last_drag_point = at;
    // With Shift held no single holder is picked, which lets MouseDrag() move the whole selection
    // instead.
    if (key_down(platform::VK_SHIFT)) return;
    drag_holder = hit_test(at);
    if (drag_holder != nullptr) {
      current_record = std::make_unique<Record>();
      current_record->add(drag_holder);
      current_record->point = at;
    }
  } else if (button == 1) {
    // tell_selected() asks the window anew each time, so this call reaches the old selection and
    // the one at the end the new one. A holder selected before and after hears both events.
    tell_selected(&Listener::on_deselect);
    PropertyWnd* window = PropertyWnd::instance();
    RectanglePropertyHolderBase* picked = hit_test(at);
    if (picked == nullptr || picked->properties() == nullptr) {
      window->clear_selection();
    } else if (key_down(platform::VK_CONTROL)) {
      // Control keeps what is selected and adds the picked group, without opening it for editing.
      window->add_to_selection(picked->properties());
    } else {
      window->select(picked->properties());
      int clientX = 0;
      int clientY = 0;
      if (Kite::gAppBase != nullptr) platform::client_origin(Kite::gAppBase->mainWindow, clientX, clientY);
      const Kite::Point absolute = GetAbsPos();
      // The mouse position is relative to this widget and the editor is placed on the screen, so
      // both origins are added. With a client origin x of 100, a widget at 0 and a mouse x of 50,
      // the result is 150.
      window->edit_at(picked->properties(), clientX + absolute.x + mouseX, clientY + absolute.y + mouseY);
    }
    tell_selected(&Listener::on_select);
  }
}

// Without Shift the picked holder follows the pointer; with Shift the selected holders do,
// provided no holder was picked at the press.
void KiteVisualHoldersManager::Impl::MouseDrag(int mouseX, int mouseY) {
  const Point at{mouseX, mouseY};
  mouse_point = at;
  const bool shift = key_down(platform::VK_SHIFT);
  if (!shift) {
    if (drag_holder != nullptr) {
      // Moves by the distance since the last event only. Pointer positions 100, 103 and 105 give
      // steps of 3 and 2, together 5.
      move_by(drag_holder, minus(at, last_drag_point));
      last_drag_point = at;
    }
    return;
  }
  const Point movement = minus(at, last_drag_point);
  last_drag_point = at;
  // Leaving here on zero movement keeps a record from being opened for nothing.
  if (drag_holder != nullptr || is_zero(movement)) return;
  Record& record = open_record();
  for (RectanglePropertyHolderBase* holder : selected_holders()) {
    move_by(holder, movement);
    record.add(holder);
  }
  // In this mode the point is a running sum of the steps, not a press position.
  record.point = plus(record.point, movement);
}

void KiteVisualHoldersManager::Impl::MouseUp(int mouseX, int mouseY, int button, int clickCount) {
  (void)clickCount;
  if (button != 0) return;
  if (current_record != nullptr && drag_holder != nullptr) {
    // Turns the stored press position into the total delta: pressed at (100, 50) and released at
    // (130, 45) gives (30, -5). A click without movement gives (0, 0), which close_record() throws
    // away.
    current_record->point = minus(Point{mouseX, mouseY}, current_record->point);
    close_record();
  }
  current_record.reset();
  drag_holder = nullptr;
}

// Changes the pick order among the holders under the pointer; the others keep their order. With A,
// B, C registered and A and C under the pointer, wheel up takes C to the front (C, A, B) and wheel
// down sends A to the end (B, C, A). Either way C is picked next.
void KiteVisualHoldersManager::Impl::MouseWheel(int delta) {
  auto pickable = [this](RectanglePropertyHolderBase* holder) { return pickable_at(holder, mouse_point); };
  if (delta > 0) {
    auto found = std::find_if(holders.rbegin(), holders.rend(), pickable);
    // A reverse iterator's base() is one place behind its element, so the range from
    // next(found).base() to found.base() holds just the found holder, which the rotation puts
    // first.
    if (found != holders.rend()) std::rotate(holders.begin(), std::next(found).base(), found.base());
  } else if (delta < 0) {
    auto found = std::find_if(holders.begin(), holders.end(), pickable);
    if (found != holders.end()) std::rotate(found, std::next(found), holders.end());
  }
  // The order has changed under a resting pointer, so no mouse move will come to update the hover.
  hover_holder = hit_test(mouse_point);
}

// Later steps of the same gesture get the record the first one opened, so a single undo takes them
// back together.
KiteVisualHoldersManager::Impl::Record& KiteVisualHoldersManager::Impl::open_record() {
  if (current_record == nullptr) current_record = std::make_unique<Record>();
  return *current_record;
}

void KiteVisualHoldersManager::Impl::close_record() {
  // Steps that cancel out, such as one to the right and one to the left, sum to zero and leave no
  // undo entry; the redo list then survives.
  if (current_record != nullptr && !is_zero(current_record->point)) {
    undo_records.push_back(std::move(current_record));
    // The redo records described moves from positions that this new move has changed.
    redo_records.clear();
  }
  // After a push the pointer is already empty; this closes the record that was not pushed.
  current_record.reset();
}

void KiteVisualHoldersManager::Impl::align(int key) {
  const std::vector<RectanglePropertyHolderBase*> selected = selected_holders();
  if (selected.empty()) return;
  Record& record = open_record();
  // The first selected holder is the reference and stays where it is.
  const Point reference = selected.front()->position();
  const math::Dimensions2<int> reference_size = selected.front()->dimensions();
  for (auto each = std::next(selected.begin()); each != selected.end(); ++each) {
    RectanglePropertyHolderBase* holder = *each;
    const Point own = holder->position();
    const math::Dimensions2<int> size = holder->dimensions();
    Point aligned = own;
    switch (key) {
      case platform::VK_LEFT: aligned.x = reference.x; break;
      // Brings the right edges together: a reference at x 100 with width 50 ends at 150, so a
      // holder of width 20 goes to 130.
      case platform::VK_RIGHT: aligned.x = reference.x + reference_size.width - size.width; break;
      case platform::VK_UP: aligned.y = reference.y; break;
      // Stands for the Down key, as KeyDown() passes only the four arrows.
      default: aligned.y = reference.y + reference_size.height - size.height; break;
    }
    holder->set_position(aligned);
    record.add(holder);
  }
}

void KiteVisualHoldersManager::Impl::nudge(const Point& delta) {
  Record& record = open_record();
  for (RectanglePropertyHolderBase* holder : selected_holders()) {
    move_by(holder, delta);
    record.add(holder);
  }
  // Adds up the steps until a key is released: three calls with (1, 0) leave (3, 0), which one
  // undo reverts.
  record.point = plus(record.point, delta);
}

void KiteVisualHoldersManager::Impl::KeyDown(int key) {
  if (key == platform::VK_CONTROL) {
    ctrl_down = true;
    // Flags go to the listeners of unselected holders as well, so that they are right when a
    // holder is selected later. They are set before the key event below, whose handlers may read
    // them.
    for_each_listener([](Listener& listener, bool down) { listener.ctrl_down = down; }, true);
  }
  for_each_listener([](Listener& listener, bool down) { listener.shift_down = down; },
                    key_down(platform::VK_SHIFT));
  const bool arrow = key == platform::VK_LEFT || key == platform::VK_RIGHT || key == platform::VK_UP ||
                     key == platform::VK_DOWN;
  // During a left drag the open record holds the press position, and adding a step to it would
  // falsify the delta worked out on release.
  if (arrow && drag_holder == nullptr) {
    // Control is tested first, so with both modifiers held an arrow aligns and does not nudge.
    if (key_down(platform::VK_CONTROL)) {
      align(key);
    } else if (key_down(platform::VK_SHIFT)) {
      const Point step = key == platform::VK_LEFT ? Point{-1, 0}
                         : key == platform::VK_RIGHT ? Point{1, 0}
                         : key == platform::VK_UP ? Point{0, -1}
                                                  : Point{0, 1};
      nudge(step);
    }
  }
  // Listeners hear arrow keys too, after the holders have been moved.
  tell_selected([key](Listener& listener, RectanglePropertyHolderBase* holder) { listener.key_down(holder, key); });
}

void KiteVisualHoldersManager::Impl::KeyUp(int key) {
  // Releasing any key ends a keyboard gesture, so tapping an arrow twice with Shift held gives two
  // undo steps. A mouse drag keeps its record until MouseUp().
  if (drag_holder == nullptr && current_record != nullptr) close_record();
  if (key == platform::VK_CONTROL) {
    ctrl_down = false;
    for_each_listener([](Listener& listener, bool down) { listener.ctrl_down = down; }, false);
  }
}

// Undo and redo are the same move with opposite signs: a record of (30, -5) moves its holders by
// (-30, 5) on undo and by (30, -5) on redo. The record itself is not changed, so it can pass
// between the lists any number of times.
void KiteVisualHoldersManager::Impl::replay(std::vector<std::shared_ptr<Record>>& from,
                                            std::vector<std::shared_ptr<Record>>& to, int sign) {
  if (from.empty()) return;
  std::shared_ptr<Record> record = from.back();
  from.pop_back();
  for (RectanglePropertyHolderBase* holder : record->holders) {
    if (is_registered(holder)) move_by(holder, Point{sign * record->point.x, sign * record->point.y});
  }
  to.push_back(std::move(record));
}

void KiteVisualHoldersManager::Impl::KeyChar(wchar_t character) {
  // Control with Z arrives as the control character 26, not as a letter.
  constexpr wchar_t control_z = 26;
  if (character == control_z) {
    // Shift turns the undo into a redo; in both cases the lists swap roles and an empty source
    // list does nothing.
    if (key_down(platform::VK_SHIFT)) {
      replay(redo_records, undo_records, +1);
    } else {
      replay(undo_records, redo_records, -1);
    }
  }
  // The character is passed on even when it has just triggered an undo or redo.
  tell_selected([character](Listener& listener, RectanglePropertyHolderBase* holder) {
    listener.key_char(holder, character);
  });
}

}  // namespace corva::kite
