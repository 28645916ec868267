#pragma once

#include "animation/DiscreteInterpolator.hpp"
#include "animation/VisibilityControllerBase.hpp"

namespace corva::kite::a3d {

extern template class VisibilityControllerBase<g::DiscreteInterpolator<g::DiscreteFloatKey>>;

// Shows or fades an object by a track that holds each key's value until the
// next key.
class DiscreteVisibilityController : public VisibilityControllerBase<g::DiscreteInterpolator<g::DiscreteFloatKey>> {};

}  // namespace corva::kite::a3d
