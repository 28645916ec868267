#pragma once

#include "corva/RefPtr.hpp"

namespace corva::g {

class Controller;

// A copy of the controller of the same class, made by the factory registered
// under its class name; corva::FactoryExc when none is.
RefPtr<Controller> clone_controller(const Controller& controller);

}  // namespace corva::g
