/*
 * Plays songs through a music library, keeping one channel and one software volume per song id.
 * Loading picks a decoder by file extension and stores the channel under its id; later calls look
 * the id up and do nothing when it is unknown. Starting a fade just records a step and a stop
 * flag, so Update has to run regularly for the volume to move. An offset is an order for a module
 * but a byte position for a stream.
 */
#include "engine/BassMusicInterface.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sound_decoders.hpp"
#include "engine/string_utilities.hpp"
#include "engine/volume_fade.hpp"

namespace Kite {

BassMusicInterface::BassMusicInterface(std::shared_ptr<platform::MusicBackend> library) : library(std::move(library)) {}

// Channels are freed while the library reference is still held, because members are released after
// this body.
BassMusicInterface::~BassMusicInterface() {
  for (const auto& [id, song] : songs) FreeSong(song);
}

// The pointer refers into the map and stays valid when other songs are added, but not once this
// song is erased.
BassMusicInterface::Song* BassMusicInterface::Find(int songId) {
  const auto found = songs.find(songId);
  return found == songs.end() ? nullptr : &found->second;
}

BassMusicInterface::Channel BassMusicInterface::LoadSong(const std::string& file, bool* isStream) {
  const std::size_t dot = file.rfind('.');
  // "Tune.OGG" gives "ogg"; a name without a dot gives an empty extension and is loaded as a
  // module.
  const std::string extension = dot == std::string::npos ? std::string() : LowerCase(file.substr(dot + 1));
  std::vector<std::uint8_t> image;
  if (!ReadSoundFile(file, &image)) return 0;
  *isStream = extension == "ogg" || extension == "wav" || extension == "mp3";
  // Ogg data goes to the library still compressed, while wav and mp3 are decoded whole into PCM
  // first.
  if (extension == "ogg") return library->load_ogg_stream(std::move(image));
  if (*isStream) {
    SoundPcm pcm;
    const SoundImageDecoder decode = extension == "wav" ? &DecodeWave : &DecodeMp3;
    if (!decode(image.data(), image.size(), &pcm)) return 0;
    return library->load_pcm(pcm.format, std::move(pcm.bytes), 0, 0);
  }
  return library->load_module(image.data(), image.size());
}

bool BassMusicInterface::LoadMusic(int songId, const std::string& file) {
  bool isStream = false;
  const Channel channel = LoadSong(file, &isStream);
  // Channel 0 means failure; returning here leaves any song already under the id untouched.
  if (channel == 0) return false;
  // A new song under an id in use takes its place; the old one is not kept playing unreachable.
  if (Find(songId)) UnloadMusic(songId);
  // The entry is new at this point, so volume starts at 0, cap at 1 and the unused handle at 0,
  // which Handle relies on.
  Song& song = songs[songId];
  (isStream ? song.stream : song.module) = channel;
  return true;
}

void BassMusicInterface::SendVolume(const Song& song) { library->set_volume(song.Handle(), LibraryVolume(song.volume)); }

void BassMusicInterface::PlayModuleAt(Channel module, int order, bool loop) {
  library->stop(module);
  library->set_order(module, order);
  library->set_looping(module, loop);
  // No restart is requested, since the order to play from has just been set.
  library->play(module, false);
}

void BassMusicInterface::PlayStream(Channel stream, bool restart, bool loop) {
  library->set_looping(stream, loop);
  library->play(stream, restart);
}

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop) {
  Song* song = Find(songId);
  if (!song) return;
  song->volume = song->cap;
  // Cancels a fade left from earlier; otherwise the next Update would move the volume away from
  // the cap.
  song->fadeStep = 0.0;
  song->stopWhenFaded = noLoop;
  SendVolume(*song);
  library->stop(song->Handle());
  if (song->module != 0) {
    PlayModuleAt(song->module, offset, !noLoop);
    return;
  }
  // Offset -1 plays without a restart, 0 restarts at the beginning, and 4096 restarts and then
  // moves to byte 4096.
  PlayStream(song->stream, offset != -1, !noLoop);
  if (offset > 0) library->set_byte_position(song->stream, static_cast<std::uint64_t>(offset));
}

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop) {
  Song* song = Find(songId);
  if (!song) return;
  song->fadeStep = speed;
  song->stopWhenFaded = noLoop;
  library->stop(song->Handle());
  SendVolume(*song);  // rises from where it was: 0 after a stop or a fresh load
  if (song->module != 0) {
    if (offset == -1)
      library->play(song->module, true);
    else
      PlayModuleAt(song->module, offset, !noLoop);
    return;
  }
  PlayStream(song->stream, offset != -1, !noLoop);
  if (offset > 0) library->set_byte_position(song->stream, static_cast<std::uint64_t>(offset));
}

void BassMusicInterface::StopSong(Song& song) {
  // Zeroing the stored volume makes a later FadeIn rise from silence.
  song.volume = 0.0;
  library->stop(song.Handle());
}

void BassMusicInterface::StopMusic(int songId) {
  if (Song* song = Find(songId)) StopSong(*song);
}

void BassMusicInterface::StopAllMusic() {
  for (auto& [id, song] : songs) StopSong(song);
}

void BassMusicInterface::PauseMusic(int songId) {
  if (Song* song = Find(songId)) library->pause(song->Handle());
}

void BassMusicInterface::ResumeMusic(int songId) {
  if (Song* song = Find(songId)) library->play(song->Handle(), false);
}

// Songs that are not playing are skipped, so ResumeAllMusic does not start one that was stopped.
void BassMusicInterface::PauseAllMusic() {
  for (const auto& [id, song] : songs)
    if (library->state(song.Handle()) == platform::music_playing) library->pause(song.Handle());
}

void BassMusicInterface::ResumeAllMusic() {
  // Goes by the channel's state alone, so a song paused singly through PauseMusic resumes here
  // too.
  for (const auto& [id, song] : songs)
    if (library->state(song.Handle()) == platform::music_paused) library->play(song.Handle(), false);
}

void BassMusicInterface::FreeSong(const Song& song) { library->free(song.Handle()); }

void BassMusicInterface::UnloadMusic(int songId) {
  if (!Find(songId)) return;
  StopMusic(songId);
  const auto found = songs.find(songId);  // looked up again: StopMusic is virtual
  if (found == songs.end()) return;
  FreeSong(found->second);
  songs.erase(found);
}

void BassMusicInterface::UnloadAllMusic() {
  StopAllMusic();
  for (const auto& [id, song] : songs) FreeSong(song);
  songs.clear();
}

void BassMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed) {
  if (Song* song = Find(songId)) {
    // Callers pass a positive speed: 0.01 is stored as a step of -0.01. The song keeps playing,
    // and once silent it is stopped if stopWhenFaded is set.
    song->fadeStep = -speed;
    song->stopWhenFaded = stopWhenFaded;
  }
}

void BassMusicInterface::FadeOutAll(bool stopWhenFaded, double speed) {
  for (auto& [id, song] : songs) {
    song.fadeStep = -speed;
    song.stopWhenFaded = stopWhenFaded;
  }
}

void BassMusicInterface::SetSongVolume(int songId, double volume) {
  if (Song* song = Find(songId)) {
    // The value is not limited to the cap here, and a fade under way continues from it.
    song->volume = volume;
    SendVolume(*song);
  }
}

void BassMusicInterface::SetSongMaxVolume(int songId, double cap) {
  if (Song* song = Find(songId)) {
    song->cap = cap;
    // Lowering the cap takes effect at once: volume 0.8 with cap 0.5 becomes 0.5. Raising it
    // leaves the volume alone.
    song->volume = std::min(song->volume, cap);
    SendVolume(*song);
  }
}

bool BassMusicInterface::IsPlaying(int songId) {
  const Song* song = Find(songId);
  return song && library->state(song->Handle()) == platform::music_playing;
}

void BassMusicInterface::SetVolume(double volume) { library->set_global_volume(LibraryVolume(volume)); }

void BassMusicInterface::SetMusicAmplify(int songId, double amplify) {
  if (Song* song = Find(songId)) library->set_amplify(song->Handle(), LibraryVolume(amplify));
}

void BassMusicInterface::Update() {
  for (auto& [id, song] : songs) {
    const FadeStep step = StepVolumeFade(song.volume, song.fadeStep, song.cap);
    // Songs without a fade in progress cost no library call.
    if (step == FadeStep::idle) continue;
    if (step == FadeStep::silenced && song.stopWhenFaded) library->stop(song.Handle());
    SendVolume(song);
  }
}

}  // namespace Kite
