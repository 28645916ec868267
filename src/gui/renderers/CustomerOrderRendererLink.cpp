/*
 * Drives an order balloon from the state of a customer's order. Each update compares the number of
 * unserved requests with the shown flag and acts on a difference, so show and hide run once per
 * change rather than once per frame. The balloon is placed when it is shown and when its offset
 * property is edited. It stays a child of the desktop, visible or not, until the destructor takes
 * it off.
 */
#include "gui/renderers/CustomerOrderRendererLink.hpp"

#include "core/game_data_documents.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "logic/Building.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::gui {

namespace {

// A customer lying at a lounge has its balloon elsewhere than one standing.
// A customer out of any building (or out of its game) stands.
std::string posture_of(const std::shared_ptr<logic::Customer>& customer) {
  logic::Game* game = customer->game();
  const auto building = game ? game->customer_router().visited_building(customer) : nullptr;
  return building && building->kind() == logic::building_lounge ? "lie" : "stand";
}

void set_selectable(const logic::Customer& customer, bool selectable) {
  const auto selector = obj_selector_property(customer);
  if (!selector) return;
  if (selectable) {
    selector->set_selectable(true);
  } else {
    selector->deselect();
  }
}

}  // namespace

// The callbacks given to the balloon and to the offset's updater capture this, so an Impl must
// keep its address; the link holds it by unique_ptr.
struct CustomerOrderRendererLink::Impl {
  // Must outlive the link, as each hover uses it again.
  kite::Control& desktop;
  std::weak_ptr<logic::Customer> customer;
  std::shared_ptr<CustomerOrderControl> balloon;
  // The last state applied by show or hide, which on_update compares with the order.
  bool shown = false;
  OrderClickHandler on_order_click;
  CustomerOrderControl::PlaceFinder place_finder;
  kite::KitePropertyHolder holder;
  math::Vector2<int> offset;
  // The customer's rounded position at the last placing. An edit of the offset reuses it, so the
  // balloon does not follow a customer that has moved since.
  math::Point2<int> anchor;

  // The customer must not be null: its kind selects the holder's property node.
  Impl(kite::Control& desktop, const std::shared_ptr<logic::Customer>& shown_customer)
      : desktop(desktop), customer(shown_customer),
        balloon(std::make_shared<CustomerOrderControl>(shown_customer)),
        holder("root/game/customer-order/" + logic::name_of(shown_customer->kind()),
               core::customer_orders_document_id) {
    desktop.add_child(*balloon);
    // The handler is looked up at the click, so it may be set or replaced after construction.
    balloon->set_on_click([this] {
      if (on_order_click) on_order_click(customer);
    });
    // Adopting it again puts it above its siblings.
    balloon->set_on_hover([this](bool) { this->desktop.add_child(*balloon); });
    balloon->set_position({0, 0});
    balloon->set_dimensions(CustomerOrderControl::skin_dimensions());
  }

  void show(const std::shared_ptr<logic::Customer>& waiting) {
    balloon->set_visible(true);
    set_selectable(*waiting, true);
    shown = true;
    place(waiting);
  }

  void hide(const logic::Customer& served) {
    balloon->hide();
    set_selectable(served, false);
    shown = false;
  }

  // Centred on the customer, moved by the posture's offset; an edit of the
  // offset in the property editor moves it again.
  void place(const std::shared_ptr<logic::Customer>& waiting) {
    anchor = math::round_to_point2({waiting->position().x, waiting->position().y});
    // The posture is read at this moment; a customer that lies down later keeps the standing
    // offset until the balloon is placed anew.
    offset = holder.get_vector(posture_of(waiting), {0, 0},
                               properties::make_value_updater(&offset, [this] { apply_offset(); }));
    apply_offset();
  }

  void apply_offset() {
    const auto size = balloon->dimensions();
    // A balloon of 60 by 40 with the anchor at (200, 150) and an offset of (10, -50) wants its
    // corner at (200 - 30 + 10, 150 - 20 - 50) = (180, 80).
    const math::Rectangle2<int> wanted({anchor.x - size.width / 2 + offset.x, anchor.y - size.height / 2 + offset.y},
                                       size);
    balloon->set_position(place_finder ? place_finder(*balloon, wanted) : wanted.position());
    // Clears the mirroring of an earlier placing first, since the tail is turned below just when
    // the balloon has ended up away from the wanted place.
    balloon->set_mirrored(false);
    if (balloon->position() != wanted.position()) balloon->turn_tail_towards(anchor.x);
  }
};

CustomerOrderRendererLink::CustomerOrderRendererLink(kite::Control& desktop,
                                                     const std::shared_ptr<logic::Customer>& customer)
    : impl_(std::make_unique<Impl>(desktop, customer)) {}

// The body runs before impl_ is destroyed, so the balloon leaves the desktop while the state its
// callbacks use still exists.
CustomerOrderRendererLink::~CustomerOrderRendererLink() { impl_->balloon->remove_from_parent(); }

void CustomerOrderRendererLink::set_on_order_click(OrderClickHandler handler) {
  impl_->on_order_click = std::move(handler);
}

void CustomerOrderRendererLink::set_place_finder(CustomerOrderControl::PlaceFinder finder) {
  impl_->place_finder = std::move(finder);
}

std::shared_ptr<CustomerOrderControl> CustomerOrderRendererLink::order_control() const { return impl_->balloon; }

void CustomerOrderRendererLink::on_game_action(const logic::GameAction& action) {
  impl_->balloon->process_game_action(action);
}

bool CustomerOrderRendererLink::is_finished() { return impl_->customer.expired(); }

void CustomerOrderRendererLink::on_update(float dt) {
  if (const auto customer = impl_->customer.lock()) {
    const bool waiting = customer->order().unserved_count() > 0;
    if (waiting && !impl_->shown) impl_->show(customer);
    if (!waiting && impl_->shown) impl_->hide(*customer);
  }
  // Comes after show or hide, so a change of the order reaches the balloon in the same update; it
  // runs even when the customer is gone.
  impl_->balloon->update(dt);
}

}  // namespace corva::tidewell::gui
