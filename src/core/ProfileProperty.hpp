#pragma once

#include "corva/io/Object.hpp"

namespace corva::tidewell::core {

// A typed piece of a player's state kept in a Profile under the type name of
// its class (the campaign, the tutorial progress). It carries no data of its
// own; the subclasses write and read their records. Always held through a
// shared pointer.
class ProfileProperty : public corva::io::Object {
 public:
  ~ProfileProperty() override = default;
};

}  // namespace corva::tidewell::core
