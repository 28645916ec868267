/*
 * Keeps one order balloon for each piece of litter in the watched item system. Each update() first
 * matches the balloons to the litter by serial, then places those the pointer is not on, and last
 * passes the frame time to the controls. A balloon is a CustomerOrderControl built on a
 * placeholder customer, and its clicks and hovers come back through the handlers set in
 * make_balloon(). The entries refer to their litter weakly, so a balloon does not keep collected
 * litter alive.
 */
#include "gui/controllers/ItemsBalloonController.hpp"

#include <cstdint>
#include <map>
#include <set>

#include "corva/kite/gui/Skin.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

namespace {

// A customer that never joins the game, whose only wish is the litter: the
// order balloon then shows the litter's picture.
std::shared_ptr<logic::Customer> litter_placeholder() {
  auto placeholder = std::make_shared<logic::Customer>(logic::CustomerKind(0));
  logic::CustomerRequestTags tags;
  tags.add_tag(logic::item_trash);
  logic::CustomerOrder order(logic::order_kind_by_image);
  order.add_request(logic::CustomerRequest(tags));
  placeholder->set_order(order);
  return placeholder;
}

math::Point2<int> balloon_offset() {
  // Read anew at each placement, so no offset is remembered between frames. Without a skin the
  // balloon's corner falls on the litter's own point.
  kite::Skin* skin = kite::properties_skin();
  if (!skin) return {};
  const auto offset = skin->offset("root/game/items-balloon");
  return {offset.x, offset.y};
}

}  // namespace

struct ItemsBalloonController::Impl {
  struct Balloon {
    std::weak_ptr<logic::Item> litter;
    std::shared_ptr<logic::Customer> placeholder;
    std::shared_ptr<CustomerOrderControl> control;
    // Shared with the balloon's hover handler, which may outlive the entry.
    std::shared_ptr<bool> pointed_at = std::make_shared<bool>(false);
  };

  // Only a reference is kept, so the parent must outlive this object.
  kite::Control& parent;
  std::shared_ptr<logic::ItemSystem> watched;
  // Keyed by the litter's serial: the order is that of the litter's making,
  // and a key never changes while the litter lives.
  std::map<std::uint64_t, Balloon> balloons;
  ClickCallback on_click;
  CustomerOrderControl::PlaceFinder place_finder;
  bool enabled = true;

  Balloon make_balloon(const std::shared_ptr<logic::Item>& item) {
    // The control is left null here because it is built from the placeholder that this entry
    // already holds.
    Balloon balloon{item, litter_placeholder(), nullptr};
    balloon.control = std::make_shared<CustomerOrderControl>(balloon.placeholder);
    balloon.control->hide_waiting_progress();
    parent.add_child(*balloon.control);
    // The handler looks up on_click at the moment of the click, so a callback set later also
    // reaches balloons already made. It relies on the Impl staying at one address, which holds
    // because impl_ owns it on the heap.
    balloon.control->set_on_click([this, litter = std::weak_ptr<logic::Item>(item)] {
      if (on_click) on_click(litter.lock());
    });
    balloon.control->set_on_hover([pointed_at = balloon.pointed_at](bool entered) { *pointed_at = entered; });
    // Must precede the placement, since wanted_box() takes the balloon's size from the control.
    balloon.control->set_dimensions(CustomerOrderControl::skin_dimensions());
    // From its place over the litter: nothing kept from an earlier place.
    balloon.control->set_position(wanted_box(*balloon.control, *item).position());
    place(*balloon.control, *item);
    balloon.control->set_visible(true);
    return balloon;
  }

  static math::Point2<int> litter_point(const logic::Item& item) {
    return math::round_to_point2({item.position().x, item.position().y});
  }

  // Litter at (100, 50) with an offset of (-20, -60) gives a box whose corner is (80, -10).
  static math::Rectangle2<int> wanted_box(const CustomerOrderControl& balloon, const logic::Item& item) {
    const auto at = litter_point(item);
    const auto offset = balloon_offset();
    return {{at.x + offset.x, at.y + offset.y}, balloon.dimensions()};
  }

  // Without a finder the wanted place is taken as it is. The mirroring is set before the tail is
  // turned, so for a balloon moved aside the turn towards the litter comes last.
  void place(CustomerOrderControl& balloon, const logic::Item& item) const {
    const math::Rectangle2<int> wanted = wanted_box(balloon, item);
    balloon.set_position(place_finder ? place_finder(balloon, wanted) : wanted.position());
    balloon.set_mirrored(true);
    if (balloon.position() != wanted.position()) balloon.turn_tail_towards(litter_point(item).x);
  }

  void place_again() {
    for (auto& [serial, balloon] : balloons)
      if (const auto litter = balloon.litter.lock(); litter && !*balloon.pointed_at) place(*balloon.control, *litter);
  }

  // By identity, so that litter cleaned and litter dropped in one frame
  // neither leave a balloon over nothing nor a piece without one.
  void follow_litter() {
    // With balloons for serials 3 and 4 and litter 3 and 7 now present, 7 gets a balloon and 4
    // loses its own. The count stays 2, so comparing counts would miss the change.
    std::set<std::uint64_t> present;
    for (const auto& item : *watched) {
      if (!item) continue;
      present.insert(item->serial());
      // The check comes before make_balloon(), because that call already adds a control to the
      // parent, even if the map then refused the entry.
      if (balloons.count(item->serial()) == 0) balloons.emplace(item->serial(), make_balloon(item));
    }
    std::erase_if(balloons, [&](const auto& entry) { return present.count(entry.first) == 0; });
  }
};

ItemsBalloonController::ItemsBalloonController(kite::Control& parent, std::shared_ptr<logic::ItemSystem> watched)
    : impl_(std::make_unique<Impl>(Impl{parent, std::move(watched), {}, {}, {}, true})) {}

ItemsBalloonController::~ItemsBalloonController() = default;

void ItemsBalloonController::set_click_callback(ClickCallback callback) { impl_->on_click = std::move(callback); }

void ItemsBalloonController::set_place_finder(CustomerOrderControl::PlaceFinder finder) {
  impl_->place_finder = std::move(finder);
}

void ItemsBalloonController::disable() {
  // Without the flag the next update() would make the cleared balloons again.
  impl_->enabled = false;
  impl_->balloons.clear();
}

void ItemsBalloonController::update(float dt) {
  // A null item system is accepted and simply leaves the controller without balloons.
  if (!impl_->enabled || !impl_->watched) return;
  impl_->follow_litter();
  impl_->place_again();
  for (auto& [serial, balloon] : impl_->balloons) balloon.control->update(dt);
}

void ItemsBalloonController::show_refused(const std::shared_ptr<logic::Item>& item) {
  // Null litter, or litter whose balloon has already gone, is ignored.
  if (const auto balloon = balloon_of(item)) balloon->deselect();
}

std::shared_ptr<CustomerOrderControl> ItemsBalloonController::balloon_of(const std::shared_ptr<logic::Item>& item) const {
  if (!item) return nullptr;
  const auto found = impl_->balloons.find(item->serial());
  return found == impl_->balloons.end() ? nullptr : found->second.control;
}

int ItemsBalloonController::balloon_count() const { return static_cast<int>(impl_->balloons.size()); }

}  // namespace corva::tidewell::gui
