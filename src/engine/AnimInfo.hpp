#pragma once

#include <cstdint>
#include <vector>

namespace Kite {

// How an image's cels animate: the kind of loop, the delay of each frame and
// which cel each frame shows.
class AnimInfo {
 public:
  enum Type : std::int32_t { AnimNone = 0, AnimOnce = 1, AnimPingPong = 2, AnimLoop = 3 };

  // Completes the description for frameCount frames (1 to 65536): the
  // ping-pong frame map, the begin and end delays, and the total time (held
  // at the int range).
  void Compute(int frameCount, int beginDelay, int endDelay);
  // Gives frame its own delay, growing the per-frame delays with zeros.
  void SetPerFrameDelay(int frame, int delay);

  std::int32_t mAnimType = AnimNone;
  std::int32_t mFrameDelay = 1;
  std::int32_t mNumFrames = 1;
  std::vector<std::int32_t> mPerFrameDelay;  // empty: every frame takes mFrameDelay
  std::vector<std::int32_t> mFrameMap;       // empty: frame i shows cel i
  std::int32_t mTotalAnimTime = 0;
};

}  // namespace Kite
