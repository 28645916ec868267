#pragma once

#include <string>

#include "corva/kite/sound/MusicPlayer.hpp"

namespace corva::tidewell::gui {

// One named list of music tracks with the player that plays it.
class Playlist {
 public:
  explicit Playlist(std::string id) : id_(std::move(id)) {}

  const std::string& id() const { return id_; }
  kite::MusicPlayer& player() { return player_; }

 private:
  std::string id_;
  kite::MusicPlayer player_;
};

}  // namespace corva::tidewell::gui
