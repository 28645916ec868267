#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// A mono mixing buffer for the generated sounds and music: notes are added
// at their start times; the result is scaled to 16-bit PCM. Everything is
// computed from the arguments alone, so the same calls give the same bytes.
class Synth {
 public:
  Synth(int rate, double seconds);

  // A mallet note: a sine with a soft octave partial, struck and decaying.
  void pluck(double start, double frequency, double length, double gain);
  // A held note with a gentle attack and release (pads and bass).
  void pad(double start, double frequency, double length, double gain);
  // A tone whose pitch glides from one frequency to another (clicks, chimes).
  void glide(double start, double from, double to, double length, double gain);
  // Filtered noise swelling and fading like a wave on the sand.
  void surf(double start, double length, double gain, std::uint32_t seed);

  // Scaled so that the loudest sample reaches peak (0 to 1) of full scale.
  std::vector<std::int16_t> pcm(double peak) const;
  int rate() const { return rate_; }

 private:
  void add(std::size_t index, double value);

  int rate_;
  std::vector<double> samples_;
};

// The frequency of a MIDI note number (69 is A at 440 Hz).
double note_frequency(int note);

// A 16-bit mono PCM ".wav" file.
std::string wav_file(const std::vector<std::int16_t>& pcm, int rate);

}  // namespace contentgen
