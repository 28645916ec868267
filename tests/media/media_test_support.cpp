#include "media_test_support.hpp"

#include <cstdlib>
#include <filesystem>

#include "support/TempFolder.hpp"

namespace media_test {

void PutU16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

void PutU32BigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t sample : samples) PutU16(bytes, static_cast<std::uint16_t>(sample));
  return bytes;
}

std::string Chunk(const char* id, const std::string& body, bool pad) {
  std::string chunk(id, 4);
  PutU32(chunk, static_cast<std::uint32_t>(body.size()));
  chunk += body;
  if (pad && body.size() % 2 != 0) chunk.push_back('\0');
  return chunk;
}

std::string WaveFile(int channels, int rate, int bits, const std::string& data, const std::string& before, int fmtTag) {
  std::string chunks = "WAVE";
  if (fmtTag != 0) {
    std::string format;
    const int align = channels * bits / 8;
    PutU16(format, fmtTag);
    PutU16(format, channels);
    PutU32(format, rate);
    PutU32(format, rate * align);
    PutU16(format, align);
    PutU16(format, bits);
    chunks += Chunk("fmt ", format);
  }
  chunks += before;
  chunks += Chunk("data", data);
  std::string file = "RIFF";
  PutU32(file, static_cast<std::uint32_t>(chunks.size()));
  return file + chunks;
}

std::string AuFile(std::uint32_t encoding, int rate, int channels, const std::string& data, std::uint32_t dataSize,
                   std::uint32_t offset) {
  std::string file = ".snd";
  PutU32BigEndian(file, offset);
  PutU32BigEndian(file, dataSize == 0xFFFFFFFFu ? static_cast<std::uint32_t>(data.size()) : dataSize);
  PutU32BigEndian(file, encoding);
  PutU32BigEndian(file, rate);
  PutU32BigEndian(file, channels);
  if (offset > file.size()) file.resize(offset, '\0');
  return file + data;
}

bool WriteOgg(const std::string& path, int channels, int rate, int frames, double frequency) {
  const std::string command = std::string("'") + MEDIA_WRITE_OGG + "' '" + path + "' " + std::to_string(channels) + " " +
                              std::to_string(rate) + " " + std::to_string(frames) + " " + std::to_string(frequency);
  return std::system(command.c_str()) == 0;
}

std::string TrackerModule() {
  std::string module(20, '\0');  // title
  // Sample 1: 32 words (64 bytes) of square wave, full volume, looping whole.
  std::string sample(22, '\0');
  sample += std::string("\x00\x20", 2);  // length in words, big-endian
  sample += '\0';                        // finetune
  sample += '\x40';                      // volume 64
  sample += std::string("\x00\x00", 2);  // loop start
  sample += std::string("\x00\x20", 2);  // loop length
  module += sample;
  for (int i = 1; i < 31; ++i) module += std::string(22, '\0') + std::string("\x00\x00\x00\x00\x00\x00\x00\x01", 8);
  module += '\x01';                  // one order
  module += '\x7F';                  // restart byte
  module += std::string(128, '\0');  // order table: pattern 0
  module += "M.K.";
  std::string pattern(64 * 4 * 4, '\0');
  // Row 0, channel 0: sample 1, period 428 (C-2), effect F01 (speed 1).
  const unsigned char note[4] = {0x01, 0xAC, 0x1F, 0x01};
  pattern.replace(0, 4, reinterpret_cast<const char*>(note), 4);
  module += pattern;
  for (int i = 0; i < 64; ++i) module += static_cast<char>(i < 32 ? 100 : -100);
  return module;
}

std::string Mp3Fixture() { return test_support::read_file(std::string(CORAL_SOURCE_DIR) + "/tests/media/fixtures/tone.mp3"); }

MediaWorld::MediaWorld() : previousFolder_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder_.path());
  delete Kite::gPakInterface;
  Kite::gPakInterface = new Kite::PakInterface;
}

MediaWorld::~MediaWorld() {
  delete Kite::gPakInterface;
  Kite::gPakInterface = new Kite::PakInterface;
  std::filesystem::current_path(previousFolder_);
}

void MediaWorld::Write(const std::string& name, const std::string& bytes) const {
  test_support::write_file(folder_.file(name), bytes);
}

platform::WindowObject* TestWindow() {
  static char window;
  return reinterpret_cast<platform::WindowObject*>(&window);
}

std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& stereo, int side) {
  std::vector<std::int16_t> one;
  for (std::size_t i = side; i < stereo.size(); i += 2) one.push_back(stereo[i]);
  return one;
}

bool IsAudible(const std::vector<std::int16_t>& samples) {
  for (std::int16_t sample : samples)
    if (sample != 0) return true;
  return false;
}

}  // namespace media_test
