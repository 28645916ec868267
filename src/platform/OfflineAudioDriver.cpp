/*
 * Serves as the installed audio driver and fetches the mix from render_audio() when asked, but
 * only between a successful start and a stop.
 */
#include "platform/OfflineAudioDriver.hpp"

namespace platform {

OfflineAudioDriver::OfflineAudioDriver() : previous_(install_audio_driver(this)) {}

OfflineAudioDriver::~OfflineAudioDriver() { install_audio_driver(previous_); }

bool OfflineAudioDriver::start() {
  running_ = !refuse_;
  return running_;
}

void OfflineAudioDriver::stop() { running_ = false; }

std::vector<std::int16_t> OfflineAudioDriver::render(std::size_t frames) {
  // Two samples a frame, so 480 frames give 960, zeroed in case the driver is stopped.
  std::vector<std::int16_t> samples(frames * 2, 0);
  if (running_) render_audio(samples.data(), frames);
  return samples;
}

}  // namespace platform
