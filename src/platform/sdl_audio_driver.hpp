#pragma once

#include <memory>

#include "platform/audio_output.hpp"

namespace platform {

// The driver that plays the output through SDL's audio device. Its start and
// stop belong to the main thread; SDL's audio thread only calls render_audio.
std::unique_ptr<AudioDriver> make_sdl_audio_driver();

}  // namespace platform
