// A ".snd" sound script read as the animation loader reads the script beside
// an animation: into the animation, then every timed sound looked for with
// its numbered variants among the sound files of the folder.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "animation/load_animation.hpp"
#include "fuzz_input.hpp"

namespace {

// An empty animation with sound files beside it that a script's names may
// reach: "beep.wav" and its first variant "beep_0.wav".
std::string animation_with_sounds() {
  const std::uint8_t none = 0;
  for (const char* name : {"beep.wav", "beep_0.wav"}) fuzz_support::write_input(name, &none, 0);
  return fuzz_support::write_input("scene.a3d", &none, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string animation = animation_with_sounds();
  fuzz_support::write_input("scene.snd", data, size);
  try {
    corva::kite::a3d::load_animation_by_path(animation);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
