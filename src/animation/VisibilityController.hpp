#pragma once

#include "animation/LinearInterpolator.hpp"
#include "animation/VisibilityControllerBase.hpp"

namespace corva::kite::a3d {

extern template class VisibilityControllerBase<g::LinearInterpolator<g::LinearFloatKey>>;

// Fades an object by a track interpolated linearly between its keys.
class VisibilityController : public VisibilityControllerBase<g::LinearInterpolator<g::LinearFloatKey>> {};

}  // namespace corva::kite::a3d
