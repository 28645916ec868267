/*
 * Picks the music back end for a run and converts volumes for the music library. The library is
 * requested only when sound is wanted, and its shared pointer is handed on to the chosen back end;
 * callers get a usable object in every case, never null.
 */
#include "engine/MusicInterface.hpp"

#include <cmath>

#include "corva/LogChannel.hpp"
#include "engine/BassMusicInterface.hpp"
#include "engine/FModMusicInterface.hpp"
#include "platform/music_backend.hpp"

namespace Kite {

namespace {

static corva::LogChannel channel("Kite.MusicInterface", corva::log_channel_error, 0);

}  // namespace

int MusicInterface::LibraryVolume(double volume) {
  // 0.755 becomes 75. The limits are tested before the cast because converting NaN or an
  // out-of-range double to int is undefined.
  const double percent = std::trunc(volume * 100.0);
  // Far outside 0..100 (or no number at all) the library is told its own limits.
  if (!(percent >= -1.0)) return -1;
  return percent > 1000.0 ? 1000 : static_cast<int>(percent);
}

std::unique_ptr<MusicInterface> CreateMusicInterface(bool noSound, bool musicLibrary) {
  if (noSound) return std::make_unique<MusicInterface>();
  std::shared_ptr<platform::MusicBackend> library = platform::shared_music_backend();
  if (!library) {
    channel << "Cannot start the music library: music stays silent" << std::endl;
    return std::make_unique<MusicInterface>();
  }
  if (musicLibrary) return std::make_unique<FModMusicInterface>(std::move(library));
  return std::make_unique<BassMusicInterface>(std::move(library));
}

}  // namespace Kite
