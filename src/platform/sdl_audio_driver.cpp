/*
 * Plays the program's sound through an SDL device that asks for samples itself: its callback has
 * render_audio fill each buffer. A nonzero device_ means that both the device and SDL's audio
 * subsystem are held.
 */
#include "platform/sdl_audio_driver.hpp"

#include <SDL.h>

namespace platform {

namespace {

class SdlAudioDriver final : public AudioDriver {
 public:
  bool start() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = audio_output_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDriver::Fill;
    // No changes allowed: SDL converts to whatever the device plays.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // SDL opens a device paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void stop() override {
    // The destructor calls stop again, so this keeps each quit paired with one successful init.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  ~SdlAudioDriver() override { stop(); }

 private:
  static void SDLCALL Fill(void*, Uint8* stream, int length) {
    // A frame is two 16-bit samples, 4 bytes: 4096 bytes are 1024 frames.
    render_audio(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
  }

  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioDriver> make_sdl_audio_driver() { return std::make_unique<SdlAudioDriver>(); }

}  // namespace platform
