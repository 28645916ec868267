#pragma once

#include <functional>
#include <memory>

#include "corva/kite/screens/Control.hpp"

namespace corva::tidewell::logic {
class Item;
class ItemSystem;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// An invisible control over the level through which the player points at
// and clicks the items lying in the scene (litter, hidden items). The item
// under the cursor is highlighted and reported; a left press on it reports a
// click. An item once hovered stays so while the cursor is on its pixels,
// even under another item.
class ItemsRangerControl : public kite::Control {
 public:
  using ClickCallback = std::function<void(const std::shared_ptr<logic::Item>& item)>;
  // True when the cursor entered the item, false when it left every item.
  using HoverCallback = std::function<void(const std::shared_ptr<logic::Item>& item, bool entered)>;

  ItemsRangerControl(kite::Control& parent, std::shared_ptr<logic::ItemSystem> items);
  ~ItemsRangerControl() override;

  void set_on_click(ClickCallback callback);
  void set_on_hover(HoverCallback callback);
  // Called every frame; picking needs nothing of it.
  void update(float dt);
  // The highlighted item, empty when none.
  const std::shared_ptr<logic::Item>& hovered() const;

  kite::EventCatch do_catch_event(kite::events::Event& event) override;
  kite::EventProcessed do_process_event(kite::events::Event& event) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
