#pragma once

#include <memory>
#include <string>

namespace corva::kite {

// Plays a playlist of music files one after another, in order or at random,
// fading each track in as it starts and out when it is replaced or stopped.
// Songs are loaded under new ids each time a track starts and unloaded once
// they have fallen silent. Call update once per frame. Main thread only.
class MusicPlayer {
 public:
  static constexpr int in_order = 0;
  static constexpr int at_random = 1;

  MusicPlayer();
  // Stops the current track at once and unloads every silent song.
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // One file name per line, through the pak-aware files. False, with the
  // playlist kept, when the file cannot be opened.
  bool load_playlist(const std::string& file);
  const std::string& playlist_path() const;
  // Volume per music update.
  void set_fade_in_speed(double speed);
  void set_fade_out_speed(double speed);
  int mode() const;
  void set_mode(int mode);

  void play();
  void next();
  void stop();
  // Pauses and resumes every song of the music interface, not only this player's.
  void pause();
  void resume();
  bool is_playing() const;
  bool is_paused() const;
  // Starts the next track once the current one has ended.
  void update();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite
