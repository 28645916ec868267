/*
 * Builds the seller with his views and starting items, and carries out what the player's clicks
 * ask of him and of the guests. Choosing a waiting guest checks for a free cloakroom and lounge,
 * hands the guest to the customer router and swaps the selector's callbacks for those of a seated
 * guest. Order clicks start a walk whose end callback hands the items over, adds a click chain
 * step and parks the seller. The router's counts decide seating, and the hovered guest and the
 * last explained refusal are kept between calls so that the tooltip follows them.
 */
#include <climits>
#include <vector>

#include "core/PerkModifiers.hpp"
#include "core/Session.hpp"
#include "corva/LogChannel.hpp"
#include "core/TutorialCloseEvent.hpp"
#include "core/TutorialCloseEventOfItem.hpp"
#include "core/TutorialCloseEventPlain.hpp"
#include "core/TutorialManager.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "gui/characters/CustomerAnimationController.hpp"
#include "gui/characters/SellerAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/PlayPace.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/controls/UserNavigatorRenderer.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/desktop/nearest_position.hpp"
#include "gui/renderers/MovableTextRenderer.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Building.hpp"
#include "logic/Buildings.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemHolder.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel seller_channel("Main.GameDesktop_Seller", log_channel_info, 0);

constexpr const char* seller_shadow_path = "root/game/seller/shadow";
constexpr const char* seller_items_balloon_path = "root/game/seller/items-balloon";

// Why a waiting customer cannot be seated now.
constexpr int no_free_cloakroom = 0;
constexpr int no_free_lounge = 1;
constexpr int already_seated = 2;
// Also stands for "nothing to explain": explain_seating given this value takes the tooltip away.
constexpr int can_be_seated = -1;

constexpr float hovered_waiting_alpha = 0.5f;
constexpr float hovered_seated_alpha = 0.75f;

bool is_permanent(const logic::Item& item) {
  const auto normal = logic::property<logic::ItemNormalProperty>(item);
  return normal && normal->retained();
}

bool is_trash(const logic::Item& item) { return item.name() == logic::name_of(logic::item_trash); }

// The kind of the first request still to serve; -1 when all are served.
int wanted_item_kind(const logic::Customer& customer) {
  // The tag is empty once no request is left, and it must be caught before the lookup by tag.
  const std::string tag = customer.order().wanted_tag();
  return tag.empty() ? -1 : logic::item_kind_type_of(tag);
}

// The property links to the renderer weakly, so the result is null both for a subject without the
// property and for one whose renderer is gone.
std::shared_ptr<SubjectRenderer> renderer_of(const logic::Obj& subject) {
  const auto common = subject_common_property(subject);
  return common ? common->renderer().lock() : nullptr;
}

std::shared_ptr<CustomerOrderControl> order_control_of(const logic::Customer& customer) {
  const auto property = customer_common_property(customer);
  return property ? property->order_control() : nullptr;
}

void set_customer_alpha(const std::shared_ptr<logic::Customer>& customer, float alpha) {
  if (const auto animation = customer_animation_controller(customer)) animation->set_alpha(alpha);
}

// The message of a seating refusal; null for a reason that has none.
const char* refusal_message(int reason) {
  if (reason == no_free_cloakroom) return "root/game/messages/no-open-cloakroom";
  if (reason == no_free_lounge) return "root/game/messages/no-open-lounge";
  return nullptr;
}

}  // namespace

// A beach without a cloakroom cannot seat anyone; the player is told that no
// cloakroom is free rather than nothing at all.
bool GameDesktop::Impl_::can_seat_customer(const std::shared_ptr<logic::Customer>& customer, int& reason) {
  // Guests on the way count as well as those inside, so two quick clicks cannot promise one cabin
  // twice. With two cloakrooms, one visitor and one follower give 2 >= 2 and the next guest is
  // refused. The reason is set on each path, and the cloakroom is checked before the lounge, so
  // when both are taken the player hears of the cloakroom.
  const logic::CustomerRouter& router = game.customer_router();
  const int cloakrooms = game.buildings().count_of_kind(logic::building_cloakroom);
  const int at_cloakrooms = router.visitors_of_kind_count(logic::building_cloakroom) +
                            router.followers_of_kind_count(logic::building_cloakroom);
  if (cloakrooms == 0 || at_cloakrooms >= cloakrooms) {
    reason = no_free_cloakroom;
    return false;
  }
  if (!router.has_free_lounge()) {
    reason = no_free_lounge;
    return false;
  }
  // This refusal has no message, so a click on a guest who already has a lounge is turned down
  // silently.
  if (router.lounge_of(customer)) {
    reason = already_seated;
    return false;
  }
  reason = can_be_seated;
  return true;
}

void GameDesktop::Impl_::on_customer_selected(const std::shared_ptr<logic::Customer>& customer) {
  if (mission_over) return;
  int reason = can_be_seated;
  if (!can_seat_customer(customer, reason)) {
    // The message goes up before the tooltip is refreshed, because explain_seating compares its
    // words with those now floating and holds the tooltip back while they match.
    if (const char* message = refusal_message(reason)) show_message(message);
    refresh_seating_explanation();
    return;
  }
  session.tutorial_manager().raise_close_event(
      {std::make_shared<core::TutorialCloseEventWalkingCustomerSelected>(), core::close_event_walking_customer_selected});
  show_tutorial_hint_about("seller-welcome-complete", customer);
  // The perk is applied to the speed the guest has now, so running this twice would apply it
  // twice. Once the guest has a lounge, can_seat_customer refuses and this step is not reached.
  const std::shared_ptr<SubjectCommonProperty> common = subject_common_property(*customer);
  if (common) common->set_speed(session.perk_modifiers().customer_entering_speed(common->speed()));
  set_customer_alpha(customer, 1.0f);
  game.customer_router().welcome_customer(customer);
  // Seated, the guest is no longer one that waits: the cabin it now holds is
  // no reason to tell under the pointer.
  if (hovered_waiting_customer.lock() == customer) hovered_waiting_customer.reset();
  explain_seating(can_be_seated);

  if (common) {
    // The old controller's direction is read before the new one replaces it, so the guest does not
    // turn abruptly. A direction of 0 or more is kept; a negative one, or no controller at all,
    // gives direction_up.
    const std::shared_ptr<SubjectTrajectoryControllerBase>& previous = common->trajectory_controller();
    const auto facing = previous && previous->direction() >= 0
                            ? static_cast<SubjectAnimationDirectionId>(previous->direction())
                            : direction_up;
    common->set_trajectory_controller(
        std::make_shared<SubjectTrajectoryWaveController>(customer, &level_maps.obstacles_map(), facing));
  }
  if (const auto animation = customer_animation_controller(customer)) animation->clear_fixed_directions();
  if (const auto selector = obj_selector_property(*customer)) {
    // The callbacks are stored in the guest's own selector property. A strong pointer in them
    // would let the guest keep itself alive, so they hold a weak one and do nothing once the guest
    // is gone.
    const std::weak_ptr<logic::Customer> weak = customer;
    selector->set_select_callback([this, weak](const math::Point2<int>&) {
      if (const auto alive = weak.lock()) on_seated_customer_selected(alive);
    });
    selector->set_hover_callback([this, weak](bool hovered) {
      if (const auto alive = weak.lock()) on_seated_customer_hover(hovered, alive);
    });
    selector->set_selectable_callback([this, weak](bool selectable) {
      if (const auto alive = weak.lock()) on_seated_customer_state(selectable, alive);
    });
    selector->deselect();
  }
  play_sound_set("customer-enter-beach/" + logic::name_of(customer->kind()));
}

void GameDesktop::Impl_::on_waiting_customer_hover(bool hovered, const std::shared_ptr<logic::Customer>& customer) {
  const std::shared_ptr<SubjectRenderer> renderer = renderer_of(*customer);
  int reason = can_be_seated;
  const bool seatable = can_seat_customer(customer, reason);
  if (seatable) {
    set_customer_alpha(customer, hovered ? hovered_waiting_alpha : 1.0f);
    if (hovered && renderer) renderer->set_shadow_shown(true);
  }
  // Leaving hides the shadow even if the guest can no longer be seated, since places may have been
  // taken while the pointer rested there.
  if (!hovered && renderer) renderer->set_shadow_shown(false);
  hovered_waiting_customer = hovered ? customer : nullptr;
  explain_seating(hovered && !seatable ? reason : can_be_seated);
}

// The object selector takes the pointer over the beach: its tooltip is the
// one shown there. A reason gone takes its tooltip off the screen at once,
// not only when the pointer next moves. While the click's floating message
// says the same words, the tooltip waits: the words show once.
void GameDesktop::Impl_::explain_seating(int reason) {
  // A message still floating turns the reason into "nothing to explain", and that is also what
  // gets remembered. A later call with the same reason, after the words have gone, therefore
  // differs from the stored value and brings the tooltip up.
  if (const char* message = refusal_message(reason);
      message && text_renderer && text_renderer->says(kite::skin()->text(message)))
    reason = can_be_seated;
  // An unchanged reason stops here, so repeated refreshes do not hide and rebuild a tooltip that
  // is already right.
  if (reason == explained_seating_refusal) return;
  explained_seating_refusal = reason;
  if (const std::shared_ptr<kite::Tooltip> shown = object_selector.tooltip()) shown->hide();
  const char* message = refusal_message(reason);
  if (!message) return object_selector.set_tooltip(nullptr);
  create_tooltip(object_selector, kite::skin()->text(message));
}

// Asks the seating question again for the guest last hovered, because cloakrooms and lounges fill
// and empty while the pointer stays still. With nobody hovered, or a guest who can be seated, the
// tooltip is cleared.
void GameDesktop::Impl_::refresh_seating_explanation() {
  const std::shared_ptr<logic::Customer> hovered = hovered_waiting_customer.lock();
  int reason = can_be_seated;
  explain_seating(hovered && !can_seat_customer(hovered, reason) ? reason : can_be_seated);
}

// A click on a seated guest counts as a click on the guest's order balloon; a guest without one
// ignores it.
void GameDesktop::Impl_::on_seated_customer_selected(const std::shared_ptr<logic::Customer>& customer) {
  if (const auto order = order_control_of(*customer)) order->click();
}

void GameDesktop::Impl_::on_seated_customer_hover(bool hovered, const std::shared_ptr<logic::Customer>& customer) {
  set_customer_alpha(customer, hovered ? hovered_seated_alpha : 1.0f);
  if (hovered)
    if (const auto order = order_control_of(*customer)) order->hover();
}

// A guest who stops being selectable under the pointer gets full opacity back here, without
// waiting for the hover to end.
void GameDesktop::Impl_::on_seated_customer_state(bool selectable, const std::shared_ptr<logic::Customer>& customer) {
  if (!selectable) set_customer_alpha(customer, 1.0f);
}

void GameDesktop::Impl_::on_building_selected(const std::shared_ptr<logic::Building>& building) {
  if (mission_over) return;
  if (building->kind() == logic::building_souvenir) play_sound("building-souvenir-selected");
  if (building->kind() == logic::building_toy) play_sound("building-toy-selected");
}

void GameDesktop::Impl_::create_seller_views() {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!seller) return;
  seller->set_position(float_point(positions_navigator.seller_default_position()));
  const auto trajectory =
      std::make_shared<SubjectTrajectoryWaveController>(seller, &level_maps.obstacles_map(), direction_down);
  // The property comes before the controllers and the renderer because it is where they are
  // attached and where the other methods look them up. The speed set here is the configured
  // default after the perks.
  const std::shared_ptr<SubjectCommonProperty> common = add_subject_common_property(seller);
  common->set_speed(session.perk_modifiers().seller_speed(logic::config_keys::game_default_seller_speed.value()));
  common->set_trajectory_controller(trajectory);
  const auto animation = std::make_shared<SellerAnimationController>(seller);
  common->set_animation_controller(animation);

  const auto renderer = std::make_shared<SubjectRenderer>(desktop, seller, animation);
  add_renderer(renderer);
  renderer->create_items_tooltip([](const std::shared_ptr<logic::Obj>& subject) {
    return std::make_unique<SubjectItemsTooltipControl>(subject, seller_items_balloon_path);
  });
  renderer->set_shadow_image(seller_shadow_path);
  renderer->set_shadow_enabled(true);
  renderer->set_shadow_shown(true);
  common->set_renderer(renderer);
  const math::Vector2<int> balloon_offset = kite::properties_skin()->offset(seller_items_balloon_path);
  renderer->set_items_tooltip_offset({balloon_offset.x, balloon_offset.y});
  // At a building the balloon would hide the item buttons the player clicks
  // next: it stands beside them, clear of the guests where it can, and rather
  // clear of the guests' balloons.
  renderer->set_items_tooltip_place_finder([this](const math::Rectangle2<int>& wanted, const math::Vector2<int>& kept) {
    return carried_items_balloon_place(wanted, kept);
  });

  // seller_actions is dereferenced, so it must have been created before this method runs.
  seller_busy_bar = std::make_unique<SellerBusyBar>(desktop, game, *seller_actions);

  for (const logic::ItemKind kind : {logic::item_cream, logic::item_umbrella_open, logic::item_umbrella_close})
    give_seller_item(seller, logic::name_of(kind));
  // The paced automatic player has the seller a person has.
  if (!logic::config_keys::game_user_emulator_enabled.value() || configured_play_pace() != PlayPace::unpaced) return;
  // With this capacity the seller does not count as full, so make_room_for_building_item returns
  // at once and drops nothing.
  seller->items().set_capacity(INT_MAX);
  // A name already carried is skipped, so an item offered by two buildings is given once.
  for (const std::shared_ptr<logic::Building>& building : game.buildings())
    for (const std::shared_ptr<logic::Item>& item : building->items())
      if (!seller->items().find(item->name())) give_seller_item(seller, item->name());
}

// Gives the seller a permanent item. The properties are set before the copy is made so that the
// copy comes with them: retained keeps the item from being dropped to make room, and its picture
// starts hidden.
void GameDesktop::Impl_::give_seller_item(const std::shared_ptr<logic::Seller>& seller, const std::string& name) {
  const auto item = std::make_shared<logic::Item>(name);
  logic::add_property<logic::ItemNormalProperty>(item)->set_retained(true);
  add_item_visual_property(item)->set_visible(false);
  game.copy_item_to(item, *seller);
}

void GameDesktop::Impl_::on_order_selected(const std::shared_ptr<logic::Customer>& customer) {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!seller || seller->items().empty()) return;
  // The tutorial hears of the click even when the guest is at no building and no walk follows.
  session.tutorial_manager().raise_close_event(
      {std::make_shared<core::TutorialCloseEventCustomerOrderSelected>(wanted_item_kind(*customer)),
       core::close_event_customer_order_selected});
  const std::shared_ptr<logic::Building> building = game.customer_router().visited_building(customer);
  if (!building) return;
  // The walk leads to the seller's parking place at the guest's building, not to the guest's own
  // position.
  move_subject(seller, buildings_parking_controller->seller_parking_position(building),
               for_customer(customer, [this](const auto& c) { on_seller_reached_customer(c); }));
  play_sound("order-selected");
}

// Each customer served after an order click adds a step to the click chain.
void GameDesktop::Impl_::on_seller_reached_customer(const std::shared_ptr<logic::Customer>& customer) {
  // If nothing could be handed over, the seller stays where he is and the click chain does not
  // grow.
  if (!game.give_items(game.seller(), customer)) return;
  click_chain_controller->add_step();
  park_seller();
}

void GameDesktop::Impl_::park_seller() {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  const auto trajectory = seller ? subject_trajectory_controller(*seller) : nullptr;
  // Targets still ahead mean the player has already sent him on, and a walk to an idle spot must
  // not get in the way.
  if (!logic::config_keys::game_need_park_seller.value() || !trajectory || trajectory->targets_count() > 0) return;
  std::vector<math::Point2<int>> spots;
  for (unsigned i = 0; i < positions_navigator.seller_idle_positions_count(); ++i)
    spots.push_back(positions_navigator.seller_idle_position(i));
  const math::Point2<int> from = rounded_point(seller->position());
  move_subject(seller, float_point(nearest_position(from, spots, from)), [this] { on_seller_parked(); });
}

void GameDesktop::Impl_::on_seller_parked() {
  if (const auto trajectory = subject_trajectory_controller(*game.seller())) trajectory->set_direction(direction_down);
}

// The seller takes a copy of the item; that copy is what a mini-game prices.
void GameDesktop::Impl_::on_seller_reached_building_item(const std::shared_ptr<logic::Building>& building,
                                                         const std::shared_ptr<logic::Item>& item) {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  // Room is made before the copy, since a full load would leave no place for the new item. If the
  // copy still fails, the player is pointed to the recycle bin.
  make_room_for_building_item(seller->items());
  const std::shared_ptr<logic::Item> taken = game.copy_item_to(item, *seller);
  if (!taken) {
    if (user_navigator) user_navigator->show_recycle_bin_hint();
    return;
  }
  seller_channel << "Seller took " << taken->name() << std::endl;
  if (building) {
    // The mini-game gets the seller's copy, while the animation is chosen by the building's
    // offered item. Without a building both are left out, and the hand-over hint is still shown.
    roll_minigame(*building, taken);
    play_seller_take_animation(*building, *item);
  }
  show_hand_over_hint(*taken);
}

// Drops one ordinary item when the seller is full, and returns true if it did. Permanent items and
// trash are never dropped here: trash has to be carried to the bin.
bool GameDesktop::Impl_::make_room_for_building_item(logic::ItemSystem& items) {
  if (static_cast<int>(items.size()) != items.capacity()) return false;
  int trash = 0, permanent = 0;
  for (const std::shared_ptr<logic::Item>& item : items) {
    trash += is_trash(*item);
    permanent += is_permanent(*item);
  }
  // With six items, three permanent and three trash, 3 == 6 - 3 and nothing can go. With two
  // trash, one ordinary item is left and the loop below drops it.
  if (trash == static_cast<int>(items.size()) - permanent) return false;
  for (const std::shared_ptr<logic::Item>& item : items) {
    if (is_permanent(*item) || is_trash(*item)) continue;
    // The loop variable refers to an element of the collection that the move changes, so a pointer
    // of its own keeps the item valid during the call.
    const std::shared_ptr<logic::Item> dropped_item = item;
    logic::ItemHolder dropped;
    game.move_item_to(dropped_item, dropped);
    // One free place is enough, and the loop must not go on over a collection that has just
    // changed.
    return true;
  }
  return false;
}

}  // namespace corva::tidewell::gui
