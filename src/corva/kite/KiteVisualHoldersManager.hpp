#pragma once

#include <memory>
#include <vector>

namespace corva::kite {

class KiteVisualHoldersEventListener;
class RectanglePropertyHolderBase;

// The developer's visual editor: a registry of every rectangle holder on the
// screen, in pick priority order, with the listeners registered for each, and
// while enabled a widget over the whole application that picks, drags,
// nudges and aligns the holders' objects and undoes their moves. One
// process-wide instance exists only when the application installed its editor.
class KiteVisualHoldersManager {
 public:
  KiteVisualHoldersManager();
  // An enabled editor's widget leaves the widget manager first.
  ~KiteVisualHoldersManager();
  KiteVisualHoldersManager(const KiteVisualHoldersManager&) = delete;
  KiteVisualHoldersManager& operator=(const KiteVisualHoldersManager&) = delete;

  static KiteVisualHoldersManager* instance();
  static void set_instance(KiteVisualHoldersManager* manager);

  // Appends the holder; one already registered moves to the end.
  void add_holder(RectanglePropertyHolderBase* holder);
  // Forgets the holder, its listeners and its part in the editing state;
  // nothing when it is not registered.
  void remove_holder(RectanglePropertyHolderBase* holder);
  void add_listener(RectanglePropertyHolderBase* holder, std::shared_ptr<KiteVisualHoldersEventListener> listener);
  bool is_enabled() const;
  // In pick priority order.
  const std::vector<RectanglePropertyHolderBase*>& holders() const;

  // Puts the editor over the application's widgets, with the keyboard focus.
  void enable();
  // Takes it away, restores the cursor and forgets the undo history.
  void disable();

  struct MoveRecord;
  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// True when the instance exists and the editor is on screen.
bool visual_holders_editing_enabled();

}  // namespace corva::kite
