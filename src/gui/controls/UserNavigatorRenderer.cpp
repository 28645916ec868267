/*
 * Keeps sets of animated markers over places on the level's desktop and draws them as a child of
 * that desktop. refresh sorts the customers with orders: those served from what the seller carries
 * get a marker over their balloon, the rest one on an item button, and carried or lying trash adds
 * its own. Game actions and, in each update, two stored counts decide when that rebuild runs.
 * Shark markers live outside it: a bonus waits in a queue until its shark has a selector property,
 * then its marker follows the shark.
 */
#include "gui/controls/UserNavigatorRenderer.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "engine/Graphics.hpp"
#include "gui/characters/AnimationLoaderByPath.hpp"
#include "gui/controllers/CustomerCommonProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controls/CustomerOrderControl.hpp"
#include "logic/BonusBase.hpp"
#include "logic/BonusKind.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CleanerKind.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/game/user-navigator-renderer";

using Render = std::shared_ptr<kite::a3d::AnimationRender>;
using Customers = std::vector<std::shared_ptr<logic::Customer>>;

// What a customer's order asks for: the item's name and its picture variant
// (the article of a souvenir or toy shop; empty for other items). The key
// tells fetch places apart.
struct Wanted {
  std::string item;
  std::string variant;

  std::string key() const { return variant.empty() ? item : item + "-" + variant; }
};

Wanted wanted_of(const logic::Customer& customer) {
  const logic::CustomerOrder& order = customer.order();
  const logic::CustomerRequest* first = order.first_request();
  if (order.unserved_count() == 0 || first == nullptr) return {};
  return {first->requirement().first_tag(), first->requirement().item_id()};
}

bool holds(const logic::ItemSystem& items, const Wanted& wanted) {
  return wanted.variant.empty() ? items.find(wanted.item) != nullptr : items.contains_id(wanted.variant);
}

bool is_trash(const logic::Item& item) { return item.name() == logic::name_of(logic::item_trash); }

// The seller carries nothing but trash beside its permanent items.
bool carries_only_trash(const logic::ItemSystem& items) {
  const auto trash = std::count_if(items.begin(), items.end(), [](const auto& item) { return is_trash(*item); });
  // Five items with two retained leave three that must all be trash. Empty hands pass too, since 0
  // equals 0, so a caller that needs real trash has to look for it as well.
  return trash == static_cast<long>(items.size()) - items.count_retained();
}

bool changes_the_seller_carriage(const logic::Item& item) {
  for (const logic::ItemKind kind : {logic::item_cream, logic::item_umbrella_open, logic::item_umbrella_close})
    if (item.name() == logic::name_of(kind)) return true;
  return false;
}

math::Point2<float> float_point(const math::Point2<int>& point, const math::Vector2<int>& offset) {
  return {static_cast<float>(point.x + offset.x), static_cast<float>(point.y + offset.y)};
}

math::Point2<float> moved(const math::Point2<float>& point, const math::Vector2<int>& offset) {
  return {point.x + static_cast<float>(offset.x), point.y + static_cast<float>(offset.y)};
}

// A marker's animation plays over and over.
void advance(kite::a3d::AnimationRender& marker, float dt) {
  marker.update(dt);
  // Starting over drops the overshoot: at time 1.05 with a play time of 1.0 the marker goes back
  // to 0, not to 0.05. The first test keeps an animation without length from being reset on every
  // update.
  if (marker.play_time() > 0 && marker.time() >= marker.play_time()) marker.set_time(0);
}

std::shared_ptr<kite::a3d::Animation> marker_animation(const std::string& skin_path) {
  const std::string path = kite::properties_skin()->value(skin_path, "path", "");
  return path.empty() ? nullptr : AnimationLoaderByPath(false).load(path);
}

}  // namespace

struct UserNavigatorRenderer::Impl {
  struct Marker {
    Render render;
    bool big = false;
  };
  // Keyed weakly: a shark that dives or a bonus that ends takes its marker
  // with it instead of being kept alive by it.
  struct SharkMarker {
    std::weak_ptr<logic::Obj> target;
    Marker marker;
  };
  // Litter's balloon may come after the litter: its marker follows it.
  struct TrashMarker {
    std::weak_ptr<logic::Item> trash;
    Marker marker;
  };

  kite::Control& desktop;
  logic::Game& game;
  Places places;
  std::shared_ptr<kite::a3d::Animation> small_animation = marker_animation(skin_id + "/marker");
  std::shared_ptr<kite::a3d::Animation> big_animation = marker_animation(skin_id + "/marker-big");
  std::vector<Marker> markers;
  std::map<std::string, Marker> item_markers;
  // The one marker whose render may be null: a default Marker stands for no marker on the bin, so
  // update, draw and shown test it first.
  Marker spot_marker;
  std::vector<std::weak_ptr<logic::SharkBonus>> pending_shark_targets;
  std::vector<SharkMarker> shark_markers;
  std::vector<TrashMarker> trash_markers;
  int seller_items_version = -1;
  int desktop_items_count = 0;
  math::Vector2<int> customer_order_offset{0, 0};
  math::Vector2<int> recycle_bin_offset{0, 0};
  math::Vector2<int> trash_offset{0, 0};
  math::Vector2<int> active_building_item_offset{0, 0};
  math::Vector2<int> shark_offset{0, 0};
  // Kept for the navigator's life, so that edits in the property editor
  // apply to the markers made afterwards.
  kite::KitePropertyHolder offsets{skin_id + "/offsets", kite::common_property_manager_id};

  Impl(kite::Control& desktop_control, logic::Game& level, Places level_places)
      : desktop(desktop_control), game(level), places(std::move(level_places)) {
    // Offsets come first because refresh bakes them into the points of the markers it makes.
    load_offsets();
    refresh();
  }

  void load_offsets() {
    const std::pair<const char*, math::Vector2<int>*> named[] = {
        {"customer-order-offset", &customer_order_offset},
        {"recycle-bin-offset", &recycle_bin_offset},
        {"trash-offset", &trash_offset},
        {"active-building-item-offset", &active_building_item_offset},
        {"shark-offset", &shark_offset},
    };
    // The updater is given the field's address, so a later edit writes straight into the field;
    // the fields must therefore not move while offsets lives.
    for (const auto& [name, offset] : named)
      *offset = offsets.get_vector(name, {0, 0}, properties::make_value_updater(offset));
  }

  Marker create_marker(bool big, const math::Point2<float>& point) const {
    auto render = std::make_shared<kite::a3d::AnimationRender>();
    render->set_animation(big ? big_animation : small_animation);
    render->set_position(point.x, point.y);
    return {std::move(render), big};
  }

  const logic::ItemSystem* seller_items() const {
    const std::shared_ptr<logic::Seller>& seller = game.seller();
    return seller ? &seller->items() : nullptr;
  }

  std::optional<math::Point2<float>> recycle_bin_point() const {
    const std::optional<Point> bin = places.recycle_bin ? places.recycle_bin() : std::nullopt;
    if (!bin) return std::nullopt;
    return float_point(*bin, recycle_bin_offset);
  }

  // Over the middle of the customer's order balloon; none without one.
  std::optional<math::Point2<float>> order_point(const logic::Customer& customer) const {
    const auto property = customer_common_property(customer);
    const auto balloon = property ? property->order_control() : nullptr;
    if (!balloon) return std::nullopt;
    return over_balloon(*balloon);
  }

  // Above a balloon as above an order's: a marker inside it would hide what
  // the balloon shows.
  math::Point2<float> over_balloon(const kite::Control& balloon) const {
    // Both positions are absolute, so taking the desktop's away gives a point in the desktop's own
    // space, where the markers are drawn. With the balloon at x 130, the desktop at 30 and a width
    // of 50, the middle is (200 + 50) / 2 = 125, before the offset is added.
    const Point origin = desktop.absolute_position();
    const Point at = balloon.absolute_position();
    const kite::Control::Dimensions size = balloon.dimensions();
    return float_point({(2 * (at.x - origin.x) + size.width) / 2, (2 * (at.y - origin.y) + size.height) / 2},
                       customer_order_offset);
  }

  math::Point2<float> trash_point(const std::shared_ptr<logic::Item>& trash) const {
    // The balloon is asked for at each call, since it can come or go after the marker was made;
    // while there is none, the item's own position with trash_offset serves.
    if (const kite::Control* balloon = places.litter_balloon ? places.litter_balloon(trash) : nullptr)
      return over_balloon(*balloon);
    return moved(trash->position(), trash_offset);
  }

  // Throws away and rebuilds the markers except the sharks', which depend on bonuses and not on
  // orders or items. A marker made big goes with the rest, so it lasts only until the next
  // rebuild. The serving pass must run before the fetch pass: it takes the customers it can serve
  // out of waiting, and without that they would also get a marker at a building.
  void refresh() {
    markers.clear();
    item_markers.clear();
    trash_markers.clear();
    spot_marker = {};
    Customers waiting;
    game.customer_router().visitors_with_orders(waiting);
    const logic::ItemSystem* carried = seller_items();
    if (carried) add_serving_markers(*carried, waiting);
    add_fetch_markers(waiting);
    if (carried) add_recycle_bin_marker(*carried);
    add_trash_markers();
  }

  // Customers whose order the seller carries leave the list with a marker
  // over their balloon; those the shark holds stay in it.
  void add_serving_markers(const logic::ItemSystem& carried, Customers& waiting) {
    std::erase_if(waiting, [&](const std::shared_ptr<logic::Customer>& customer) {
      if (customer->shark() || !holds(carried, wanted_of(*customer))) return false;
      // The customer leaves the list even when no balloon can be found: the seller has the item
      // already, so this customer needs no fetch marker.
      if (const auto point = order_point(*customer)) markers.push_back(create_marker(false, *point));
      return true;
    });
  }

  // One marker per kind of order on the item button of the building that
  // sells it; lounges sell nothing to fetch.
  void add_fetch_markers(Customers& waiting) {
    for (const std::shared_ptr<logic::Building>& building : game.buildings()) {
      if (building->kind() == logic::building_lounge) continue;
      // Each building has its own set of keys. If two customers want the same item, the first
      // leaves the list here and the second stays for the next building that sells it; emplace
      // then keeps a marker already there, so the key still has just one.
      std::set<std::string> keys;
      std::erase_if(waiting, [&](const std::shared_ptr<logic::Customer>& customer) {
        const Wanted wanted = wanted_of(*customer);
        if (!building->items().find(wanted.item) || keys.contains(wanted.key())) return false;
        if (const auto button = item_button(wanted))
          item_markers.emplace(wanted.key(), create_marker(false, float_point(*button, active_building_item_offset)));
        keys.insert(wanted.key());
        return true;
      });
    }
  }

  std::optional<Point> item_button(const Wanted& wanted) const {
    if (!places.item_button) return std::nullopt;
    return places.item_button(wanted.variant.empty() ? wanted.item : wanted.variant);
  }

  void add_recycle_bin_marker(const logic::ItemSystem& carried) {
    // One piece of trash is enough for the small marker, whatever else is carried; the big one in
    // on_customer_rejected_item wants nothing but trash.
    if (!carried.find(logic::name_of(logic::item_trash))) return;
    if (const auto bin = recycle_bin_point()) spot_marker = create_marker(false, *bin);
  }

  void add_trash_markers() {
    const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
    if ((cleaner && cleaner->kind() == logic::cleaner_robot) || !places.desktop_items) return;
    for (const std::shared_ptr<logic::Item>& item : *places.desktop_items)
      if (is_trash(*item)) trash_markers.push_back({item, create_marker(false, trash_point(item))});
  }

  void follow_trash_markers() {
    // Expired litter goes first, so that lock() in the loop below gives an item and trash_point
    // can use it.
    std::erase_if(trash_markers, [](const TrashMarker& marker) { return marker.trash.expired(); });
    for (TrashMarker& marker : trash_markers) {
      const math::Point2<float> at = trash_point(marker.trash.lock());
      marker.marker.render->set_position(at.x, at.y);
    }
  }

  void show_big_recycle_bin_marker() {
    if (const auto bin = recycle_bin_point()) spot_marker = create_marker(true, *bin);
  }

  void show_recycle_bin_hint() {
    const logic::ItemSystem* carried = seller_items();
    if (!carried || carries_only_trash(*carried)) show_big_recycle_bin_marker();
  }

  void on_customer_rejected_item(const std::shared_ptr<logic::Customer>& customer) {
    const logic::ItemSystem* carried = seller_items();
    // carries_only_trash is true for empty hands as well, so trash is looked for first; only real
    // trash makes the bin the answer to a refusal. Otherwise the fetch marker of the refused order
    // grows where it stands.
    if (carried && carried->find(logic::name_of(logic::item_trash)) && carries_only_trash(*carried)) {
      show_big_recycle_bin_marker();
      return;
    }
    if (!customer) return;
    const Wanted wanted = wanted_of(*customer);
    if (wanted.item.empty() || !game.buildings().find_by_item_name(wanted.item)) return;
    const auto found = item_markers.find(wanted.key());
    // The big marker takes over the small one's position, so no place is asked for again. If the
    // order has no fetch marker, nothing changes.
    if (found != item_markers.end()) found->second = create_marker(true, found->second.render->position());
  }

  // Catches changes by comparing numbers, without waiting for a game action. Storing the new
  // number after the rebuild keeps this from rebuilding on every update, which would replace the
  // running animations with new ones and wipe a big marker almost at once.
  void check_changes() {
    if (const logic::ItemSystem* carried = seller_items(); carried && carried->change_count() != seller_items_version) {
      refresh();
      seller_items_version = carried->change_count();
    }
    const int lying = places.desktop_items ? static_cast<int>(places.desktop_items->size()) : 0;
    if (lying != desktop_items_count) {
      refresh();
      desktop_items_count = lying;
    }
  }

  void update(float dt) {
    check_changes();
    for (Marker& marker : markers) advance(*marker.render, dt);
    for (auto& [key, marker] : item_markers) advance(*marker.render, dt);
    for (SharkMarker& shark : shark_markers) advance(*shark.marker.render, dt);
    for (TrashMarker& trash : trash_markers) advance(*trash.marker.render, dt);
    if (spot_marker.render) advance(*spot_marker.render, dt);
    // Placing comes before following: a new shark marker is made at the shark's bare position, and
    // the follow step in the same update adds shark_offset. The other way round, the marker would
    // stand without its offset until the next update.
    place_pending_shark_markers();
    follow_shark_markers();
    follow_trash_markers();
  }

  // A shark gets its marker once it can be clicked; a bonus that ends (or
  // whose shark is gone) before then leaves the queue.
  void place_pending_shark_markers() {
    std::erase_if(pending_shark_targets, [&](const std::weak_ptr<logic::SharkBonus>& weak) {
      const auto bonus = weak.lock();
      if (!bonus || !bonus->shark()) return true;
      const std::shared_ptr<logic::Shark>& shark = bonus->shark();
      if (!obj_selector_property(*shark)) return false;
      shark_markers.push_back({shark, create_marker(false, shark->position())});
      return true;
    });
  }

  void follow_shark_markers() {
    std::erase_if(shark_markers, [](const SharkMarker& shark) { return shark.target.expired(); });
    for (SharkMarker& shark : shark_markers) {
      const math::Point2<float> at = moved(shark.target.lock()->position(), shark_offset);
      shark.marker.render->set_position(at.x, at.y);
    }
  }

  void forget_shark(const logic::Obj* shark) {
    // An expired target locks to null and so matches a null shark: a call for a bonus whose shark
    // is gone clears such leftovers.
    std::erase_if(shark_markers, [&](const SharkMarker& marker) { return marker.target.lock().get() == shark; });
  }

  void forget_shark_bonus(const std::shared_ptr<logic::BonusBase>& bonus) {
    const auto shark_bonus = std::dynamic_pointer_cast<logic::SharkBonus>(bonus);
    if (!shark_bonus) return;
    std::erase_if(pending_shark_targets, [&](const auto& pending) { return pending.lock() == shark_bonus; });
    forget_shark(shark_bonus->shark().get());
  }

  void clear() {
    markers.clear();
    item_markers.clear();
    shark_markers.clear();
    trash_markers.clear();
    spot_marker = {};
  }

  // A marker's tip stands over what it marks, at most this far above it.
  static constexpr float marker_rise = 60.0f;

  // Whether the marker points at one of the boxes.
  static bool said_by_a_hint(const Marker& marker, const std::vector<math::Rectangle2<int>>& subjects) {
    // A box from top 200 to bottom 260 takes a marker at y from 140 up to, but not including, 260,
    // since the rise of 60 counts above the top only. Sideways the left edge is in and the right
    // edge out.
    const math::Point2<float> at = marker.render->position();
    return std::any_of(subjects.begin(), subjects.end(), [&at](const math::Rectangle2<int>& box) {
      return static_cast<float>(box.left) <= at.x && at.x < static_cast<float>(box.right) &&
             static_cast<float>(box.top) - marker_rise <= at.y && at.y < static_cast<float>(box.bottom);
    });
  }

  std::vector<math::Rectangle2<int>> hint_arrow_subjects() const {
    return places.hint_arrow_subjects ? places.hint_arrow_subjects() : std::vector<math::Rectangle2<int>>{};
  }

  void draw(Kite::Graphics& g) const {
    const std::vector<math::Rectangle2<int>> hinted = hint_arrow_subjects();
    const auto render = [&](const Marker& marker) {
      // Skipped only in the drawing; update still advances the marker, so it comes back in
      // mid-cycle once the hint points elsewhere.
      if (said_by_a_hint(marker, hinted)) return;
      Kite::Graphics own(g);
      marker.render->render(own);
    };
    for (const Marker& marker : markers) render(marker);
    for (const auto& [key, marker] : item_markers) render(marker);
    for (const SharkMarker& shark : shark_markers) render(shark.marker);
    for (const TrashMarker& trash : trash_markers) render(trash.marker);
    if (spot_marker.render) render(spot_marker);
  }

  // Walks the lists in the order draw does and applies the same test, so the two must be changed
  // together. Markers a hint covers are listed too, with drawn false.
  std::vector<ShownMarker> shown() const {
    const std::vector<math::Rectangle2<int>> hinted = hint_arrow_subjects();
    std::vector<ShownMarker> out;
    const auto add = [&](const Marker& marker) {
      out.push_back({marker.render->position(), marker.big, !said_by_a_hint(marker, hinted)});
    };
    for (const Marker& marker : markers) add(marker);
    for (const auto& [key, marker] : item_markers) add(marker);
    for (const SharkMarker& shark : shark_markers) add(shark.marker);
    for (const TrashMarker& trash : trash_markers) add(trash.marker);
    if (spot_marker.render) add(spot_marker);
    return out;
  }

  // Kinds named in this switch act without reading a payload. A kind whose handler calls data
  // belongs in on_action_with_payload, which is reached only when the action has one.
  void on_game_action(const logic::GameAction& action) {
    switch (action.kind()) {
      case logic::customer_wants_to_leave:
      case logic::seller_target_changed:
      case logic::shark_select_customer:
      case logic::customer_generate_order:
        refresh();
        break;
      case logic::game_over:
        clear();
        break;
      default:
        if (action.payload()) on_action_with_payload(action);
        break;
    }
  }

  void on_action_with_payload(const logic::GameAction& action) {
    switch (action.kind()) {
      case logic::bonus_appeared: {
        const auto& bonus = action.data<logic::GameActionBonusAppeared>().bonus;
        // Only queued here, since the shark may not be selectable yet; bonuses of other kinds cast
        // to null and are ignored.
        if (const auto shark_bonus = std::dynamic_pointer_cast<logic::SharkBonus>(bonus))
          pending_shark_targets.push_back(shark_bonus);
        break;
      }
      case logic::bonus_disappeared:
        forget_shark_bonus(action.data<logic::GameActionBonusDisappeared>().bonus);
        break;
      case logic::customer_took_item: {
        const auto& item = action.data<logic::GameActionCustomerTookItem>().item;
        // A customer's taking of cream or an umbrella rebuilds at once; for other items the
        // rebuild is left to check_changes, if the seller's count moves.
        if (item && changes_the_seller_carriage(*item)) refresh();
        break;
      }
      case logic::customer_reject_item:
        on_customer_rejected_item(action.data<logic::GameActionCustomerRejectItem>().customer);
        break;
      case logic::shark_wants_to_dive:
        forget_shark(action.data<logic::GameActionSharkWantsToDive>().shark.get());
        break;
      default:
        break;
    }
  }
};

// Impl builds its first markers here, before the control joins the desktop, so the places must be
// able to answer already at construction.
UserNavigatorRenderer::UserNavigatorRenderer(kite::Control& desktop, logic::Game& game, Places places)
    : BasicRenderer(overlay_layer), impl_(std::make_unique<Impl>(desktop, game, std::move(places))) {
  set_input_transparent(true);
}

UserNavigatorRenderer::~UserNavigatorRenderer() = default;

void UserNavigatorRenderer::attach_control() { impl_->desktop.add_child(*this); }

void UserNavigatorRenderer::show_recycle_bin_hint() { impl_->show_recycle_bin_hint(); }

std::vector<UserNavigatorRenderer::ShownMarker> UserNavigatorRenderer::shown_markers() const { return impl_->shown(); }

// Two base declarations, this const one and the non-const one below, each need an override; the
// navigator answers false to both and so never reports itself finished.
bool UserNavigatorRenderer::is_finished() const { return false; }
// The renderer side draws nothing: the markers are drawn in on_draw, as a child control of the
// desktop, and drawing here too would show them twice.
void UserNavigatorRenderer::draw(Kite::Graphics&) {}
void UserNavigatorRenderer::draw_under(Kite::Graphics&) {}
void UserNavigatorRenderer::update(float dt) { impl_->update(dt); }
bool UserNavigatorRenderer::visible_when_paused() const { return false; }

void UserNavigatorRenderer::on_draw(Kite::Graphics& g) { impl_->draw(g); }

void UserNavigatorRenderer::on_game_action(const logic::GameAction& action) { impl_->on_game_action(action); }
bool UserNavigatorRenderer::is_finished() { return false; }

}  // namespace corva::tidewell::gui
