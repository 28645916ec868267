// The hidden items of a search level: made where the level places them,
// pointed at and clicked through the picker, lit by the seller's light,
// taken by the rules of held and fitting items, and showing or hiding other
// items when taken.
#include <algorithm>

#include "core/ItemActionEntry.hpp"
#include "core/ItemActionHideItems.hpp"
#include "core/ItemActionShowItems.hpp"
#include "core/ItemDescriptor.hpp"
#include "core/ItemPropertyHolder.hpp"
#include "core/ItemsSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/controllers/ItemSearchingProperty.hpp"
#include "gui/controllers/ItemVisualProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"
#include "gui/desktop/InterfaceSearching.hpp"
#include "gui/desktop/ItemCursorControl.hpp"
#include "gui/renderers/DesktopItemsRenderer.hpp"
#include "gui/renderers/ItemTakenRenderer.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/SearchMissionBase.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel warning_channel("Main.GameDesktopSearching", log_channel_warning, 0);

constexpr const char* seller_lightspot_path = "root/game-searching/seller-lightspot";

// The light of the seller: a rectangle of the skin's size centred on where
// the seller stands (halves cut toward zero).
math::Rectangle2<int> light_rectangle(const logic::Seller& seller) {
  const math::Dimensions2<int> size = kite::properties_skin()->dimensions(seller_lightspot_path);
  const math::Point2<int> centre = math::round_to_point2({seller.position().x, seller.position().y});
  return {{centre.x - size.width / 2, centre.y - size.height / 2}, size};
}

bool overlap(const math::Rectangle2<int>& a, const math::Rectangle2<int>& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) >= 1 &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) >= 1;
}

}  // namespace

std::shared_ptr<logic::Item> GameDesktopSearching::Impl::scene_item(const std::string& id) const {
  return items->find(id);
}

std::shared_ptr<core::ItemDescriptor> GameDesktopSearching::Impl::item_descriptor(const std::string& id) const {
  return level().items_settings().item_descriptor_by_id(id);
}

void GameDesktopSearching::Impl::create_items() {
  const core::ItemsSettings& settings = level().items_settings();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const std::shared_ptr<core::ItemDescriptor> descriptor = settings.item_descriptor(i);
    const std::shared_ptr<logic::Item> item = create_item(*descriptor);
    item->set_position(math::to_point2f(descriptor->position()));
    items->add(item);
  }
}

std::shared_ptr<logic::Item> GameDesktopSearching::Impl::create_item(const core::ItemDescriptor& descriptor) {
  auto item = std::make_shared<logic::Item>(descriptor.id());
  add_item_searching_visual_property(item, descriptor);
  add_item_searching_property(item);
  return item;
}

void GameDesktopSearching::Impl::create_item_property_holders() {
  for (const std::shared_ptr<logic::Item>& item : *items) {
    const std::shared_ptr<core::ItemDescriptor> descriptor = item_descriptor(item->name());
    const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item);
    if (!descriptor || !visual) continue;
    item_holders.push_back(std::make_shared<core::ItemPropertyHolder>(
        item, visual->bounds().dimensions(), descriptor->node_path(), descriptor->manager_id()));
  }
}

// Once an item is held the cursor shows it, whatever lies under it. The
// grabbing hand shows only where a click takes: over a lit item that can be
// taken now, not over one that waits for another item in hand or that no
// task counts.
void GameDesktopSearching::Impl::on_item_hover(const std::shared_ptr<logic::Item>& item, bool hovered) {
  if (held_item) return;
  if (!hovered) {
    set_hand_normal_cursor();
  } else if (item && is_item_lit(*item) && can_take_now(*item)) {
    set_hand_take_cursor();
  }
}

bool GameDesktopSearching::Impl::can_take_now(const logic::Item& item) const {
  const std::shared_ptr<core::ItemDescriptor> descriptor = item_descriptor(item.name());
  const std::shared_ptr<ItemSearchingProperty> searching = item_searching_property(item);
  return descriptor && searching && !searching->is_found() && can_take_item(item, *descriptor);
}

bool GameDesktopSearching::Impl::is_item_lit(const logic::Item& item) const {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(item);
  if (!seller || !visual) return false;
  return overlap(light_rectangle(*seller), visual->bounds());
}

// She stops at an item's bottom right corner, her figure over most of it:
// drawn over her, it stays in sight where the player clicks it.
void GameDesktopSearching::Impl::draw_items_over_seller(Kite::Graphics& g) {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  const std::shared_ptr<SubjectCommonProperty> common = seller ? subject_common_property(*seller) : nullptr;
  const std::shared_ptr<SubjectRenderer> figure = common ? common->renderer().lock() : nullptr;
  if (!figure) return;
  const math::Rectangle2<int> figure_box = figure->bounds();
  for (const std::shared_ptr<logic::Item>& item : *items) {
    const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item);
    if (visual && visual->is_visible() && overlap(figure_box, visual->bounds()) && is_item_lit(*item))
      draw_item_picture(g, *item);
  }
}

// By day the item is taken at once; at night the seller walks to its bottom
// right corner and takes it there only when it was lit at the click. A find
// that waits for another item in hand says so at the click.
void GameDesktopSearching::Impl::on_item_selected(const std::shared_ptr<logic::Item>& item) {
  if (!item) return;
  tell_missing_fit_item(*item);
  if (!is_night()) {
    take_item(item);
    return;
  }
  const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item);
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!visual || !seller) return;
  const math::Rectangle2<int> bounds = visual->bounds();
  Arrival on_arrival;
  if (is_item_lit(*item)) on_arrival = [this, weak = std::weak_ptr(item)] { on_seller_reached_item(weak); };
  move_seller(seller, math::Point2<int>{bounds.right, bounds.bottom}, std::move(on_arrival));
}

void GameDesktopSearching::Impl::on_seller_reached_item(const std::weak_ptr<logic::Item>& item) {
  if (const std::shared_ptr<logic::Item> reached = item.lock()) take_item(reached);
}

void GameDesktopSearching::Impl::take_item(const std::shared_ptr<logic::Item>& item) {
  const std::shared_ptr<core::ItemDescriptor> descriptor = item_descriptor(item->name());
  const std::shared_ptr<logic::SearchMissionBase> mission = search_mission();
  const std::shared_ptr<ItemSearchingProperty> searching = item_searching_property(*item);
  if (!descriptor || !mission || !searching || searching->is_found()) return;
  if (!can_take_item(*item, *descriptor)) return;
  if (descriptor->is_active()) {
    held_item = item;
    set_cursor(item->name());
  }
  mission->on_item_found(item);
  if (const std::shared_ptr<ItemVisualProperty> visual = item_visual_property(*item)) visual->set_visible(false);
  run_item_actions(*descriptor);
  interface->play_item_taken_effect(item);
  play_sound("item-taken");
  searching->set_found(true);
  add_renderer(std::make_shared<ItemTakenRenderer>(item));
}

// Active items can always be taken; the others only with empty hands, or,
// when they need one, with their fitting item in hand.
bool GameDesktopSearching::Impl::can_take_item(const logic::Item& item, const core::ItemDescriptor& descriptor) const {
  const std::shared_ptr<logic::SearchMissionBase> mission = search_mission();
  if (!mission || !mission->contains_item_id(item.name())) return false;
  if (descriptor.is_active()) return true;
  const std::string& fit_item = descriptor.fit_item();
  if (fit_item.empty()) return !held_item;
  return held_item && held_item->name() == fit_item;
}

std::string GameDesktopSearching::Impl::missing_fit_item(const logic::Item& item) const {
  const std::shared_ptr<core::ItemDescriptor> descriptor = item_descriptor(item.name());
  const std::shared_ptr<logic::SearchMissionBase> mission = search_mission();
  const std::shared_ptr<ItemSearchingProperty> searching = item_searching_property(item);
  if (!descriptor || !mission || !searching || searching->is_found() || !mission->contains_item_id(item.name()))
    return {};
  if (descriptor->fit_item().empty() || can_take_item(item, *descriptor)) return {};
  return descriptor->fit_item();
}

void GameDesktopSearching::Impl::run_item_actions(const core::ItemDescriptor& descriptor) {
  for (std::size_t i = 0; i < descriptor.n_actions(); ++i) {
    const core::ItemActionEntry& action = descriptor.action(i);
    if (action.kind == core::item_action_show_items) {
      if (const auto show = std::dynamic_pointer_cast<core::ItemActionShowItems>(action.data))
        set_items_visible(show->item_ids, true);
    } else if (action.kind == core::item_action_hide_items) {
      if (const auto hide = std::dynamic_pointer_cast<core::ItemActionHideItems>(action.data))
        set_items_visible(hide->item_ids, false);
    }
  }
}

// An id that names no item of the scene is a fault of the level's data: it
// is logged and skipped, and the level plays on.
void GameDesktopSearching::Impl::set_items_visible(const std::vector<std::string>& ids, bool visible) {
  for (const std::string& id : ids) {
    const std::shared_ptr<logic::Item> item = scene_item(id);
    const std::shared_ptr<ItemVisualProperty> visual = item ? item_visual_property(*item) : nullptr;
    if (!visual) {
      warning_channel << "Item action names no item of the scene: \"" << id << "\"" << std::endl;
      continue;
    }
    visual->set_visible(visible);
  }
}

void GameDesktopSearching::Impl::set_cursor(const std::string& name) { cursor->set_cursor(name); }
void GameDesktopSearching::Impl::set_hand_normal_cursor() { set_cursor("hand-normal"); }
void GameDesktopSearching::Impl::set_hand_take_cursor() { set_cursor("hand-take"); }

}  // namespace corva::tidewell::gui
