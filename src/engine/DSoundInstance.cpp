/*
 * Plays one sound through its own duplicate of a DirectSound buffer, so position, pitch, pan and
 * loudness change without touching the source. Setters store a value and pass it on through
 * ApplyVolume or ApplyPan, while Update advances a fade and sends the loudness again. Play begins
 * with Stop, which rewinds the buffer and clears auto-release. The owner asks IsReleased to learn
 * when the instance can be dropped.
 */
#include "engine/DSoundInstance.hpp"

#include <algorithm>
#include <cmath>

#include "corva/LogChannel.hpp"
#include "engine/DSoundManager.hpp"
#include "engine/volume_fade.hpp"

namespace Kite {

namespace {

static corva::LogChannel channel("Kite.SoundInstance", corva::log_channel_error, 0);

constexpr double semitoneRatio = 1.0594630943592953;
constexpr int lowestFrequency = 100;
constexpr int highestFrequency = 100000;

}  // namespace

DSoundInstance::DSoundInstance(DSoundManager* manager, platform::IDirectSoundBuffer* source)
    : manager(manager) {
  if (source) {
    const platform::HRESULT result = manager->GetDevice()->DuplicateSoundBuffer(source, &ownBuffer);
    if (result != platform::DS_OK) {
      // The sound is lost, not the game: this instance stays silent.
      channel << "Cannot duplicate a sound buffer (" << result << "): the sound is not played" << std::endl;
      ownBuffer = nullptr;
    } else {
      std::uint32_t frequency = 0;
      ownBuffer->GetFormat(&format, 18, nullptr);
      ownBuffer->GetFrequency(&frequency);
      naturalFrequency = static_cast<int>(frequency);
    }
  }
  ApplyVolume();
}

DSoundInstance::~DSoundInstance() {
  if (ownBuffer) ownBuffer->Release();
}

void DSoundInstance::Release() {
  Stop();
  released = true;
}

void DSoundInstance::SetBaseVolume(double value) {
  baseVolume = value;
  ApplyVolume();
}

void DSoundInstance::SetBasePan(int value) {
  basePan = value;
  ApplyPan();
}

void DSoundInstance::FadeOut(bool stopWhenFadedFlag, double speed, bool autoReleaseFlag) {
  fadeStep = -speed;
  stopWhenFaded = stopWhenFadedFlag;
  autoRelease = autoReleaseFlag;
}

void DSoundInstance::FadeIn(double speed) {
  volume = 0.0;  // sent to the buffer by the next update
  fadeStep = speed;
}

void DSoundInstance::SetAutoRelease(bool value) { autoRelease = value; }

void DSoundInstance::SetPosition(float seconds) {
  if (!ownBuffer) return;
  // At 176400 bytes per second, 2.5 seconds become byte 441000. The clamp comes before the cast
  // because a negative or too large double has no defined unsigned value. Play rewinds to 0, so a
  // start position has to be set after it.
  const double byte = std::trunc(static_cast<double>(format.nAvgBytesPerSec) * seconds);
  ownBuffer->SetCurrentPosition(static_cast<std::uint32_t>(std::clamp(byte, 0.0, 4294967295.0)));
}

float DSoundInstance::GetLength() {
  if (!ownBuffer) return 0.0f;
  return static_cast<float>(dataSize) / static_cast<float>(format.nAvgBytesPerSec);
}

void DSoundInstance::AdjustPitch(double semitones) {
  if (!ownBuffer) return;
  // Works from the natural frequency, so repeated calls do not add up. From 44100, 12 semitones
  // give about 88200; 24 would give about 176400 and are cut to 100000.
  const double wanted = std::trunc(naturalFrequency * std::pow(semitoneRatio, semitones));
  const int frequency = static_cast<int>(std::clamp(wanted, double{lowestFrequency}, double{highestFrequency}));
  ownBuffer->SetFrequency(static_cast<std::uint32_t>(frequency));
}

void DSoundInstance::SetVolume(double value) {
  volume = value;
  ApplyVolume();
}

void DSoundInstance::SetPan(int value) {
  pan = value;
  ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoReleaseFlag) {
  Stop();
  hasPlayed = true;
  // Must follow Stop, which clears the flag. Both flags are set even without a buffer, so that a
  // silent auto-release instance still counts as finished.
  autoRelease = autoReleaseFlag;
  if (!ownBuffer) return false;
  return ownBuffer->Play(0, 0, looping ? platform::DSBPLAY_LOOPING : 0) == platform::DS_OK;
}

void DSoundInstance::Stop() {
  if (!ownBuffer) return;
  ownBuffer->Stop();
  ownBuffer->SetCurrentPosition(0);
  autoRelease = false;
}

bool DSoundInstance::IsPlaying() {
  if (!hasPlayed || !ownBuffer) return false;
  std::uint32_t status = 0;
  if (ownBuffer->GetStatus(&status) != platform::DS_OK) return false;
  return (status & platform::DSBSTATUS_PLAYING) != 0;
}

// Asking also retires the instance: once an auto-release sound has been played and is no longer
// playing, this call releases it. One that was never played is kept, since it may still be waiting
// for its Play.
bool DSoundInstance::IsReleased() {
  if (!released && autoRelease && hasPlayed && !IsPlaying()) Release();
  return released;
}

double DSoundInstance::GetVolume() { return volume; }

void DSoundInstance::Update() {
  const FadeStep step = StepVolumeFade(volume, fadeStep, baseVolume);
  if (step == FadeStep::idle) return;
  if (step == FadeStep::silenced && stopWhenFaded) Stop();
  ApplyVolume();
}

void DSoundInstance::ApplyVolume() {
  if (ownBuffer)
    ownBuffer->SetVolume(DSoundManager::VolumeToAttenuation(baseVolume * volume * manager->GetEffectVolume()));
}

void DSoundInstance::ApplyPan() {
  if (ownBuffer) ownBuffer->SetPan(basePan + pan);
}

}  // namespace Kite
