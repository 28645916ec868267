#pragma once

#include "animation/LinearInterpolator.hpp"
#include "animation/TextureTransformationControllerBase.hpp"

namespace corva::kite::a3d {

using LinearFloatTrack = g::LinearInterpolator<g::LinearKey<float>>;

extern template class TextureTransformationControllerBase<LinearFloatTrack>;

// Moves, scales and turns a map's texture by linear channel tracks; only
// channels with keys give its time range.
class TextureTransformationController : public TextureTransformationControllerBase<LinearFloatTrack> {
 protected:
  bool empty_channels_count() const override { return false; }
};

}  // namespace corva::kite::a3d
