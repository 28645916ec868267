/*
 * Plays a playlist with at most one current song and a list of songs on their way out. play, next
 * and update all start tracks through play_next, which moves the current song to the outgoing list
 * before it loads the following one. update has to be called regularly: it unloads outgoing songs
 * that have fallen silent and notices when the current one has ended.
 */
#include "corva/kite/sound/MusicPlayer.hpp"

#include <cstdint>
#include <list>
#include <vector>

#include "animation/music_functions.hpp"
#include "corva/ProfileScope.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SoundManager.hpp"
#include "engine/pak_file.hpp"
#include "platform/crt_random.hpp"

namespace corva::kite {

namespace {

// A longer line arrives in pieces: 1500 characters before the line feed become two playlist
// entries of 1023 and 477.
constexpr std::size_t max_line_length = 1023;

bool has_sound_device() {
  return Kite::gAppBase != nullptr && Kite::gAppBase->soundManager != nullptr &&
         Kite::gAppBase->soundManager->Initialized();
}

// One line as the runtime's text reader gives it: up to and including the
// line feed, at most max_line_length characters; false at the end of the file.
bool read_line(Kite::PakFileHandle* file, std::string& line) {
  line.clear();
  while (line.size() < max_line_length) {
    const int c = Kite::PakFGetC(file);
    if (c < 0) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  // A blank line still holds its line feed, so only the end of the file gives an empty result and
  // ends the reading loop.
  return !line.empty();
}

// Without its line end: a line feed, a carriage return, or both (a playlist
// written with CR LF line ends).
std::string without_line_end(std::string line) {
  // The line feed comes last in a CR LF pair and has to go first to bare the carriage return.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

struct MusicPlayer::Impl {
  void play_next();
  void fade_out_current();
  void stop_current();
  void drop_finished();

  bool playing = false;
  bool paused = false;
  int mode = in_order;
  std::vector<std::string> playlist;
  // Here and in current_index, -1 stands for none.
  std::int32_t current_song = -1;
  std::int32_t current_index = -1;
  // Songs faded out or stopped but not yet unloaded; drop_finished empties the list.
  std::list<std::int32_t> fading_songs;
  double fade_in_speed = 0.002;
  double fade_out_speed = 0.002;
  std::string playlist_path;
};

void MusicPlayer::Impl::play_next() {
  if (!has_sound_device()) return;
  // Comes before the test for an empty playlist, so the old track fades out even when nothing can
  // follow it.
  fade_out_current();
  if (playlist.empty()) return;
  const auto size = static_cast<std::int32_t>(playlist.size());
  // With three entries the index runs 0, 1, 2, 0. The comparison with the size also brings it back
  // to 0 when a shorter playlist has been loaded meanwhile.
  if (mode == in_order)
    current_index = current_index == -1 || current_index + 1 >= size ? 0 : current_index + 1;
  else if (mode == at_random)
    current_index = platform::crt_rand() % size;
  else
    return;
  current_song = load_music(playlist[static_cast<std::size_t>(current_index)]);
  fade_in_music(current_song, 0, fade_in_speed, true);
}

// The song is still audible during the fade, so its id is put aside instead of being unloaded
// here.
void MusicPlayer::Impl::fade_out_current() {
  if (current_song == -1) return;
  fade_out_music(current_song, true, fade_out_speed);
  fading_songs.push_back(current_song);
  current_song = -1;
}

void MusicPlayer::Impl::stop_current() {
  if (current_song == -1) return;
  stop_music(current_song);
  fading_songs.push_back(current_song);
  current_song = -1;
}

void MusicPlayer::Impl::drop_finished() {
  // The test also does the unloading, which works because remove_if asks exactly once per song.
  fading_songs.remove_if([](std::int32_t song) {
    if (is_music_playing(song)) return false;
    unload_music(song);
    return true;
  });
}

MusicPlayer::MusicPlayer() : impl_(std::make_unique<Impl>()) {}

MusicPlayer::~MusicPlayer() {
  // Stopping first puts the current song on the list that drop_finished goes through.
  impl_->stop_current();
  impl_->drop_finished();
}

// The current song and index are left alone: the track plays on, and the new list counts from the
// next play_next.
bool MusicPlayer::load_playlist(const std::string& file) {
  Kite::PakFileHandle* handle = Kite::PakFOpen(file.c_str(), "r");
  if (handle == nullptr) return false;
  impl_->playlist_path = file;
  impl_->playlist.clear();
  std::string line;
  while (read_line(handle, line)) impl_->playlist.push_back(without_line_end(line));
  Kite::PakFClose(handle);
  return true;
}

const std::string& MusicPlayer::playlist_path() const { return impl_->playlist_path; }
void MusicPlayer::set_fade_in_speed(double speed) { impl_->fade_in_speed = speed; }
void MusicPlayer::set_fade_out_speed(double speed) { impl_->fade_out_speed = speed; }
int MusicPlayer::mode() const { return impl_->mode; }
void MusicPlayer::set_mode(int mode) { impl_->mode = mode; }

void MusicPlayer::play() {
  // Set even when play_next finds no device or an empty playlist, so is_playing tells what was
  // asked for, not what is heard.
  impl_->playing = true;
  impl_->play_next();
}

void MusicPlayer::next() { impl_->play_next(); }

void MusicPlayer::stop() {
  ProfileScope scope("MusicPlayer::stop()");
  impl_->playing = false;
  impl_->fade_out_current();
  // Makes the next play in order begin with the first entry.
  impl_->current_index = -1;
}

void MusicPlayer::pause() {
  // While this is set, update returns early and no track is replaced.
  impl_->paused = true;
  pause_all_music();
}

void MusicPlayer::resume() {
  impl_->paused = false;
  resume_all_music();
}

bool MusicPlayer::is_playing() const { return impl_->playing; }
bool MusicPlayer::is_paused() const { return impl_->paused; }

void MusicPlayer::update() {
  ProfileScope scope("MusicPlayer::update()");
  if (!impl_->playing || impl_->paused || impl_->current_song == -1) return;
  impl_->drop_finished();
  if (!is_music_playing(impl_->current_song)) impl_->play_next();
}

}  // namespace corva::kite
