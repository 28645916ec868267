/*
 * Plays songs through a music library, each under an integer id and held as either a module or a
 * decoded sample. Loading first obtains the library's handle and then stores the song, which frees
 * an earlier one with the same id. Play and fade calls set a song's volume and fade step, and
 * repeated calls to Update carry the fades on. Calls with an unknown id have no effect on the
 * library.
 */
#include "engine/FModMusicInterface.hpp"

#include <vector>

#include "engine/converted_sound_cache.hpp"
#include "engine/path_utilities.hpp"
#include "engine/sound_decoders.hpp"
#include "engine/volume_fade.hpp"

namespace Kite {

FModMusicInterface::FModMusicInterface(std::shared_ptr<platform::MusicBackend> library) : library(std::move(library)) {}

FModMusicInterface::~FModMusicInterface() {
  for (const auto& [id, song] : songs) library->free(song.Handle());
}

FModMusicInterface::Song* FModMusicInterface::Find(int songId) {
  const auto found = songs.find(songId);
  return found == songs.end() ? nullptr : &found->second;
}

void FModMusicInterface::Store(int songId, const Song& song) {
  // A new song under an id in use takes its place; the old one is freed.
  UnloadMusic(songId);
  songs[songId] = song;
}

bool FModMusicInterface::LoadMusic(int songId, const std::string& file) {
  std::vector<std::uint8_t> image;
  if (!ReadSoundFile(file, &image)) return false;
  Song song;
  song.module = library->load_module(image.data(), image.size());
  // A failed load returns before Store, so a song already under this id stays loaded.
  if (song.module == 0) return false;
  Store(songId, song);
  return true;
}

void FModMusicInterface::SendVolume(const Song& song) {
  const int scale = song.module != 0 ? moduleVolumeScale : sampleVolumeScale;
  // The volume is the product of master volume, song volume and a percentage for the kind of song:
  // 0.5, 0.8 and a scale of 50 give 0.2.
  library->set_volume(song.Handle(), LibraryVolume(masterVolume * song.volume * scale / 100.0));
}

void FModMusicInterface::PlayMusic(int songId, int offset, bool noLoop) {
  Song* song = Find(songId);
  if (!song) return;
  // A direct start goes to the song's full volume, its cap, and ends a fade that was still
  // running.
  song->volume = song->cap;
  song->fadeStep = 0.0;
  if (song->module != 0) {
    SendVolume(*song);
    library->set_looping(song->module, !noLoop);
    library->play(song->module, true);
    library->set_order(song->module, offset);
    return;
  }
  // Samples ignore offset and noLoop; whether they loop was decided when they were loaded.
  library->play(song->sample, true);
  library->set_looping(song->sample, song->loop);
  SendVolume(*song);
}

void FModMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop) {
  Song* song = Find(songId);
  if (!song) return;
  // The fade begins at the song's current volume. StopSong leaves that at 0, so a stopped song
  // rises from silence, while one fading out turns round where it is.
  song->fadeStep = speed;
  const bool playing = library->state(song->Handle()) == platform::music_playing;
  if (song->module != 0) {
    SendVolume(*song);
    library->set_looping(song->module, !noLoop);
    // A module that is already playing is not restarted, and an offset of -1 leaves its position
    // alone.
    if (!playing) library->play(song->module, true);
    if (offset != -1) library->set_order(song->module, offset);
    return;
  }
  if (!playing) {
    library->play(song->sample, true);
    library->set_looping(song->sample, song->loop);
  }
  SendVolume(*song);
}

void FModMusicInterface::StopSong(Song& song) {
  song.volume = 0.0;
  library->stop(song.Handle());
}

void FModMusicInterface::StopMusic(int songId) {
  if (Song* song = Find(songId)) StopSong(*song);
}

void FModMusicInterface::StopAllMusic() {
  for (auto& [id, song] : songs) StopSong(song);
}

void FModMusicInterface::PauseMusic(int songId) {
  if (Song* song = Find(songId)) library->pause(song->Handle());
}

void FModMusicInterface::ResumeMusic(int songId) {
  // Unpausing: a stopped song stays stopped.
  if (Song* song = Find(songId); song && library->state(song->Handle()) == platform::music_paused)
    library->play(song->Handle(), false);
}

void FModMusicInterface::PauseAllMusic() {
  for (const auto& [id, song] : songs) PauseMusic(id);
}

void FModMusicInterface::ResumeAllMusic() {
  for (const auto& [id, song] : songs) ResumeMusic(id);
}

void FModMusicInterface::UnloadMusic(int songId) {
  const auto found = songs.find(songId);
  if (found == songs.end()) return;
  library->free(found->second.Handle());
  songs.erase(found);
}

void FModMusicInterface::UnloadAllMusic() {
  for (const auto& [id, song] : songs) library->free(song.Handle());
  songs.clear();
}

void FModMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed) {
  if (Song* song = Find(songId)) {
    // Callers pass a positive speed and the sign makes it a descent. Nothing is sent to the
    // library here; Update does that step by step.
    song->fadeStep = -speed;
    song->stopWhenFaded = stopWhenFaded;
  }
}

void FModMusicInterface::FadeOutAll(bool stopWhenFaded, double speed) {
  for (const auto& [id, song] : songs) FadeOut(id, stopWhenFaded, speed);
}

void FModMusicInterface::SetSongVolume(int songId, double volume) {
  if (Song* song = Find(songId)) {
    song->volume = volume;
    SendVolume(*song);
  }
}

bool FModMusicInterface::IsPlaying(int songId) {
  const Song* song = Find(songId);
  // Only modules are reported; a sample gives false whatever its state.
  return song && song->module != 0 && library->state(song->module) == platform::music_playing;
}

void FModMusicInterface::SetVolume(double volume) {
  masterVolume = volume;
  for (const auto& [id, song] : songs) SendVolume(song);
}

void FModMusicInterface::Update() {
  for (auto& [id, song] : songs) {
    const FadeStep step = StepVolumeFade(song.volume, song.fadeStep, song.cap);
    // Songs without a running fade cause no library calls here.
    if (step == FadeStep::idle) continue;
    if (step == FadeStep::silenced && song.stopWhenFaded) library->stop(song.Handle());
    SendVolume(song);
  }
}

bool FModMusicInterface::LoadCachedSample(const std::string& name, SoundPcm* pcm) {
  const std::string cacheFile = ConvertedSoundFileName(UserDataFolder() + "cached", name);
  // The converted copy is tried first; if it is absent or cannot be decoded, the Ogg file is
  // decoded and a copy written for the next load. Names come without an extension, as ".ogg" is
  // added here.
  if (!cacheFile.empty() && DecodeSoundFile(cacheFile, &DecodeWave, pcm)) return true;
  const std::string source = name + ".ogg";
  if (!DecodeOggFile(source, pcm)) return false;
  WriteConvertedSound(cacheFile, source, *pcm);
  return true;
}

bool FModMusicInterface::LoadSample(int songId, const std::string& file, bool loop) {
  SoundPcm pcm;
  if (!LoadCachedSample(file, &pcm)) return false;
  Song song;
  song.sample = library->load_pcm(pcm.format, std::move(pcm.bytes), 0, 0);
  // As in LoadMusic, the old song under this id is kept if the library refuses the new one.
  if (song.sample == 0) return false;
  song.loop = loop;
  Store(songId, song);
  return true;
}

bool FModMusicInterface::LoadJoinedSample(int songId, const std::string& first, const std::string& second, bool loop) {
  SoundPcm a, b;
  if (!LoadCachedSample(first, &a) || !LoadCachedSample(second, &b)) return false;
  // The joined sound carries only the first one's format, so a second sound with another rate,
  // channel count or sample size would be misread.
  if (a.format.nSamplesPerSec != b.format.nSamplesPerSec || a.format.nChannels != b.format.nChannels ||
      a.format.wBitsPerSample != b.format.wBitsPerSample)
    return false;
  const auto framesOf = [](const SoundPcm& pcm) {
    return static_cast<std::uint32_t>(pcm.bytes.size() / pcm.format.nBlockAlign);
  };
  const std::uint32_t lengthA = framesOf(a), lengthB = framesOf(b);
  // Cuts an incomplete last frame so that the second sound starts on a frame boundary: 10 bytes
  // with 4-byte frames make 2 frames, and 8 bytes stay.
  a.bytes.resize(std::size_t{lengthA} * a.format.nBlockAlign);
  a.bytes.insert(a.bytes.end(), b.bytes.begin(), b.bytes.begin() + std::size_t{lengthB} * b.format.nBlockAlign);
  // With 1000 and 3000 frames the loop range is 1000 to 4000, so the first sound is heard once as
  // an introduction.
  Song song;
  // The loop runs over the second sound: from its first frame to its last.
  song.sample = library->load_pcm(a.format, std::move(a.bytes), lengthA, lengthA + lengthB);
  if (song.sample == 0) return false;
  song.loop = loop;
  Store(songId, song);
  return true;
}

}  // namespace Kite
