#pragma once

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {

// Marks a bonus as made by the shark-bonus controller; nothing in the logic
// reads it.
class SharkBonusProperty : public ObjProperty {
 public:
  SharkBonusProperty();
  ~SharkBonusProperty() override;
};

}  // namespace corva::tidewell::logic

CORVA_TYPE_NAME(corva::tidewell::logic::SharkBonusProperty, "class corva::tidewell::logic::SharkBonusProperty");
