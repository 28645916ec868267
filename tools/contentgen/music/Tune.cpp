#include "Tune.hpp"

#include "../Synth.hpp"

namespace contentgen {

namespace {

constexpr int major_scale[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};

// The runtime's own generator, so that the tune is the same everywhere.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  int roll(int sides) {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF) % sides;
  }

 private:
  std::uint32_t state_;
};

// The note of a scale degree counted from the tonic (degrees past 6 go up an octave).
int degree_note(int key, int degree) { return key + 12 * (degree / 7) + major_scale[degree % 7]; }

void add_chord(Synth& synth, const Tune& tune, int root, double start, double length) {
  for (const int step : {0, 2, 4}) synth.pad(start, note_frequency(degree_note(tune.key, root + step)), length, 0.06);
  synth.pluck(start, note_frequency(degree_note(tune.key - 24, root)), length / 2, 0.35);
  synth.pluck(start + length / 2, note_frequency(degree_note(tune.key - 24, root)), length / 2, 0.25);
}

// Eighth notes that step up or down the pentatonic scale, with rests, and a
// long note closing each second bar.
void add_melody(Synth& synth, const Tune& tune, Dice& dice, int& position, double start, double beat, bool closing) {
  const int eighths = closing ? 6 : 8;
  for (int i = 0; i < eighths; ++i) {
    position += dice.roll(3) - 1;
    if (position < 0) position = 1;
    if (position > 7) position = 6;
    if (dice.roll(5) == 0) continue;
    const double at = start + i * beat / 2;
    synth.pluck(at, note_frequency(tune.key + 12 + pentatonic[position]), beat * 1.5, 0.22);
  }
  if (closing) synth.pluck(start + 3 * beat, note_frequency(tune.key + 12 + pentatonic[position]), beat * 2, 0.2);
}

}  // namespace

std::vector<std::int16_t> render_tune(const Tune& tune, int rate) {
  const double beat = 60.0 / tune.beats_per_minute;
  const double bar = 4 * beat;
  Synth synth(rate, tune.bars * bar + 2.0);
  Dice dice(tune.seed);
  int position = 2;  // the melody's place on the scale
  for (int i = 0; i < tune.bars; ++i) {
    const double start = i * bar;
    const int root = tune.progression[static_cast<std::size_t>(i) % tune.progression.size()];
    add_chord(synth, tune, root, start, bar);
    // The first two bars introduce the chords alone.
    if (i >= 2 && i < tune.bars - 1) add_melody(synth, tune, dice, position, start, beat, i % 2 == 1);
    if (tune.surf && i % 3 == 0) synth.surf(start, bar * 2, 0.5, tune.seed + static_cast<std::uint32_t>(i));
  }
  return synth.pcm(0.7);
}

}  // namespace contentgen
