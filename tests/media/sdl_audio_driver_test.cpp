// The SDL audio driver plays the mixer's output on SDL's own thread (with
// SDL's dummy audio driver: no sound device is touched).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/direct_sound.hpp"

namespace {

using namespace platform;

TEST(SdlAudioDriverTest, SdlsThreadAdvancesAPlayingBuffer) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);  // no offline driver installed: SDL plays
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = 88200;
  DSBUFFERDESC description;
  description.dwSize = 20;
  description.dwBufferBytes = 2 * 44100;
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  std::uint32_t position = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (position == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    buffer->GetCurrentPosition(&position, nullptr);
  }
  EXPECT_GT(position, 0u);
  buffer->Release();
  device->Release();  // closes SDL's device; its thread is gone when this returns
}

}  // namespace
