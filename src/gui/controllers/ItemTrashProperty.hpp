#pragma once

#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {
class Building;
class Item;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// The building at which a piece of trash lies, held weakly.
class ItemTrashProperty : public logic::ObjProperty {
 public:
  explicit ItemTrashProperty(std::weak_ptr<logic::Building> building);
  ~ItemTrashProperty() override;

  const std::weak_ptr<logic::Building>& building() const;

 private:
  std::weak_ptr<logic::Building> building_;
};

std::shared_ptr<ItemTrashProperty> add_item_trash_property(const std::shared_ptr<logic::Item>& trash,
                                                           std::weak_ptr<logic::Building> building);
// Empty when the object has none.
std::shared_ptr<ItemTrashProperty> item_trash_property(const logic::Obj& object);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::ItemTrashProperty, "class corva::tidewell::gui::ItemTrashProperty");
