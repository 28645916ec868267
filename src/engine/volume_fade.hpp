#pragma once

namespace Kite {

enum class FadeStep { idle, moved, silenced };

// One step of a volume fade, as sounds and songs take it once per logic
// frame: the step is added; passing the top holds the volume there, falling
// below 0 holds it at 0 (silenced); either way the fade is over (step 0).
inline FadeStep StepVolumeFade(double& volume, double& step, double top) {
  if (step == 0.0) return FadeStep::idle;
  volume += step;
  if (volume > top) {
    volume = top;
    step = 0.0;
  } else if (volume < 0.0) {
    volume = 0.0;
    step = 0.0;
    return FadeStep::silenced;
  }
  return FadeStep::moved;
}

}  // namespace Kite
