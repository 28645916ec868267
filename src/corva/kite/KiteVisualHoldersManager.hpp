#pragma once

#include <memory>
#include <vector>

namespace corva::kite {

class KiteVisualHoldersEventListener;
class RectanglePropertyHolderBase;

// The visual editor's registry of every rectangle holder on the screen, in
// pick priority order, with the listeners registered for each. One process-wide
// instance exists only when the application installed its editor.
class KiteVisualHoldersManager {
 public:
  KiteVisualHoldersManager();
  ~KiteVisualHoldersManager();
  KiteVisualHoldersManager(const KiteVisualHoldersManager&) = delete;
  KiteVisualHoldersManager& operator=(const KiteVisualHoldersManager&) = delete;

  static KiteVisualHoldersManager* instance();
  static void set_instance(KiteVisualHoldersManager* manager);

  // Appends the holder; one already registered moves to the end.
  void add_holder(RectanglePropertyHolderBase* holder);
  // Forgets the holder and its listeners; nothing when it is not registered.
  void remove_holder(RectanglePropertyHolderBase* holder);
  void add_listener(RectanglePropertyHolderBase* holder, std::shared_ptr<KiteVisualHoldersEventListener> listener);
  bool is_enabled() const;
  // In pick priority order.
  const std::vector<RectanglePropertyHolderBase*>& holders() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// True when the instance exists and the editor is on screen.
bool visual_holders_editing_enabled();

}  // namespace corva::kite
