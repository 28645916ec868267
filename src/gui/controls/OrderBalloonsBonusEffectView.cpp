/*
 * Puts one shared animation on the order balloons of waiting customers by installing an overlay
 * drawer on each balloon. Customers enter the record at construction or through an order action,
 * both by way of `decorate`. `update` removes the finished ones and then advances the animation,
 * while the balloons call the drawer when they draw. The destructor takes the drawers off again,
 * since balloons can outlive the effect.
 */
#include "gui/controls/OrderBalloonsBonusEffectView.hpp"

#include <map>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

std::shared_ptr<kite::a3d::Animation> load_animation(const std::string& node) {
  kite::Skin* skin = kite::properties_skin();
  // The empty check comes before the path is resolved, so a node without a "path" gives no
  // animation instead of a lookup.
  if (!skin || skin->value(node, "path", "").empty()) return nullptr;
  return skin->get_a3d_animation(skin->path(node));
}

bool still_waiting(const logic::Customer& customer) {
  return !customer.has_left() && customer.order().unserved_count() > 0;
}

}  // namespace

struct OrderBalloonsBonusEffectView::Impl {
  struct Decorated {
    std::weak_ptr<logic::Customer> customer;
    std::weak_ptr<CustomerOrderControl> balloon;
  };

  Impl(const std::string& node, bool follows)
      : follows_new_orders(follows), holder(node, kite::common_property_manager_id) {
    render->set_animation(load_animation(node));
    // The updater writes to `offset` and calls `place` through `this`, so the Impl must not move;
    // the view keeps it behind a unique_ptr. The starting value arrives as the return value, hence
    // the separate `place` below.
    offset = holder.get_vector("offset", {0, 0}, properties::make_value_updater(&offset, [this] { place(); }));
    place();
  }

  void place() { render->set_position(static_cast<float>(offset.x), static_cast<float>(offset.y)); }

  static void undecorate(const Decorated& record) {
    // The balloon may be gone before its record, and then there is nothing to clear.
    if (const auto balloon = record.balloon.lock()) balloon->clear_overlay_drawer();
  }

  // A record whose customer is gone, left or served, or whose balloon is gone.
  static bool finished(const Decorated& record) {
    const auto customer = record.customer.lock();
    return !customer || !still_waiting(*customer) || record.balloon.expired();
  }

  bool follows_new_orders;
  // `owner_less` orders the keys by ownership and not by the object's address, so a key keeps its
  // place in the map and can still be erased after its customer is destroyed.
  std::map<std::weak_ptr<logic::Customer>, Decorated, std::owner_less<>> decorated;
  std::shared_ptr<kite::a3d::AnimationRender> render = std::make_shared<kite::a3d::AnimationRender>();
  kite::KitePropertyHolder holder;
  math::Vector2<int> offset{0, 0};
};

OrderBalloonsBonusEffectView::OrderBalloonsBonusEffectView(logic::Game* game, core::Session* session,
                                                           logic::bonus::BonusKind kind, bool follows_new_orders)
    : BonusEffectViewBase(game, session),
      impl_(std::make_unique<Impl>(bonus_effect_skin_path(kind) + "/animation", follows_new_orders)) {
  // Without a game the effect starts with no decorated customer.
  if (!game) return;
  std::vector<std::shared_ptr<logic::Customer>> waiting;
  game->customer_router().visitors_with_orders(waiting);
  // `decorate` applies its own checks, so a listed customer with nothing left to serve is passed
  // over.
  for (const auto& customer : waiting) decorate(customer);
}

OrderBalloonsBonusEffectView::~OrderBalloonsBonusEffectView() {
  for (const auto& [customer, record] : impl_->decorated) Impl::undecorate(record);
  impl_->decorated.clear();
}

int OrderBalloonsBonusEffectView::decorated_count() const { return static_cast<int>(impl_->decorated.size()); }

bool OrderBalloonsBonusEffectView::decorates(const std::shared_ptr<logic::Customer>& customer) const {
  return impl_->decorated.contains(customer);
}

const kite::a3d::AnimationRender& OrderBalloonsBonusEffectView::animation() const { return *impl_->render; }

void OrderBalloonsBonusEffectView::decorate(const std::shared_ptr<logic::Customer>& customer) {
  if (!customer || !still_waiting(*customer) || impl_->decorated.contains(customer)) return;
  const auto property = customer_common_property(*customer);
  const std::shared_ptr<CustomerOrderControl> balloon = property ? property->order_control() : nullptr;
  if (!balloon) return;
  // The drawer holds the animation weakly: a balloon does not keep it alive and draws nothing
  // extra once it is gone.
  balloon->set_overlay_drawer([render = std::weak_ptr(impl_->render)](Kite::Graphics* g) {
    if (const auto shown = render.lock(); shown && g) shown->render(*g);
  });
  // Recorded only after the drawer is installed, so each entry stands for a balloon that was given
  // the overlay.
  impl_->decorated.emplace(customer, Impl::Decorated{customer, balloon});
}

void OrderBalloonsBonusEffectView::on_game_action(const logic::GameAction& action) {
  // The payload is tested before it is read as the order action's data.
  if (impl_->follows_new_orders && action.kind() == logic::customer_generate_order && action.payload())
    decorate(action.data<logic::GameActionCustomerGenerateOrder>().customer);
}

void OrderBalloonsBonusEffectView::update(float dt) {
  // The drawer is cleared before the entry goes, because the record holds the only link from here
  // to the balloon.
  std::erase_if(impl_->decorated, [](const auto& entry) {
    if (!Impl::finished(entry.second)) return false;
    Impl::undecorate(entry.second);
    return true;
  });
  // Advanced once per update however many balloons show it, so they all show the same frame.
  impl_->render->update(dt);
}

}  // namespace corva::tidewell::gui
