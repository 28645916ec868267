/*
 * Carries one flag that is false until set_found changes it and can be set back; the helper
 * functions attach it to an item and look it up by type on an object.
 */
#include "gui/controllers/ItemSearchingProperty.hpp"

#include "logic/Item.hpp"

namespace corva::tidewell::gui {

ItemSearchingProperty::ItemSearchingProperty() = default;
ItemSearchingProperty::~ItemSearchingProperty() = default;

bool ItemSearchingProperty::is_found() const { return found_; }
void ItemSearchingProperty::set_found(bool found) { found_ = found; }

std::shared_ptr<ItemSearchingProperty> add_item_searching_property(const std::shared_ptr<logic::Item>& item) {
  return logic::add_property<ItemSearchingProperty>(item);
}

std::shared_ptr<ItemSearchingProperty> item_searching_property(const logic::Obj& object) {
  return logic::property<ItemSearchingProperty>(object);
}

}  // namespace corva::tidewell::gui
