/*
 * Owns the sound device, a table of loaded source buffers indexed by sound id, and a fixed set of
 * channels holding the instances that play them. GetSoundInstance finds a channel, duplicates the
 * source into a new instance and hands it the base pan and volume stored for that id. Finished
 * instances are reclaimed lazily, when a channel is needed or statistics are asked for. Effect
 * volume changes and Update reach the instances through the channels.
 */
#include "engine/DSoundManager.hpp"

#include <cmath>

#include "corva/LogChannel.hpp"
#include "engine/CriticalLock.hpp"
#include "engine/DSoundInstance.hpp"
#include "engine/path_utilities.hpp"
#include "platform/Clock.hpp"
#include "platform/audio_output.hpp"
#include "platform/direct_sound.hpp"

namespace Kite {

namespace {

static corva::LogChannel channel("Kite.SoundManager", corva::log_channel_error, 0);

// Guards the sound table for loads by name and releases; re-entrant, so a
// load by name may release the id it reloads.
CriticalLock soundLock;

const std::string noFileName;

constexpr std::uint32_t sweepInterval = 1000;  // ms between sweeps for finished channels

}  // namespace

DSoundManager::DSoundManager(platform::WindowObject* window, bool musicLibrary) : musicLibrary(musicLibrary) {
  baseVolumes.fill(1.0);
  if (window) OpenDevice(window);
  cacheFolder = UserDataFolder() + "cached";
}

void DSoundManager::OpenDevice(platform::WindowObject* window) {
  const platform::HRESULT created = platform::DirectSoundCreate(nullptr, &device, nullptr);
  if (created != platform::DS_OK) {
    // A machine without sound plays on silently.
    channel << "Cannot open the sound device (" << created << "): sound effects stay silent" << std::endl;
    device = nullptr;
    return;
  }
  // DirectSound lets the primary buffer's format be set only at priority level or above. If that
  // level is refused, the device stays usable at normal level and the format setup below is
  // skipped.
  if (device->SetCooperativeLevel(window, platform::DSSCL_PRIORITY) < 0) {
    device->SetCooperativeLevel(window, platform::DSSCL_NORMAL);
    return;
  }
  platform::DSBUFFERDESC description;
  description.dwSize = 20;
  description.dwFlags = platform::DSBCAPS_PRIMARYBUFFER;
  if (device->CreateSoundBuffer(&description, &primaryBuffer, nullptr) != platform::DS_OK) return;
  platform::WAVEFORMATEX format;
  format.wFormatTag = platform::WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  // Two channels of 16 bits make 4 bytes per frame, and 44100 frames per second make 176400 bytes.
  // PCM needs these fields to agree, so change them together.
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = 176400;
  primaryBuffer->SetFormat(&format);
}

DSoundManager::~DSoundManager() {
  // The duplicates in the channels go before their sources, and the device that made the buffers
  // goes last.
  ReleaseChannels();
  ReleaseSounds();
  if (primaryBuffer) primaryBuffer->Release();
  if (device) device->Release();
}

bool DSoundManager::Initialized() { return device != nullptr; }

int DSoundManager::LoadSound(const std::string& name) {
  CriticalLock::Lock lock(soundLock);
  for (unsigned id = 0; id < maxSounds; ++id)
    if (fileNames[id] == name) return static_cast<int>(id);
  // A name already in the table returned its id above, so a sound is not loaded twice. Free slots
  // are taken from the highest id down, whereas GetFreeSoundId searches from 0 up.
  for (unsigned id = maxSounds; id-- > 0;)
    if (!sourceBuffers[id]) return LoadSound(id, name) ? static_cast<int>(id) : -1;
  return -1;
}

void DSoundManager::ReleaseSound(unsigned id) {
  CriticalLock::Lock lock(soundLock);
  if (id >= maxSounds || !sourceBuffers[id]) return;
  sourceBuffers[id]->Release();
  sourceBuffers[id] = nullptr;
  fileNames[id].clear();
}

void DSoundManager::ReleaseSounds() {
  CriticalLock::Lock lock(soundLock);
  for (platform::IDirectSoundBuffer*& buffer : sourceBuffers) {
    if (buffer) buffer->Release();
    buffer = nullptr;
  }
}

double DSoundManager::GetSoundLength(int id) {
  if (id < 0 || id >= static_cast<int>(maxSounds) || !sourceBuffers[id]) return 0.0;
  platform::WAVEFORMATEX format;
  sourceBuffers[id]->GetFormat(&format, sizeof format, nullptr);
  // Bytes divided by bytes per second: 352800 bytes at 176400 per second last 2.0 seconds.
  return static_cast<float>(static_cast<double>(dataSizes[id]) / format.nAvgBytesPerSec);
}

void DSoundManager::SetVolume(double volume) {
  effectVolume = volume;
  // Instances read the effect volume only when they apply their loudness, so live ones have to be
  // told of the change.
  for (auto& instance : channels)
    if (instance) instance->ApplyVolume();
}

bool DSoundManager::SetBaseVolume(unsigned id, double volume) {
  if (id >= maxSounds) return false;
  // Copied into an instance when GetSoundInstance creates it; instances already in a channel keep
  // their old base volume. The base pan below works the same way.
  baseVolumes[id] = volume;
  return true;
}

bool DSoundManager::SetBasePan(unsigned id, int pan) {
  if (id >= maxSounds) return false;
  basePans[id] = pan;
  return true;
}

// The returned pointer is borrowed: the channel owns the instance and destroys it in a later sweep
// or search once it reports itself released. Null means a bad id, no free channel, or an empty
// slot on an open device.
SoundInstance* DSoundManager::GetSoundInstance(unsigned id) {
  if (id >= maxSounds) return nullptr;
  const int free = TakeFreeChannel();
  if (free < 0) return nullptr;
  if (device && !sourceBuffers[id]) return nullptr;
  // Without a device the instance gets no source and stays silent, so callers still receive an
  // object to work with.
  auto instance = std::make_unique<DSoundInstance>(this, device ? sourceBuffers[id] : nullptr);
  if (device) instance->SetDataSize(dataSizes[id]);
  instance->SetBasePan(basePans[id]);
  instance->SetBaseVolume(baseVolumes[id]);
  channels[free] = std::move(instance);
  return channels[free].get();
}

int DSoundManager::TakeFreeChannel() {
  const std::uint32_t now = platform::clock().tick_count();
  // The unsigned difference stays right when the tick count wraps around to 0.
  if (now - lastSweepTick > sweepInterval) {
    ReleaseFinishedChannels();
    lastSweepTick = now;
  }
  for (int i = 0; i < maxChannels; ++i) {
    if (!channels[i]) return i;
    // Also reclaims a channel that finished since the last sweep, so a full table does not have to
    // wait for the next one. IsReleased may itself release the instance.
    if (channels[i]->IsReleased()) {
      channels[i].reset();
      return i;
    }
  }
  return -1;
}

void DSoundManager::ReleaseFinishedChannels() {
  for (auto& instance : channels)
    if (instance && instance->IsReleased()) instance.reset();
}

void DSoundManager::ReleaseChannels() {
  for (auto& instance : channels) instance.reset();
}

double DSoundManager::GetMasterVolume() { return platform::wave_output_volume() / 65535.0; }

void DSoundManager::SetMasterVolume(double volume) {
  // NaN counts as silence and the rest is held to 0 to 1, which keeps the product within 16 bits:
  // 0.5 becomes 32767.
  const double clamped = std::isnan(volume) ? 0.0 : std::fmin(std::fmax(volume, 0.0), 1.0);
  platform::set_wave_output_volume(static_cast<std::uint32_t>(clamped * 65535));
}

void DSoundManager::Update() {
  for (auto& instance : channels)
    if (instance) instance->Update();
}

void DSoundManager::SetCooperativeWindow(platform::WindowObject* window, bool) {
  if (device) device->SetCooperativeLevel(window, platform::DSSCL_NORMAL);
}

void DSoundManager::StopAllSounds() {
  for (auto& instance : channels) {
    if (!instance) continue;
    // Stop clears auto-release; put it back so that the channel is still reclaimed.
    const bool autoRelease = instance->IsAutoRelease();
    instance->Stop();
    instance->SetAutoRelease(autoRelease);
  }
}

int DSoundManager::GetFreeSoundId() {
  for (unsigned id = 0; id < maxSounds; ++id)
    if (!sourceBuffers[id]) return static_cast<int>(id);
  return -1;
}

int DSoundManager::GetNumSounds() {
  int count = 0;
  for (platform::IDirectSoundBuffer* buffer : sourceBuffers)
    if (buffer) ++count;
  return count;
}

void DSoundManager::GetChannelStats(int& total, int& free, int& playing) {
  // Sweeps first, so that finished auto-release sounds count as free. A sound that has stopped but
  // is not released still occupies its channel and is neither free nor playing.
  ReleaseFinishedChannels();
  total = maxChannels;
  free = maxChannels;
  playing = 0;
  for (auto& instance : channels) {
    if (!instance) continue;
    --free;
    if (instance->IsPlaying()) ++playing;
  }
}

const std::string& DSoundManager::GetSoundFileName(unsigned id) { return id < maxSounds ? fileNames[id] : noFileName; }

bool DSoundManager::SetDefaultFadeOut(unsigned id, bool stopWhenFaded, double speed) {
  if (id >= maxSounds) return false;
  // Stored negated, with the same sign that FadeOut gives its fade step.
  fadeDefaults.emplace(static_cast<int>(id), FadeDefault{-speed, stopWhenFaded});
  return true;
}

void DSoundManager::SetCacheFolder(const std::string& folder) { cacheFolder = folder; }

int DSoundManager::VolumeToAttenuation(double volume) {
  // Maps loudness to DirectSound's hundredths of a decibel on a logarithmic curve: volume 1 gives
  // log10(10) - 1 = 0, no attenuation; 0.5 gives -605; 0 gives -2333, which falls below the limit
  // and becomes full silence.
  const double attenuation = std::trunc((std::log10(9.0 * volume + 1.0) - 1.0) * 2333.0);
  // Negative volumes have no logarithm; they are as silent as the quietest ones.
  if (!(attenuation >= -2000.0)) return platform::DSBVOLUME_MIN;
  // The cap keeps a huge or infinite volume within the range of int before the cast.
  return static_cast<int>(std::fmin(attenuation, 1e9));
}

}  // namespace Kite
