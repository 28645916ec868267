#pragma once

#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {
class Item;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Whether an item of a search level has been found.
class ItemSearchingProperty : public logic::ObjProperty {
 public:
  ItemSearchingProperty();
  ~ItemSearchingProperty() override;

  bool is_found() const;
  void set_found(bool found);

 private:
  bool found_ = false;
};

std::shared_ptr<ItemSearchingProperty> add_item_searching_property(const std::shared_ptr<logic::Item>& item);
// Empty when the object has none.
std::shared_ptr<ItemSearchingProperty> item_searching_property(const logic::Obj& object);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::ItemSearchingProperty, "class corva::tidewell::gui::ItemSearchingProperty");
