// An ambient audio document registered as the game screen registers one, its
// list read by the ambient player and played for a minute of frames: with
// the silent audio of a process without application nothing loads, so every
// entry is read, scheduled and tried.
#include <cstdint>
#include <stdexcept>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "fuzz/fuzz_input.hpp"
#include "gui/controllers/AmbientAudioPlayer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("ambient.xml", data, size);
  corva::kite::PropertyManagerRegistry registry;
  registry.make_read_only();
  corva::kite::set_property_manager_registry(&registry);
  try {
    registry.load("audio-ambient", path);
  } catch (const std::runtime_error&) {
    // A document that does not read: the game screen plays the level without.
    corva::kite::set_property_manager_registry(nullptr);
    return 0;
  }
  for (const char* list : {"root/beaches/cove/audio-ambient/sound", "root/levels/cove/level-01/audio-ambient/sound"}) {
    corva::tidewell::gui::AmbientAudioPlayer player(list, "audio-ambient");
    player.load();
    for (int frame = 0; frame < 1200; ++frame) player.update(0.05f);
  }
  corva::kite::set_property_manager_registry(nullptr);
  return 0;
}
