// The sounds of the buttons' states: "activated" when the pointer comes over
// a button, "deactivated" when it leaves, "selected" when it is pressed and
// "deselected" when it is released.
#include "ContentFolder.hpp"
#include "Synth.hpp"
#include "Writers.hpp"
#include "generators.hpp"

namespace contentgen {

namespace {

constexpr int sound_rate = 22050;

struct StateSound {
  const char* state;
  double from;  // Hz
  double to;
  double length;  // seconds
  double gain;
};

void write_set(const ContentFolder& folder, const std::string& prefix, const StateSound (&sounds)[4]) {
  for (const StateSound& sound : sounds) {
    Synth synth(sound_rate, sound.length);
    synth.glide(0, sound.from, sound.to, sound.length, sound.gain);
    write_sound(folder, prefix + sound.state + ".wav", synth, sound.gain);
  }
}

}  // namespace

void generate_button_sounds(const ContentFolder& folder) {
  // The menu buttons: a bright wooden knock rising on hover, a deeper one on press.
  const StateSound menu[] = {{"activated", 880, 1320, 0.09, 0.5},
                             {"deactivated", 660, 520, 0.06, 0.2},
                             {"selected", 520, 390, 0.12, 0.8},
                             {"deselected", 780, 1040, 0.08, 0.5}};
  write_set(folder, "data/Sounds/Buttons/menu-", menu);
  // The text buttons of the cards: shorter and softer.
  const StateSound text[] = {{"activated", 1200, 1500, 0.05, 0.3},
                             {"deactivated", 900, 800, 0.04, 0.12},
                             {"selected", 700, 560, 0.08, 0.6},
                             {"deselected", 1000, 1200, 0.05, 0.35}};
  write_set(folder, "data/Sounds/Buttons/text-", text);
}

}  // namespace contentgen
