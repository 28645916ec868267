/*
 * Keeps one selector per building and sends each question about item buttons to the right one.
 * add_building() chooses the kind of selector, gives it the click callback and lets it build its
 * buttons under this control; the lookups then walk the selectors in the map's order and return
 * the first match. The map's keys are owning pointers, so a building stays alive while its
 * selector is here.
 */
#include "gui/controls/BuildingItemsSelectorManager.hpp"

#include <map>

#include "corva/Exception.hpp"
#include "gui/controls/BuildingItemsSelector.hpp"
#include "gui/controls/ImagesBuildingItemsSelector.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::gui {

namespace {

bool sells_pictured_goods(logic::BuildingKind kind) {
  return kind == logic::building_souvenir || kind == logic::building_toy;
}

// The first item of that name, else the first of that id.
std::shared_ptr<logic::Item> offered_item(const logic::Building& building, const std::string& name) {
  // A name beats an id anywhere in the list: asked for "doll", a third item named so wins over a
  // first item whose id is "doll".
  if (std::shared_ptr<logic::Item> item = building.items().find(name)) return item;
  for (const std::shared_ptr<logic::Item>& item : building.items())
    if (item->id() == name) return item;
  return nullptr;
}

}  // namespace

struct BuildingItemsSelectorManager::Impl {
  BuildingItemsSelectorManager& owner;
  std::map<std::shared_ptr<logic::Building>, std::unique_ptr<BuildingItemsSelectorBase>, logic::ObjIdentityLess>
      selectors;
  ItemSelectedCallback on_item_selected;

  std::unique_ptr<BuildingItemsSelectorBase> create_selector(logic::BuildingKind kind) {
    if (sells_pictured_goods(kind)) return std::make_unique<ImagesBuildingItemsSelector>(owner);
    return std::make_unique<BuildingItemsSelector>(owner);
  }
};

BuildingItemsSelectorManager::BuildingItemsSelectorManager() : impl_(std::make_unique<Impl>(Impl{*this, {}, {}})) {
  set_input_transparent(true);
}

// The selectors' buttons leave this control before it goes.
BuildingItemsSelectorManager::~BuildingItemsSelectorManager() { impl_->selectors.clear(); }

void BuildingItemsSelectorManager::set_on_item_selected(ItemSelectedCallback callback) {
  impl_->on_item_selected = std::move(callback);
}

void BuildingItemsSelectorManager::add_building(const std::shared_ptr<logic::Building>& building) {
  if (!building || impl_->selectors.contains(building)) return;
  std::unique_ptr<BuildingItemsSelectorBase> selector = impl_->create_selector(building->kind());
  selector->on_item_selected = impl_->on_item_selected;
  selector->set_building(building);
  // Stored only after the buttons are made: if a picture is missing, the exception drops the
  // selector and the building can be added again.
  impl_->selectors.emplace(building, std::move(selector));
}

void BuildingItemsSelectorManager::update(float dt) {
  for (const auto& [building, selector] : impl_->selectors) selector->update(dt);
}

void BuildingItemsSelectorManager::on_draw(Kite::Graphics& g) {
  for (const auto& [building, selector] : impl_->selectors) selector->draw(g);
}

math::Point2<int> BuildingItemsSelectorManager::item_button_position(const std::string& item) const {
  const std::optional<math::Point2<int>> position = find_item_button_position(item);
  if (!position)
    raise_runtime_error(
        CORVA_HERE, ("Attempt to take item position from the non-existent buildings item selector: " + item).c_str());
  return *position;
}

std::optional<math::Point2<int>> BuildingItemsSelectorManager::find_item_button_position(
    const std::string& item) const {
  for (const auto& [building, selector] : impl_->selectors) {
    const std::shared_ptr<logic::Item> offered = offered_item(*building, item);
    if (!offered) continue;
    // A building may offer the item while its selector has no button for it; the search then goes
    // on to the next one.
    if (const auto position = selector->item_button_position(*offered)) return position;
  }
  return std::nullopt;
}

std::optional<math::Point2<int>> BuildingItemsSelectorManager::find_item_button_position(
    const logic::Building& building, const logic::Item& item) const {
  // Only a reference is at hand, not the map's key type, so the entries are compared by address
  // one by one.
  for (const auto& [shown, selector] : impl_->selectors)
    if (shown.get() == &building) return selector->item_button_position(item);
  return std::nullopt;
}

std::vector<math::Rectangle2<int>> BuildingItemsSelectorManager::button_boxes() const {
  std::vector<math::Rectangle2<int>> boxes;
  // Each selector appends to the same list, building after building; no buildings give an empty
  // list.
  for (const auto& [building, selector] : impl_->selectors) selector->add_button_boxes(boxes);
  return boxes;
}

}  // namespace corva::tidewell::gui
