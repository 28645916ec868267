#include "engine/AnimInfo.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace Kite {

namespace {

// Far more cels than a picture can hold along one side: a resource list's
// rows or columns beyond it would only make the ping-pong map and the
// per-frame delays as long.
constexpr int maxFrames = 65536;

// Delays come from resource lists as any int: their total is held at the
// int range.
std::int32_t ClampedTime(std::int64_t total) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void AnimInfo::SetPerFrameDelay(int frame, int delay) {
  if (frame < 0) return;
  if (mPerFrameDelay.size() < static_cast<std::size_t>(frame) + 1) mPerFrameDelay.resize(frame + 1, 0);
  mPerFrameDelay[frame] = delay;
}

void AnimInfo::Compute(int frameCount, int beginDelay, int endDelay) {
  mNumFrames = std::clamp(frameCount, 1, maxFrames);
  mFrameDelay = std::max(mFrameDelay, 1);

  if (mAnimType == AnimPingPong && mNumFrames > 1) {
    mFrameMap.clear();
    for (int i = 0; i < mNumFrames; ++i) mFrameMap.push_back(i);
    for (int i = mNumFrames - 2; i >= 1; --i) mFrameMap.push_back(i);
  }
  if (!mFrameMap.empty()) mNumFrames = static_cast<std::int32_t>(mFrameMap.size());

  if (beginDelay > 0) SetPerFrameDelay(0, beginDelay);
  if (endDelay > 0) SetPerFrameDelay(mNumFrames - 1, endDelay);

  if (mPerFrameDelay.empty()) {
    mTotalAnimTime = ClampedTime(std::int64_t{mFrameDelay} * mNumFrames);
    return;
  }
  mPerFrameDelay.resize(mNumFrames, 0);
  for (std::int32_t& delay : mPerFrameDelay)
    if (delay < 1) delay = mFrameDelay;
  mTotalAnimTime = ClampedTime(std::accumulate(mPerFrameDelay.begin(), mPerFrameDelay.end(), std::int64_t{0}));
}

}  // namespace Kite
