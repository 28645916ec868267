/*
 * Ties a trash item to a building fixed at construction, as there is no setter; holding the
 * property does not keep the building alive, so callers must lock the pointer and handle an empty
 * result.
 */
#include "gui/controllers/ItemTrashProperty.hpp"

#include <utility>

#include "logic/Item.hpp"

namespace corva::tidewell::gui {

ItemTrashProperty::ItemTrashProperty(std::weak_ptr<logic::Building> building) : building_(std::move(building)) {}
ItemTrashProperty::~ItemTrashProperty() = default;

const std::weak_ptr<logic::Building>& ItemTrashProperty::building() const { return building_; }

std::shared_ptr<ItemTrashProperty> add_item_trash_property(const std::shared_ptr<logic::Item>& trash,
                                                           std::weak_ptr<logic::Building> building) {
  return logic::add_property<ItemTrashProperty>(trash, std::move(building));
}

std::shared_ptr<ItemTrashProperty> item_trash_property(const logic::Obj& object) {
  return logic::property<ItemTrashProperty>(object);
}

}  // namespace corva::tidewell::gui
