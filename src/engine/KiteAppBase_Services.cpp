// Small services of the application object: volumes and mute, playing a
// sound, the texts, the image registry, shared images and the clipboard.
#include "engine/AppDisplay.hpp"
#include "engine/SoundInstance.hpp"
#include "engine/SoundManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/string_utilities.hpp"
#include "platform/clipboard.hpp"

namespace Kite {

double KiteAppBase::GetMusicVolume() { return musicVolume; }

double KiteAppBase::GetSfxVolume() { return sfxVolume; }

void KiteAppBase::SetMusicVolume(double volume) {
  musicVolume = volume;
  if (musicInterface != nullptr) musicInterface->SetVolume(muteCount > 0 ? 0.0 : volume);
}

void KiteAppBase::SetSfxVolume(double volume) {
  sfxVolume = volume;
  if (soundManager != nullptr) soundManager->SetVolume(muteCount > 0 ? 0.0 : volume);
}

bool KiteAppBase::IsMuted() { return muteCount > 0; }

void KiteAppBase::Mute(bool automatic) {
  ++muteCount;
  if (automatic) ++autoMuteCount;
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
}

void KiteAppBase::Unmute(bool automatic) {
  if (muteCount > 0) {
    --muteCount;
    if (automatic && autoMuteCount > 0) --autoMuteCount;
  }
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
}

double KiteAppBase::GetMasterVolume() { return soundManager != nullptr ? soundManager->GetMasterVolume() : 0.0; }

void KiteAppBase::SetMasterVolume(double volume) {
  sfxVolume = volume;
  if (soundManager != nullptr) soundManager->SetMasterVolume(volume);
}

void KiteAppBase::PlaySample(int soundId) {
  if (soundManager == nullptr) return;
  if (SoundInstance* instance = soundManager->GetSoundInstance(soundId)) instance->Play(false, true);
}

void KiteAppBase::PlaySampleAt(int soundId, int pan) {
  if (soundManager == nullptr) return;
  if (SoundInstance* instance = soundManager->GetSoundInstance(soundId)) {
    instance->SetPan(pan);
    instance->Play(false, true);
  }
}

MusicInterface* KiteAppBase::CreateMusicInterface(WindowHandle) {
  return Kite::CreateMusicInterface(noSound, useFmod).release();
}

std::wstring KiteAppBase::GetString(const std::string& key, const std::wstring& defaultText) {
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : defaultText;
}

void KiteAppBase::SetString(const std::string& key, const std::wstring& text) { texts[key] = text; }

CriticalLock& KiteAppBase::ImageListLock() {
  return displayInterface != nullptr ? displayInterface->lock : ownImageLock;
}

void KiteAppBase::AddMemoryImage(MemoryImage* image) {
  CriticalLock::Lock lock(ImageListLock());
  imageList.insert(image);
}

void KiteAppBase::RemoveMemoryImage(MemoryImage* image) {
  CriticalLock::Lock lock(ImageListLock());
  imageList.erase(image);
  if (displayInterface != nullptr) displayInterface->ForgetImage(image);
}

void KiteAppBase::RebindImages() {
  for (MemoryImage* image : imageList) image->Reattach();
}

void KiteAppBase::DropImageSurfaces() {
  for (MemoryImage* image : imageList) image->DropDisplayData();
}

void KiteAppBase::PurgeImageData() {
  CriticalLock::Lock lock(ImageListLock());
  for (MemoryImage* image : imageList) image->DropDerivedData();
}

MemoryImage* KiteAppBase::GetImage(const std::string& fileName, bool commitBits) {
  return displayInterface != nullptr ? displayInterface->LoadImage(fileName, commitBits) : nullptr;
}

SharedImageHandle KiteAppBase::AcquireSharedImage(const std::string& fileName, const std::string& variant,
                                                  bool* created) {
  SharedImageEntry* entry = nullptr;
  bool inserted = false;
  {
    CriticalLock::Lock lock(ImageListLock());
    auto [found, isNew] = sharedImages.try_emplace(std::make_pair(UpperCase(fileName), UpperCase(variant)));
    entry = &found->second;
    inserted = isNew;
  }
  SharedImageHandle handle(entry);
  if (created != nullptr) *created = inserted;
  if (inserted) {
    // A name starting with "!" is an image the program draws itself.
    if (!fileName.empty() && fileName[0] == '!')
      entry->image = displayInterface != nullptr ? displayInterface->NewImage() : nullptr;
    else
      entry->image = GetImage(fileName, false);
  }
  return handle;
}

void KiteAppBase::CleanSharedImages() {
  CriticalLock::Lock lock(ImageListLock());
  if (!sharedImagesReleased) return;
  for (auto entry = sharedImages.begin(); entry != sharedImages.end();) {
    if (entry->second.refCount == 0) {
      delete entry->second.image;
      entry = sharedImages.erase(entry);
    } else {
      ++entry;
    }
  }
  sharedImagesReleased = false;
}

MemoryImage* KiteAppBase::CopyImageRect(MemoryImage* source, const Rect& rect) {
  return displayInterface != nullptr ? displayInterface->CopyImageRect(source, rect) : nullptr;
}

MemoryImage* KiteAppBase::CopyImage(MemoryImage* source) {
  return CopyImageRect(source, Rect(0, 0, source->GetWidth(), source->GetHeight()));
}

void KiteAppBase::CopyToClipboard(const std::string& text) {
  if (playingDemo) return;
  platform::set_clipboard_text(text);
}

std::string KiteAppBase::GetClipboard() {
  std::string text;
  if (!playingDemo) platform::clipboard_text(text);
  DemoSyncString(text);
  return text;
}

}  // namespace Kite
