#include "engine/AnimInfo.hpp"

#include <algorithm>
#include <numeric>

namespace Kite {

void AnimInfo::SetPerFrameDelay(int frame, int delay) {
  if (frame < 0) return;
  if (mPerFrameDelay.size() < static_cast<std::size_t>(frame) + 1) mPerFrameDelay.resize(frame + 1, 0);
  mPerFrameDelay[frame] = delay;
}

void AnimInfo::Compute(int frameCount, int beginDelay, int endDelay) {
  mNumFrames = std::max(frameCount, 1);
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
    mTotalAnimTime = mFrameDelay * mNumFrames;
    return;
  }
  mPerFrameDelay.resize(mNumFrames, 0);
  for (std::int32_t& delay : mPerFrameDelay)
    if (delay < 1) delay = mFrameDelay;
  mTotalAnimTime = std::accumulate(mPerFrameDelay.begin(), mPerFrameDelay.end(), 0);
}

}  // namespace Kite
