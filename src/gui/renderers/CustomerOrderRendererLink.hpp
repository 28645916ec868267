#pragma once

#include <functional>
#include <memory>

#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/renderers/RendererLink.hpp"
#include "logic/GameActionListener.hpp"

namespace corva::kite {
class Control;
}

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// Ties a customer to its order balloon: the balloon is a child of the
// desktop control (so it is drawn above the whole scene), shown and placed
// over the customer while the order has unserved requests, brought to the
// front under the cursor, and handed every game action. The link itself
// draws nothing. Given a place finder, the balloon goes where the finder
// says; moved from its place over the customer, it turns its tail towards
// the customer.
class CustomerOrderRendererLink : public RendererLink, public logic::GameActionListener {
 public:
  using OrderClickHandler = std::function<void(const std::weak_ptr<logic::Customer>&)>;

  CustomerOrderRendererLink(kite::Control& desktop, const std::shared_ptr<logic::Customer>& customer);
  ~CustomerOrderRendererLink() override;

  void set_on_order_click(OrderClickHandler handler);
  void set_place_finder(CustomerOrderControl::PlaceFinder finder);
  std::shared_ptr<CustomerOrderControl> order_control() const;

  void on_game_action(const logic::GameAction& action) override;
  bool is_finished() override;

  void on_update(float dt) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
