/*
 * Mixes tones and noise into a buffer of doubles, then turns it into 16-bit samples and the bytes
 * of a wave file. Each voice counts time from its own start and adds its samples to what is there,
 * so voices may overlap and be added in any order. Sums may go beyond 1, because pcm scales the
 * whole buffer once at the end. The file needs the rate the buffer was made with, or its pitch and
 * length change.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

constexpr double two_pi = 6.283185307179586;

// Lowest byte first, as the wave format wants: 22050 (0x5622) in four bytes is 22 56 00 00.
void put_le(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

Synth::Synth(int rate, double seconds) : rate_(rate), samples_(static_cast<std::size_t>(rate * seconds), 0.0) {}

void Synth::add(std::size_t index, double value) {
  // Samples past the end are dropped, so a note may ring on beyond the buffer.
  if (index < samples_.size()) samples_[index] += value;
}

void Synth::pluck(double start, double frequency, double length, double gain) {
  const auto first = static_cast<std::size_t>(start * rate_);
  const auto count = static_cast<std::size_t>(length * rate_);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate_;
    // Rises from 0 to 1 in 2.5 milliseconds, which avoids a click at the start.
    const double strike = std::min(1.0, t * 400.0);
    // Falls to exp(-5), under one hundredth, by the end of the note, whatever its length.
    const double body = std::exp(-t * 5.0 / length);
    const double partial = 0.25 * std::exp(-t * 14.0 / length) * std::sin(two_pi * frequency * 4.0 * t);
    add(first + i, gain * strike * body * (std::sin(two_pi * frequency * t) + partial));
  }
}

void Synth::pad(double start, double frequency, double length, double gain) {
  const auto first = static_cast<std::size_t>(start * rate_);
  const auto count = static_cast<std::size_t>(length * rate_);
  // A note of 0.6 seconds rises, holds and falls for 0.2 seconds each; from 0.75 seconds on the
  // edges stay at 0.25.
  const double edge = std::min(0.25, length / 3);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double envelope = std::min({1.0, t / edge, (length - t) / edge});
    const double wave = std::sin(two_pi * frequency * t) + 0.3 * std::sin(two_pi * frequency * 2.0 * t);
    add(first + i, gain * envelope * wave);
  }
}

void Synth::glide(double start, double from, double to, double length, double gain) {
  const auto first = static_cast<std::size_t>(start * rate_);
  const auto count = static_cast<std::size_t>(length * rate_);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double frequency = from + (to - from) * t / length;
    // The phase is summed step by step because the frequency changes. Using sin(two_pi * frequency
    // * t) instead, a glide from 1900 to 1150 would sweep down to about 400.
    phase += two_pi * frequency / rate_;
    const double envelope = std::min(1.0, t * 300.0) * std::exp(-t * 4.0 / length);
    add(first + i, gain * envelope * std::sin(phase));
  }
}

void Synth::surf(double start, double length, double gain, std::uint32_t seed) {
  const auto first = static_cast<std::size_t>(start * rate_);
  const auto count = static_cast<std::size_t>(length * rate_);
  std::uint32_t state = seed;
  double low = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Unsigned overflow wraps, so a seed gives the same noise each time.
    state = state * 214013u + 2531011u;
    const double white = static_cast<double>((state >> 16) & 0x7FFF) / 16383.5 - 1.0;
    // Moves only 8 hundredths of the way to each new value, which smooths the hiss out of the
    // noise.
    low += 0.08 * (white - low);
    const double t = static_cast<double>(i) / count;
    add(first + i, gain * std::sin(3.141592653589793 * t) * std::sin(3.141592653589793 * t) * low);
  }
}

std::vector<std::int16_t> Synth::pcm(double peak) const {
  // The tiny floor keeps a silent buffer from dividing by zero; it comes out as zeros.
  double loudest = 1e-9;
  for (const double sample : samples_) loudest = std::max(loudest, std::abs(sample));
  // A peak of 0.3 puts the loudest sample at 9830; a peak above 1 would not fit 16 bits.
  const double scale = peak * 32767.0 / loudest;
  std::vector<std::int16_t> out(samples_.size());
  std::transform(samples_.begin(), samples_.end(), out.begin(),
                 [scale](double sample) { return static_cast<std::int16_t>(std::lround(sample * scale)); });
  return out;
}

double note_frequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::string wav_file(const std::vector<std::int16_t>& pcm, int rate) {
  const auto data_size = static_cast<std::uint32_t>(pcm.size() * 2);
  std::string bytes = "RIFF";
  // Counts the bytes after this field: 36 of header and the samples.
  put_le(bytes, 36 + data_size, 4);
  bytes += "WAVEfmt ";
  put_le(bytes, 16, 4);
  put_le(bytes, 1, 2);  // PCM
  put_le(bytes, 1, 2);  // mono
  put_le(bytes, static_cast<std::uint32_t>(rate), 4);
  put_le(bytes, static_cast<std::uint32_t>(rate * 2), 4);
  put_le(bytes, 2, 2);
  put_le(bytes, 16, 2);
  bytes += "data";
  put_le(bytes, data_size, 4);
  for (const std::int16_t sample : pcm) put_le(bytes, static_cast<std::uint16_t>(sample), 2);
  return bytes;
}

}  // namespace contentgen
