#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_output.hpp"

namespace platform {

// A driver that plays nowhere: the output advances only when a test renders
// frames, as many as it asks for, on its own thread. It installs itself while
// it lives and puts back the driver installed before.
class OfflineAudioDriver final : public AudioDriver {
 public:
  OfflineAudioDriver();
  ~OfflineAudioDriver() override;
  OfflineAudioDriver(const OfflineAudioDriver&) = delete;
  OfflineAudioDriver& operator=(const OfflineAudioDriver&) = delete;

  bool start() override;
  void stop() override;

  // The next frames of the output, left and right interleaved; silence while
  // nothing is attached.
  std::vector<std::int16_t> render(std::size_t frames);

  bool running() const { return running_; }
  // Makes the next starts fail, as a machine without a sound device.
  void refuse_start(bool refuse) { refuse_ = refuse; }

 private:
  AudioDriver* previous_;
  bool running_ = false;
  bool refuse_ = false;
};

}  // namespace platform
