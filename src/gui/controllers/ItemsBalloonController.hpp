#pragma once

#include <functional>
#include <memory>

#include "gui/controls/CustomerOrderControl.hpp"

namespace corva::tidewell::logic {
class Item;
class ItemSystem;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Shows a small order balloon with the litter's picture over every piece of
// litter on the beach (the desktop's litter item system); a click on one
// passes that litter to the desktop, which sends someone to collect it.
// It looks at the litter once per frame. Given a place finder, a balloon
// goes where the finder says, asked again every frame (people walk past
// it), except while the pointer is over it: a balloon does not slip away
// from the click aimed at it. Moved from its place over the litter, it
// turns its tail towards the litter.
class ItemsBalloonController {
 public:
  using ClickCallback = std::function<void(const std::shared_ptr<logic::Item>&)>;

  ItemsBalloonController(kite::Control& parent, std::shared_ptr<logic::ItemSystem> watched);
  virtual ~ItemsBalloonController();

  // Told with the litter, or with an empty pointer when it is already gone.
  void set_click_callback(ClickCallback callback);
  void set_place_finder(CustomerOrderControl::PlaceFinder finder);
  // For good: the robot cleans on its own and litter shows no balloons.
  void disable();
  void update(float dt);
  // The seller had no room for the litter: its balloon loses the selected look.
  void show_refused(const std::shared_ptr<logic::Item>& item);

  int balloon_count() const;
  // The balloon over the litter; empty when it has none.
  std::shared_ptr<CustomerOrderControl> balloon_of(const std::shared_ptr<logic::Item>& item) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
