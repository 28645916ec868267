// The configuration documents as the game's start takes them, with every key
// the game and its layers declare: the input up to its first NUL byte is the
// application file beside the program, the rest the user's file. Whatever
// they hold, the start never writes the application file, gives percentages
// for the volumes and saves a user file that reads back as it was used.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/config_keys.hpp"
#include "fuzz/fuzz_input.hpp"
#include "logic/game_config_keys.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace layer_keys = corva::kite::config_keys;
namespace game_keys = corva::tidewell::logic::config_keys;

bool is_percent(int value) { return value >= 0 && value <= 100; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(input.find('\0'), input.size());
  const std::string application_file = input.substr(0, split);
  const std::string user_file = input.substr(std::min(split + 1, input.size()));
  const test_support::TempFolder& folder = fuzz_support::input_folder();
  const std::string application_path = fuzz_support::write_input("program/config/Coralvane.cfg.xml", data, split);
  const std::string user_path = folder.file("user/config/Coralvane_user.cfg.xml");
  test_support::write_file(user_path, user_file);

  corva::kite::sync_application_config(application_path);
  corva::kite::sync_user_config(user_path, folder.file("program/config/Coralvane_user.cfg.xml"));

  if (test_support::read_file(application_path) != application_file) std::abort();
  const int sound = layer_keys::sound_volume.value();
  const int music = layer_keys::music_volume.value();
  if (!is_percent(sound) || !is_percent(music)) std::abort();
  corva::kite::ConfigDocument saved;
  if (!saved.load(user_path) || saved.get<int>("sound/@volume", -1) != sound ||
      saved.get<int>("music/@volume", -1) != music)
    std::abort();
  // The game's own values are read as the start reads them.
  game_keys::app_dt.value();
  game_keys::screen_lx.value();
  game_keys::levels_dir.value();
  return 0;
}
