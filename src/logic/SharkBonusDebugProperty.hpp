#pragma once

#include <cstdint>
#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {

// The colour in which the debug view draws a customer that a shark bonus has
// picked: alpha in the top byte, then red, green and blue.
class SharkBonusDebugProperty : public ObjProperty {
 public:
  SharkBonusDebugProperty();
  ~SharkBonusDebugProperty() override;

  std::uint32_t colour() const;
  void set_colour(std::uint32_t colour);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic

CORVA_TYPE_NAME(corva::tidewell::logic::SharkBonusDebugProperty,
                "class corva::tidewell::logic::SharkBonusDebugProperty");
