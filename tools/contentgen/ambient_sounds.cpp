// The beaches' ambient sounds, quiet and soft-edged so that they can play
// under the music and the cues: the surf washing the cove, a gull's falling
// call, crickets at night, slow waves against a harbour wall and the dull
// clang of a bell buoy.
#include <string>

#include "ContentFolder.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int sound_rate = 22050;
const std::string ambient_folder = "data/Sounds/Ambient/";


}  // namespace

void generate_ambient_sounds(const ContentFolder& folder) {
  Synth surf(sound_rate, 6.0);
  surf.surf(0.0, 3.6, 0.8, 101);
  surf.surf(2.4, 3.4, 0.6, 103);
  write_sound(folder, ambient_folder + "surf-soft.wav", surf, 0.3);

  Synth gull(sound_rate, 1.4);
  for (int call = 0; call < 3; ++call) {
    const double start = 0.05 + call * 0.36;
    gull.glide(start, 1900 - call * 120, 1150 - call * 80, 0.26, 0.6);
    gull.glide(start, 3800 - call * 240, 2300 - call * 160, 0.26, 0.12);
  }
  write_sound(folder, ambient_folder + "gull-call.wav", gull, 0.28);

  Synth crickets(sound_rate, 4.0);
  for (int train = 0; train < 6; ++train) {
    for (int chirp = 0; chirp < 3; ++chirp) {
      crickets.pluck(0.1 + train * 0.62 + chirp * 0.07, 4400 + (train % 2) * 300, 0.05, 0.4);
    }
  }
  write_sound(folder, ambient_folder + "night-crickets.wav", crickets, 0.22);

  Synth harbour(sound_rate, 8.0);
  harbour.surf(0.0, 4.5, 0.7, 211);
  harbour.surf(3.2, 4.6, 0.7, 223);
  harbour.pad(0.0, 55, 8.0, 0.08);
  write_sound(folder, ambient_folder + "harbour-waves.wav", harbour, 0.3);

  Synth bell(sound_rate, 3.0);
  bell.pluck(0.0, note_frequency(57), 2.8, 0.8);
  bell.pluck(0.0, note_frequency(57) * 2.76, 1.6, 0.25);
  bell.surf(0.0, 0.06, 0.2, 307);
  write_sound(folder, ambient_folder + "bell-buoy.wav", bell, 0.3);
}

}  // namespace contentgen
