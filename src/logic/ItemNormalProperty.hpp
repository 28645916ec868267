#pragma once

#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {

// The logic's property of an item. A retained item stays with its holder:
// customers receive copies of it and removals skip it.
class ItemNormalProperty : public ObjProperty {
 public:
  ItemNormalProperty();
  ~ItemNormalProperty() override;

  bool retained() const;
  void set_retained(bool retained);
  // The result of the mini-game played for the item (1 when none was), read
  // when the item is priced.
  float minigame_result() const;
  void set_minigame_result(float result);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic

CORVA_TYPE_NAME(corva::tidewell::logic::ItemNormalProperty, "class corva::tidewell::logic::ItemNormalProperty");
