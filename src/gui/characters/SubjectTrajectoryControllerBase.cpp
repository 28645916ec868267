#include "gui/characters/SubjectTrajectoryControllerBase.hpp"

#include "corva/Exception.hpp"

namespace corva::tidewell::gui {

SubjectTrajectoryControllerBase::Point SubjectTrajectoryControllerBase::target(int /*index*/) const {
  // A controller without a queue has no target to give.
  corva::raise_runtime_error(CORVA_HERE, "Attempt to take non-existent target");
}

}  // namespace corva::tidewell::gui
