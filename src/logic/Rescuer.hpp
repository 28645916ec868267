#pragma once

#include <memory>

#include "logic/Subject.hpp"

namespace corva::tidewell::logic {

// The lifeguard who stands on the beach for the whole level; only the
// interface gives it behaviour.
class Rescuer : public Subject, public std::enable_shared_from_this<Rescuer> {};

}  // namespace corva::tidewell::logic
