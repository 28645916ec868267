#pragma once

#include <string>

#include "animation/RgbaF.hpp"
#include "corva/math/Quaternion.hpp"
#include "corva/math/Vector3.hpp"

// The keys of the time-keyed tracks: a value and its time in seconds, in this
// order, as the files store them.
namespace corva::g {

template <class T>
struct LinearKey {
  T value{};
  float time = 0.0f;
};

// LinearKey<float> under a name of its own: the visibility tracks.
struct LinearFloatKey {
  float value = 0.0f;
  float time = 0.0f;
};

template <class T>
struct DiscreteKey {
  T value{};
  float time = 0.0f;
};

// DiscreteKey<float> under a name of its own: the discrete visibility tracks.
struct DiscreteFloatKey {
  float value = 0.0f;
  float time = 0.0f;
};

}  // namespace corva::g
