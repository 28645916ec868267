#pragma once

#include "animation/DiscreteInterpolator.hpp"
#include "animation/TextureTransformationControllerBase.hpp"

namespace corva::kite::a3d {

using DiscreteFloatTrack = g::DiscreteInterpolator<g::DiscreteKey<float>>;

extern template class TextureTransformationControllerBase<DiscreteFloatTrack>;

// Moves, scales and turns a map's texture by channel tracks that hold their
// values from key to key; all five channels give its time range, empty or not.
class DiscreteTextureTransformationController : public TextureTransformationControllerBase<DiscreteFloatTrack> {
 protected:
  bool empty_channels_count() const override { return true; }
};

}  // namespace corva::kite::a3d
