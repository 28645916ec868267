// Small services of the application object: volumes and mute, playing a
// sound, the texts, the image registry, shared images and the clipboard.
#include "engine/DDImage.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/Graphics.hpp"
#include "engine/ImageLib.hpp"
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

// The wished volume is kept even while muted, and only the music interface is given 0. Mute and
// Unmute depend on this to bring the old volume back.
void KiteAppBase::SetMusicVolume(double volume) {
  musicVolume = volume;
  if (musicInterface != nullptr) musicInterface->SetVolume(muteCount > 0 ? 0.0 : volume);
}

void KiteAppBase::SetSfxVolume(double volume) {
  sfxVolume = volume;
  if (soundManager != nullptr) soundManager->SetVolume(muteCount > 0 ? 0.0 : volume);
}

bool KiteAppBase::IsMuted() { return muteCount > 0; }

// Mutes nest: after two calls, one Unmute still leaves the sound off. Setting the stored volumes
// again looks pointless but is what passes the new mute state on to music and sound.
void KiteAppBase::Mute(bool automatic) {
  ++muteCount;
  if (automatic) ++autoMuteCount;
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
}

void KiteAppBase::Unmute(bool automatic) {
  // An Unmute without a matching Mute changes no counter, so muteCount cannot be driven below zero
  // here.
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
  // A sound for which the manager gives no instance is passed over silently.
  if (SoundInstance* instance = soundManager->GetSoundInstance(soundId)) instance->Play(false, true);
}

void KiteAppBase::PlaySampleAt(int soundId, int pan) {
  if (soundManager == nullptr) return;
  if (SoundInstance* instance = soundManager->GetSoundInstance(soundId)) {
    // The pan is set before the start, so the sound is heard from its place at once.
    instance->SetPan(pan);
    instance->Play(false, true);
  }
}

MusicInterface* KiteAppBase::CreateMusicInterface(WindowHandle) {
  // The qualifier is needed: inside the class the plain name would find this method and not the
  // free function. The release hands ownership to the caller.
  return Kite::CreateMusicInterface(noSound, useFmod).release();
}

std::wstring KiteAppBase::GetString(const std::string& key, const std::wstring& defaultText) {
  const auto found = texts.find(key);
  // A missing key gives the default and adds no entry, unlike the indexing in SetString.
  return found != texts.end() ? found->second : defaultText;
}

void KiteAppBase::SetString(const std::string& key, const std::wstring& text) { texts[key] = text; }

CriticalLock& KiteAppBase::ImageListLock() {
  // With a display, the image list is guarded by the display's own lock. Changing displayInterface
  // therefore changes the lock as well, and must not happen while another thread is using the
  // list.
  return displayInterface != nullptr ? displayInterface->mLock : ownImageLock;
}

void KiteAppBase::AddMemoryImage(MemoryImage* image) {
  CriticalLock::Lock lock(ImageListLock());
  // The list holds plain pointers and does not own the images. An image has to leave it through
  // RemoveMemoryImage before it is destroyed, or the loops below would follow a dead pointer.
  imageList.insert(image);
}

void KiteAppBase::RemoveMemoryImage(MemoryImage* image) {
  CriticalLock::Lock lock(ImageListLock());
  imageList.erase(image);
  Remove3DData(image);
}

// A picture kept past its application (a program's last frame) must not
// report its end to the application that has gone.
void KiteAppBase::ForgetLeftoverImages() {
  CriticalLock::Lock lock(ImageListLock());
  for (MemoryImage* image : imageList) image->mApp = nullptr;
  imageList.clear();
}

void KiteAppBase::Remove3DData(MemoryImage* image) {
  if (displayInterface != nullptr) displayInterface->Remove3DData(image);
}

const NativeDisplay* KiteAppBase::GetNativeDisplay() { return displayInterface.get(); }

bool KiteAppBase::ReadBackImageBits(MemoryImage* image) {
  return d3dInterface != nullptr && d3dInterface->ReadBackImageBits(image);
}

void KiteAppBase::ReleaseImageLink(Image* texture) {
  if (imageLinks != nullptr) imageLinks->Release(texture);
}

// After a display initialisation every image takes its wished forms again.
void KiteAppBase::RebindImages() {
  for (MemoryImage* image : imageList) image->ReapplyForms();
}

// Before a display initialisation every image keeps its pixels in memory and
// lets go of what was made for the old display.
void KiteAppBase::DropImageSurfaces() {
  for (MemoryImage* image : imageList) image->FreeDerivedData();
}

void KiteAppBase::PurgeImageData() {
  // The work is the same as in DropImageSurfaces, but this method takes the list lock itself.
  CriticalLock::Lock lock(ImageListLock());
  for (MemoryImage* image : imageList) image->FreeDerivedData();
}

// An image-link file of the name gives a rectangle of its atlas texture;
// otherwise the picture file is decoded, with its alpha picture.
MemoryImage* KiteAppBase::GetImage(const std::string& fileName, bool commitBits) {
  if (DDImage* linked = imageLinks->GetImage(fileName, commitBits)) return linked;
  const std::unique_ptr<ImageLib::Image> decoded = ImageLib::LoadImageByName(fileName, true);
  // A file that cannot be decoded gives null, which callers must expect.
  if (decoded == nullptr) return nullptr;
  auto* image = new DDImage(displayInterface.get());
  image->mFilePath = fileName;
  image->TakePicture(*decoded, commitBits);
  return image;
}

SharedImageHandle KiteAppBase::AcquireSharedImage(const std::string& fileName, const std::string& variant,
                                                  bool* created) {
  SharedImageEntry* entry = nullptr;
  bool inserted = false;
  {
    CriticalLock::Lock lock(ImageListLock());
    // Both parts of the key are put in upper case, so "back.png" and "BACK.PNG" share one entry.
    // The lock covers only this lookup, not the slow decoding below. The entry pointer is used
    // after the lock is released, so the container must keep its elements in place when others are
    // added.
    auto [found, isNew] = sharedImages.try_emplace(std::make_pair(UpperCase(fileName), UpperCase(variant)));
    entry = &found->second;
    inserted = isNew;
  }
  SharedImageHandle handle(entry);
  if (created != nullptr) *created = inserted;
  if (inserted) {
    // A name starting with "!" is an image the program draws itself.
    if (!fileName.empty() && fileName[0] == '!')
      entry->image = new DDImage(displayInterface.get());
    else
      entry->image = GetImage(fileName, false);
  }
  return handle;
}

void KiteAppBase::CleanSharedImages() {
  CriticalLock::Lock lock(ImageListLock());
  // UpdateFrames calls this on every update, so the flag spares a walk through the map when there
  // is nothing to look for.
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
  auto* copy = new DDImage(displayInterface.get());
  copy->Create(rect.width, rect.height);
  Graphics g(copy);
  // The source is drawn shifted so that the corner of the rectangle lands at the origin. For a
  // rectangle at 30, 10 it is drawn at -30, -10, and the size of the copy cuts off the rest.
  g.DrawImage(source, -rect.x, -rect.y);
  copy->CopyAttributes(*source);
  return copy;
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
  // During playback the user's clipboard is not read; the text goes empty into DemoSyncString, and
  // what it holds afterwards is returned.
  if (!playingDemo) platform::clipboard_text(text);
  DemoSyncString(text);
  return text;
}

}  // namespace Kite
