/*
 * Turns a sound name into a filled DirectSound buffer in sourceBuffers. LoadSound empties the
 * slot, then tries the converted copy, the plain wave file and the compressed kinds in turn until
 * one reader succeeds. The readers decode to PCM and get their buffer from NewBuffer; it reaches
 * the slot through InstallBuffer after it has been locked, filled and unlocked, so a reader that
 * fails leaves the slot as it was. A compressed sound is afterwards read back from its buffer to
 * write the converted copy.
 */
#include <cstring>

#include "engine/DSoundManager.hpp"
#include "engine/converted_sound_cache.hpp"
#include "engine/sound_decoders.hpp"
#include "platform/direct_sound.hpp"

// The load order of a sound name and the readers of each kind of file.
namespace Kite {

bool DSoundManager::LoadSound(unsigned id, const std::string& name) {
  if (id >= maxSounds) return false;
  ReleaseSound(id);
  // Recorded before the readers run, so the name stays with the id even when none of them finds a
  // sound.
  fileNames[id] = name;
  if (!device) return true;
  const std::string cacheFile = ConvertedSoundFileName(cacheFolder, name);
  if (!cacheFile.empty() && ReadWaveFile(id, cacheFile)) return true;
  if (ReadWaveFile(id, name + ".wav")) return true;
  using Reader = bool (DSoundManager::*)(unsigned, const std::string&);
  const struct {
    const char* extension;
    Reader read;
    bool tried;
  } compressed[] = {
      {".mp3", &DSoundManager::LoadMp3, musicLibrary},
      {".ogg", &DSoundManager::LoadOgg, true},
      {".au", &DSoundManager::LoadAu, true},
  };
  for (const auto& kind : compressed) {
    const std::string file = name + kind.extension;
    if (!kind.tried || !(this->*kind.read)(id, file)) continue;
    // The result is ignored: a sound whose converted copy cannot be written still counts as
    // loaded, and the next load tries the sources again.
    WriteCachedWave(id, cacheFile, file);
    return true;
  }
  return false;
}

platform::IDirectSoundBuffer* DSoundManager::NewBuffer(const platform::WAVEFORMATEX& format, std::uint32_t bytes) {
  platform::DSBUFFERDESC description;
  description.dwSize = 20;
  description.dwFlags = platform::DSBCAPS_STATIC | platform::DSBCAPS_LOCSOFTWARE | platform::DSBCAPS_CTRLFREQUENCY |
                        platform::DSBCAPS_CTRLPAN | platform::DSBCAPS_CTRLVOLUME | platform::DSBCAPS_GLOBALFOCUS;
  description.dwBufferBytes = bytes;
  description.lpwfxFormat = &format;
  platform::IDirectSoundBuffer* buffer = nullptr;
  return device->CreateSoundBuffer(&description, &buffer, nullptr) == platform::DS_OK ? buffer : nullptr;
}

// Takes over the caller's reference to the buffer; callers must not release it afterwards.
void DSoundManager::InstallBuffer(unsigned id, platform::IDirectSoundBuffer* buffer, std::uint32_t bytes) {
  if (sourceBuffers[id]) sourceBuffers[id]->Release();
  sourceBuffers[id] = buffer;
  dataSizes[id] = bytes;
}

bool DSoundManager::CreateBuffer(unsigned id, const SoundPcm& pcm) {
  // Checked before the size is narrowed to 32 bits, so the cast below cannot cut it short.
  if (pcm.bytes.size() > platform::DSBSIZE_MAX) return false;
  platform::IDirectSoundBuffer* buffer = NewBuffer(pcm.format, static_cast<std::uint32_t>(pcm.bytes.size()));
  if (!buffer) return false;
  void* memory = nullptr;
  std::uint32_t bytes = 0;
  if (buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, platform::DSBLOCK_ENTIREBUFFER) != platform::DS_OK) {
    buffer->Release();
    return false;
  }
  std::memcpy(memory, pcm.bytes.data(), bytes);
  if (buffer->Unlock(memory, bytes, nullptr, 0) != platform::DS_OK) {
    buffer->Release();
    return false;
  }
  InstallBuffer(id, buffer, bytes);
  return true;
}

bool DSoundManager::ReadWaveFile(unsigned id, const std::string& file) {
  SoundPcm pcm;
  return DecodeSoundFile(file, &DecodeWave, &pcm) && CreateBuffer(id, pcm);
}

bool DSoundManager::LoadOgg(unsigned id, const std::string& file) {
  // Decoded straight into the buffer: a long sound is never held twice.
  platform::IDirectSoundBuffer* buffer = nullptr;
  void* memory = nullptr;
  std::uint32_t bytes = 0;
  // The decoder calls back with the format and the decoded size, and gets the locked buffer memory
  // to write to. A null return means that there is no memory for it.
  const bool decoded = DecodeOggFile(file, [&](const platform::WAVEFORMATEX& format, std::uint32_t size) -> std::uint8_t* {
    buffer = NewBuffer(format, size);
    if (!buffer || buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, platform::DSBLOCK_ENTIREBUFFER) != platform::DS_OK)
      return nullptr;
    return static_cast<std::uint8_t*>(memory);
  });
  // Lock alone sets memory and runs on a buffer that exists, so buffer needs no check of its own
  // here. Unlocking does not depend on decoded: a buffer half filled by a failed decode is
  // unlocked too before its release.
  const bool unlocked = memory && buffer->Unlock(memory, bytes, nullptr, 0) == platform::DS_OK;
  if (!decoded || !unlocked) {
    if (buffer) buffer->Release();
    return false;
  }
  InstallBuffer(id, buffer, bytes);
  return true;
}

bool DSoundManager::LoadMp3(unsigned id, const std::string& file) {
  SoundPcm pcm;
  return DecodeSoundFile(file, &DecodeMp3, &pcm) && CreateBuffer(id, pcm);
}

bool DSoundManager::LoadAu(unsigned id, const std::string& file) {
  SoundPcm pcm;
  return DecodeSoundFile(file, &DecodeAu, &pcm) && CreateBuffer(id, pcm);
}

bool DSoundManager::WriteCachedWave(unsigned id, const std::string& cacheFile, const std::string& sourceFile) {
  if (cacheFile.empty() || id >= maxSounds || !sourceBuffers[id]) return false;
  SoundPcm pcm;
  sourceBuffers[id]->GetFormat(&pcm.format, sizeof pcm.format, nullptr);
  void* memory = nullptr;
  std::uint32_t bytes = 0;
  if (sourceBuffers[id]->Lock(0, 0, &memory, &bytes, nullptr, nullptr, platform::DSBLOCK_ENTIREBUFFER) != platform::DS_OK)
    return false;
  // Copied out: instances may be playing the buffer while the file is written.
  pcm.bytes.assign(static_cast<const std::uint8_t*>(memory), static_cast<const std::uint8_t*>(memory) + bytes);
  // The lock ends before the slower file write, which works from the copy in pcm.
  sourceBuffers[id]->Unlock(memory, bytes, nullptr, 0);
  return WriteConvertedSound(cacheFile, sourceFile, pcm);
}

}  // namespace Kite
