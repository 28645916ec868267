#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::gui {

// The menus' background music: named playlists read from the common
// properties below the root path ("<root>/playlists/playlist.00001" and on,
// each with an "id" and the "path" of a text file listing one track per
// line), each played in random order with fades. Screens switch playlists
// by id; the engine is silent until the first play. Main thread only.
class MusicEngine {
 public:
  explicit MusicEngine(std::string root_path);
  ~MusicEngine();
  MusicEngine(const MusicEngine&) = delete;
  MusicEngine& operator=(const MusicEngine&) = delete;

  // Reads every playlist, up to the first missing number. A playlist with an
  // empty id is not kept; one whose file cannot be read is kept and plays
  // nothing. Nothing here is an error: always true.
  bool load_playlists();

  // Nothing when that playlist is playing already; otherwise the current one
  // stops and the named one starts with a random track. An id without a
  // playlist leaves the music silent.
  void play_playlist(const std::string& id);
  // Silence until the next play_playlist, which then starts its playlist
  // afresh even when it was the one playing before.
  void stop();
  // Fades, and a new random track when one ends; the time is not used.
  void update(float dt_seconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
