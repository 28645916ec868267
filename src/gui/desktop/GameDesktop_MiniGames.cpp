// The mini-games of the desktop: the roll that offers one when the seller
// takes an item from a building, the hosting controls with their place on
// the screen and the line that tells a player new to the game what to do,
// their per-frame update and sweep, and the result that becomes a factor of
// the item's price.
#include <cmath>
#include <functional>

#include "animation/AnimationRender.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/game_data_documents.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/TutorialPlayer.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/math/random.hpp"
#include "corva/type_name.hpp"
#include "engine/Widget.hpp"
#include "gui/common/gui_utils.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/MiniGameBase.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controllers/MiniGameInstruction.hpp"
#include "gui/controllers/MiniGamePlacement.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "gui/controls/Interface.hpp"
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/Seller.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// The seller has a walk ahead: a take that goes on at once to another place
// (a chain of clicks) offers no game, since it would close as it opened.
bool seller_walks_on(const logic::Seller& seller) {
  const auto trajectory = subject_trajectory_controller(seller);
  return trajectory && (trajectory->targets_count() > 0 || trajectory->is_moving());
}

// How far beside the seller's figure the arms reach as the seller turns and
// hands things over.
constexpr int seller_reach = 16;

// How far the seller may stand from the place of the take while the game
// stays open: a walk to the same place (another item of the same building)
// moves the seller by less than a cell of the walking grid.
constexpr float seller_stays_within = 8.0f;

// The game stays while the seller stands where the item was taken; once the
// seller walks away it closes with the neutral result, the item's price
// untouched, as after a press beside the game.
std::function<bool()> while_seller_stays(const std::shared_ptr<logic::Seller>& seller) {
  return [weak = std::weak_ptr(seller), at = seller->position()] {
    const auto held = weak.lock();
    return held && std::hypot(held->position().x - at.x, held->position().y - at.y) <= seller_stays_within;
  };
}

// The result property of this item alone. A copy taken from a building shares
// its property objects with the building's offered item, so storing the
// result in the shared one would reprice every later take of that item.
void store_minigame_result(logic::Item& item, float result) {
  const auto shared = logic::property<logic::ItemNormalProperty>(item);
  auto own = logic::add_property<logic::ItemNormalProperty>(item);
  own->set_retained(shared && shared->retained());
  own->set_minigame_result(result);
}

// A game the player has played once (pressed on it, rather than let its
// time run out), as the profile's tutorial progress remembers it: its
// instruction is not shown again.
std::string played_minigame_mark(const std::string& base_path) { return "minigame " + base_path; }

std::shared_ptr<core::TutorialPlayer> tutorial_player(const core::Session& session) {
  const auto profile = session.current_profile();
  return profile ? profile->find_property<core::TutorialPlayer>() : nullptr;
}

std::string instruction_path(const std::string& base_path) { return base_path + "/instruction"; }

bool needs_instruction(const core::Session& session, const std::string& base_path) {
  const kite::Skin* skin = kite::skin();
  if (skin == nullptr || !skin->has_text(instruction_path(base_path))) return false;
  const auto player = tutorial_player(session);
  return !player || !player->is_action_complete(played_minigame_mark(base_path));
}

// The game with its line, on the screen.
math::Rectangle2<int> shown_extent(const MiniGameControl& game) {
  const math::Rectangle2<int> extent = game.extent();
  const math::Point2<int> at = game.absolute_position();
  return {at.x + extent.left, at.y + extent.top, at.x + extent.right, at.y + extent.bottom};
}

// Where the building shows: its animation's box at the building's place
// (the animation itself is put there only when it is drawn).
math::Rectangle2<int> building_rect(const BuildingCommonProperty& property) {
  const math::Rectangle2<int> box = property.current_bounds();
  const math::Point2<float> drawn_at = property.animation()->position();
  const int dx = property.position().x - static_cast<int>(std::lround(drawn_at.x));
  const int dy = property.position().y - static_cast<int>(std::lround(drawn_at.y));
  return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

template <class Visit>
void for_each_child(const kite::Control& parent, Visit visit) {
  for (Kite::Widget* widget : parent.widget().children)
    if (kite::Control* child = kite::Control::control_of_widget(widget)) visit(*child);
}

template <class Visit>
void for_each_shown_child(const kite::Control& parent, Visit visit) {
  for_each_child(parent, [&visit](kite::Control& child) {
    if (child.is_visible()) visit(child);
  });
}

// How far from a customer's feet the order balloon's centre can lie, over
// every kind of customer, lying on a lounge or standing elsewhere.
math::Rectangle2<int> balloon_offsets(const std::string& posture) {
  math::Rectangle2<int> range;
  bool first = true;
  for (auto kind = logic::CustomerKind(0); kind != logic::customer_kind_count; increment_enum(kind)) {
    const math::Vector2<int> offset =
        kite::KitePropertyHolder("root/game/customer-order/" + logic::name_of(kind), core::customer_orders_document_id)
            .get_vector(posture, {0, 0});
    if (first) range = {offset.x, offset.y, offset.x, offset.y};
    range.extend({offset.x, offset.y});
    first = false;
  }
  return range;
}

// Customers wait with their orders where they lie, on the lounges, and in
// the queues of the changing booths and the bathing and rolling buildings;
// the goods of the other buildings are ordered from a lounge.
bool customers_wait_at(logic::BuildingKind kind) {
  return kind == logic::building_lounge || kind == logic::building_cloakroom || kind == logic::building_bathing ||
         kind == logic::building_rolling;
}

// A customer holds the lounge, or visits the building or walks to it.
bool has_customers(const logic::CustomerRouter& router, const std::shared_ptr<logic::Building>& building) {
  if (building->kind() == logic::building_lounge) return router.occupant_of(building) != nullptr;
  return router.visitors_count(building) + router.followers_count(building) > 0;
}

// Where an order balloon can show over a customer who lies on a lounge or
// queues at a building, or is on the way there: over each of the building's
// customer places, for any kind of customer.
void keep_balloon_places_clear(MiniGamePlacement& placement, logic::Game& game,
                               const PositionsNavigator& navigator) {
  const math::Dimensions2<int> size = CustomerOrderControl::skin_dimensions();
  const math::Rectangle2<int> lying = balloon_offsets("lie"), standing = balloon_offsets("stand");
  for (const std::shared_ptr<logic::Building>& building : game.buildings()) {
    if (!customers_wait_at(building->kind()) || !has_customers(game.customer_router(), building)) continue;
    const math::Rectangle2<int>& range = building->kind() == logic::building_lounge ? lying : standing;
    for (unsigned i = 0; i < navigator.positions_count(building->name()); ++i) {
      const math::Point2<float> slot = navigator.customer_parking_offset(building->name(), i);
      const int x = static_cast<int>(std::lround(building->position().x + slot.x)) - size.width / 2;
      const int y = static_cast<int>(std::lround(building->position().y + slot.y)) - size.height / 2;
      placement.keep_clear({x + range.left, y + range.top, x + range.right + size.width, y + range.bottom + size.height});
    }
  }
}

// What the player must still see and click while a game runs: the building
// it came from, the seller, the order balloons and the seller's balloon of
// held items, the items offered on the buildings, the panel's plates and
// the other games running.
void keep_in_sight(MiniGamePlacement& placement, const kite::Control& desktop, const logic::Building& building,
                   const logic::Seller& seller, const BuildingItemsSelectorManager* item_buttons,
                   const MiniGameControl* placed) {
  if (item_buttons)
    for (const math::Rectangle2<int>& button : item_buttons->button_boxes()) placement.keep_clear(button);
  if (const auto property = building_common_property(building)) placement.keep_clear(building_rect(*property));
  const auto seller_property = subject_common_property(seller);
  if (const auto renderer = seller_property ? seller_property->renderer().lock() : nullptr) {
    const math::Rectangle2<int> figure = renderer->bounds();
    placement.keep_clear({figure.left - seller_reach, figure.top, figure.right + seller_reach, figure.bottom});
  }
  for_each_shown_child(desktop, [&placement, placed](kite::Control& child) {
    if (auto* game = dynamic_cast<MiniGameControl*>(&child); game && game != placed) {
      placement.keep_clear(shown_extent(*game));
    } else if (dynamic_cast<CustomerOrderControl*>(&child)) {
      placement.keep_clear(screen_box(child));
    } else if (dynamic_cast<Interface*>(&child)) {
      for_each_shown_child(child, [&placement](kite::Control& part) { placement.keep_clear(screen_box(part)); });
    }
  });
  // The balloon of the items a character holds stands over the character,
  // shown or not: the seller's shows in a moment, with the item just taken.
  for_each_child(desktop, [&placement](kite::Control& child) {
    if (dynamic_cast<SubjectItemsTooltipControl*>(&child)) placement.keep_clear(screen_box(child));
  });
}

}  // namespace

void GameDesktop::Impl_::roll_minigame(const logic::Building& building, const std::shared_ptr<logic::Item>& item) {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (seller_walks_on(*seller)) return;
  if (math::random_float(0.0f, 1.0f) > logic::config_keys::game_minigames_probability.value()) return;
  const std::shared_ptr<MiniGameBase> minigame = minigame_factory.create_minigame(*item);
  if (!minigame) return;
  const std::string base_path = minigame_factory.minigame_base(*item);
  auto control = std::make_shared<MiniGameControl>(minigame);
  minigame->set_result_callback(
      [this, weak = std::weak_ptr(item), played = std::weak_ptr(control), base_path](float result) {
        on_minigame_result(result, weak);
        const auto pressed = played.lock();
        if (const auto player = tutorial_player(session); player && pressed && pressed->was_pressed())
          player->complete_action(played_minigame_mark(base_path));
      });
  control->set_open_while(while_seller_stays(seller));
  add_minigame_control(control);
  if (needs_instruction(session, base_path))
    control->show_instruction(std::make_unique<MiniGameInstruction>(kite::skin()->text(instruction_path(base_path))));
  place_minigame(*control, building);
}

void GameDesktop::Impl_::place_minigame(MiniGameControl& control, const logic::Building& building) {
  MiniGamePlacement placement(screen_box(desktop));
  keep_in_sight(placement, desktop, building, *game.seller(), building_items_selector_manager.get(), &control);
  keep_balloon_places_clear(placement, game, positions_navigator);
  // Litter's balloons lie on a layer of their own; the player clicks them too.
  const math::Point2<int> origin = desktop.absolute_position();
  for (const math::Rectangle2<int>& balloon : litter_balloon_boxes(nullptr))
    placement.keep_clear({balloon.left + origin.x, balloon.top + origin.y, balloon.right + origin.x,
                          balloon.bottom + origin.y});
  // The descriptor's offset from the building is the place the game prefers.
  const math::Vector2<int> offset = session.building_descriptor(building.name())->minigame_offset();
  const math::Point2<float> at = building.position();
  const math::Point2<int> preferred =
      math::round_to_point2({at.x + static_cast<float>(offset.x), at.y + static_cast<float>(offset.y)});
  // The line that says what to do goes over the game, or under it where
  // that finds a better place.
  const MiniGamePlacement::Place over = placement.place(control.extent(false), preferred);
  const MiniGamePlacement::Place under = placement.place(control.extent(true), preferred);
  control.set_instruction_below(under < over);
  control.set_position(under < over ? under.position : over.position);
}

void GameDesktop::Impl_::on_minigame_result(float result, const std::weak_ptr<logic::Item>& item) {
  if (const auto held = item.lock()) store_minigame_result(*held, result);
}

void GameDesktop::Impl_::add_minigame_control(const std::shared_ptr<MiniGameControl>& control) {
  desktop.add_child(*control);
  minigame_controls.push_back(control);
}

void GameDesktop::Impl_::update_minigames(float dt) {
  for (const std::shared_ptr<MiniGameControl>& control : minigame_controls) control->update(dt);
}

std::vector<math::Rectangle2<int>> GameDesktop::Impl_::running_minigame_boxes() const {
  std::vector<math::Rectangle2<int>> boxes;
  for (const std::shared_ptr<MiniGameControl>& control : minigame_controls)
    if (!control->is_finished()) boxes.push_back(shown_extent(*control));
  return boxes;
}

void GameDesktop::Impl_::drop_finished_minigames() {
  std::erase_if(minigame_controls, [](const std::shared_ptr<MiniGameControl>& control) {
    return control->is_finished();
  });
}

}  // namespace corva::tidewell::gui
