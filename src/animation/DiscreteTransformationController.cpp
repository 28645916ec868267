/*
 * Adds the pivot to the matrix that the base builds from the tracks, and stores the controller's
 * record.
 */
#include "animation/DiscreteTransformationController.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace corva::g {

void DiscreteTransformationController::evaluate(float s, math::Matrix4& matrix) const {
  TransformationControllerBase::evaluate(s, matrix);
  matrix.multiply(pivot());
}

void DiscreteTransformationController::save(io::OStream& stream) const {
  Controller::save(stream);
  stream << std::int32_t{0};
  write_tracks(stream);
  write_values(stream);
}

void DiscreteTransformationController::load(io::IStream& stream) {
  Controller::load(stream);
  std::int32_t reserved = 0;
  // Read only to move past it; the tracks follow directly, in the order save wrote them.
  stream >> reserved;
  read_tracks(stream);
  read_values(stream);
}

}  // namespace corva::g
