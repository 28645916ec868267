// The cues of the beach's cleaners: a broom's sweep when the seller or the
// woman reaches a piece of trash, the robot's whirr and chirp when it does,
// and the lid's clank when anyone empties their hands into the recycle bin.
#include <string>

#include "ContentFolder.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int sound_rate = 22050;
const std::string sounds_folder = "data/Sounds/Game/";

void write_cue(const ContentFolder& folder, const std::string& name, const Synth& synth, double peak) {
  write_sound(folder, sounds_folder + name + ".wav", synth, peak);
}

}  // namespace

void generate_cleaner_sounds(const ContentFolder& folder) {
  // Two strokes of a broom on the sand.
  Synth sweep(sound_rate, 0.5);
  sweep.surf(0.0, 0.18, 0.7, 31);
  sweep.surf(0.22, 0.2, 0.6, 37);
  write_cue(folder, "cleaner-reached-trash", sweep, 0.6);
  // A motor winding up, then two chirps.
  Synth robot(sound_rate, 0.6);
  robot.glide(0.0, 180, 420, 0.3, 0.5);
  robot.pluck(0.32, note_frequency(84), 0.08, 0.5);
  robot.pluck(0.42, note_frequency(88), 0.1, 0.5);
  write_cue(folder, "cleaner-robot-reached-trash", robot, 0.6);
  // The lid falls shut on what was thrown in.
  Synth clank(sound_rate, 0.45);
  clank.surf(0.0, 0.08, 0.5, 41);
  clank.glide(0.04, 260, 120, 0.2, 0.8);
  clank.pluck(0.05, note_frequency(57), 0.3, 0.4);
  write_cue(folder, "cleaner-reached-recycle-bin", clank, 0.7);
}

}  // namespace contentgen
