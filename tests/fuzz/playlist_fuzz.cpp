// A music playlist read as the game reads one, then played through: with no
// application object every song fails to load, so the player walks its names.
#include <cstdint>
#include <string>

#include "corva/kite/sound/MusicPlayer.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("music.lst", data, size);
  corva::kite::MusicPlayer player;
  if (!player.load_playlist(path)) return 0;
  player.play();
  player.next();
  player.set_mode(corva::kite::MusicPlayer::at_random);
  player.next();
  player.stop();
  return 0;
}
