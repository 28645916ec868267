#pragma once

#include "logic/ItemHolder.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::logic {

// A character that moves on the beach: customers, the seller, the cleaners,
// the shark and the rescuer. Each carries its own items; of them only the
// customer has behaviour of its own in the logic.
class Subject : public Obj, public ItemHolder {};

}  // namespace corva::tidewell::logic
