/*
 * Forwards each music call to the application's music interface, which is looked up anew every
 * time, so calls made before it exists or after it is gone find null. The one piece of state kept
 * here is the counter that supplies song ids.
 */
#include "animation/music_functions.hpp"

#include "engine/KiteAppBase.hpp"
#include "engine/MusicInterface.hpp"

namespace corva::kite {

namespace {

// Never moves backwards, so unloading a song does not free its id for a later one.
std::int32_t next_song_id = 0;

Kite::MusicInterface* music() {
  return Kite::gAppBase != nullptr ? Kite::gAppBase->musicInterface.get() : nullptr;
}

}  // namespace

std::int32_t load_music(const std::string& file) {
  Kite::MusicInterface* interface = music();
  if (interface == nullptr || !interface->LoadMusic(next_song_id, file)) return -1;
  // The counter advances after a successful load. If the first song gets 0 and the next load
  // fails, the following success gets 1.
  return next_song_id++;
}

// Without an interface (no application yet, or one already gone) a call is
// dropped rather than followed through a null pointer.
void unload_music(std::int32_t id) {
  if (Kite::MusicInterface* interface = music()) interface->UnloadMusic(id);
}

void play_music(std::int32_t id, std::int32_t offset, bool no_loop) {
  if (Kite::MusicInterface* interface = music()) interface->PlayMusic(id, offset, no_loop);
}

void stop_music(std::int32_t id) {
  if (Kite::MusicInterface* interface = music()) interface->StopMusic(id);
}

void pause_all_music() {
  if (Kite::MusicInterface* interface = music()) interface->PauseAllMusic();
}

void resume_all_music() {
  if (Kite::MusicInterface* interface = music()) interface->ResumeAllMusic();
}

bool is_music_playing(std::int32_t id) {
  Kite::MusicInterface* interface = music();
  // Without an interface the answer is false.
  return interface != nullptr && interface->IsPlaying(id);
}

void fade_in_music(std::int32_t id, std::int32_t offset, double speed, bool no_loop) {
  if (Kite::MusicInterface* interface = music()) interface->FadeIn(id, offset, speed, no_loop);
}

void fade_out_music(std::int32_t id, bool stop_when_silent, double speed) {
  if (Kite::MusicInterface* interface = music()) interface->FadeOut(id, stop_when_silent, speed);
}

void set_song_volume(std::int32_t id, std::int32_t percent) {
  // 50 becomes 0.5. Percentages are not clamped here, so 150 is passed on as 1.5.
  if (Kite::MusicInterface* interface = music()) interface->SetSongVolume(id, static_cast<double>(percent) / 100.0);
}

}  // namespace corva::kite
