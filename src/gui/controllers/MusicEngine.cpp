/*
 * Keeps playlists by id and drives the player of at most one of them. load_playlists fills the
 * map, play_playlist picks an entry and starts its player, and update has to be called regularly
 * to keep that player going. The current pointer is the only record of what plays: while it is
 * null, update and stop do nothing.
 */
#include "gui/controllers/MusicEngine.hpp"

#include <map>

#include "core/numbered_holders.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/config_keys.hpp"
#include "gui/controllers/Playlist.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.MusicEngine", log_channel_info, 0);

// The fade speeds are read from the configuration once per playlist, so changing them later does
// not reach players already made.
std::shared_ptr<Playlist> read_playlist(const std::string& holder_path) {
  kite::KitePropertyHolder holder(holder_path, kite::common_property_manager_id);
  auto playlist = std::make_shared<Playlist>(holder.value_text("id", ""));
  const std::string file = holder.value_text("path", "");
  kite::MusicPlayer& player = playlist->player();
  if (!player.load_playlist(file)) channel << "Playlist file cannot be read: '" << file << "'" << std::endl;
  player.set_fade_in_speed(kite::config_keys::music_music_fadein_speed.value());
  player.set_fade_out_speed(kite::config_keys::music_music_fadeout_speed.value());
  player.set_mode(kite::MusicPlayer::at_random);
  return playlist;
}

}  // namespace

struct MusicEngine::Impl {
  std::string root_path;
  std::map<std::string, std::shared_ptr<Playlist>> playlists;
  // Shares ownership with the map, so a playing list stays alive even if load_playlists replaces
  // its entry.
  std::shared_ptr<Playlist> current;
};

MusicEngine::MusicEngine(std::string root_path) : impl_(std::make_unique<Impl>()) {
  impl_->root_path = std::move(root_path);
}

MusicEngine::~MusicEngine() = default;

bool MusicEngine::load_playlists() {
  const std::string prefix = impl_->root_path + "/playlists/playlist.";
  for (const std::string& path : core::numbered_holder_paths(kite::common_property_manager_id, prefix)) {
    std::shared_ptr<Playlist> playlist = read_playlist(path);
    // A later holder with the same id replaces the earlier one. std::move is only a cast here, so
    // id() is still read from a filled pointer.
    if (!playlist->id().empty()) impl_->playlists[playlist->id()] = std::move(playlist);
  }
  return true;
}

void MusicEngine::play_playlist(const std::string& id) {
  if (impl_->current && impl_->current->id() == id) return;
  stop();
  const auto found = impl_->playlists.find(id);
  if (found == impl_->playlists.end()) return;
  impl_->current = found->second;
  impl_->current->player().play();
}

void MusicEngine::stop() {
  if (!impl_->current) return;
  impl_->current->player().stop();
  // Dropping the pointer also lets the same id start again, past the first check in play_playlist.
  impl_->current.reset();
}

void MusicEngine::update(float) {
  if (impl_->current) impl_->current->player().update();
}

}  // namespace corva::tidewell::gui
