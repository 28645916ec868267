/*
 * Builds WAVE files in memory and sets up the surroundings that sound tests run in. Samples become
 * bytes, the bytes become chunks, and SoundWorld writes the result below its temporary folder,
 * where relative paths find it. SoundWorld replaces the current folder and the global archive
 * interface, both shared by the whole process.
 */
#include "support/SoundFixtures.hpp"

#include <filesystem>

#include "engine/PakInterface.hpp"
#include "engine/little_endian.hpp"

namespace test_support {

std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t sample : samples) Kite::PutU16(bytes, static_cast<std::uint16_t>(sample));
  return bytes;
}

std::string Chunk(const char* id, const std::string& body, bool pad) {
  std::string chunk(id, 4);
  // The size leaves out the 8 header bytes and the pad byte: a body of 3 bytes gives size 3 in a
  // chunk of 12 bytes.
  Kite::PutU32(chunk, static_cast<std::uint32_t>(body.size()));
  chunk += body;
  if (pad && body.size() % 2 != 0) chunk.push_back('\0');
  return chunk;
}

std::string WaveFile(int channels, int rate, int bits, const std::string& data, const std::string& before, int fmtTag) {
  std::string chunks = "WAVE";
  if (fmtTag != 0) {
    std::string format;
    // Unsigned, as the header's fields are: damaged headers multiply past int.
    const std::uint64_t align = static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bits) / 8;
    Kite::PutU16(format, fmtTag);
    Kite::PutU16(format, channels);
    Kite::PutU32(format, rate);
    // Two channels of 16 bits align to 4 bytes, so a rate of 44100 gives 176400 bytes per second.
    Kite::PutU32(format, static_cast<std::uint32_t>(static_cast<std::uint64_t>(rate) * align));
    Kite::PutU16(format, static_cast<std::uint16_t>(align));
    Kite::PutU16(format, bits);
    chunks += Chunk("fmt ", format);
  }
  chunks += before;
  chunks += Chunk("data", data);
  std::string file = "RIFF";
  // Counts everything after this field: with a format chunk and 4 data bytes, 4 + 24 + 12 = 40.
  Kite::PutU32(file, static_cast<std::uint32_t>(chunks.size()));
  return file + chunks;
}

SoundWorld::SoundWorld() : previousFolder_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder_.path());
  delete Kite::gPakInterface;
  Kite::gPakInterface = new Kite::PakInterface;
}

SoundWorld::~SoundWorld() {
  delete Kite::gPakInterface;
  Kite::gPakInterface = new Kite::PakInterface;
  // Runs before the members are destroyed, so the process has left the temporary folder when
  // folder_ removes it.
  std::filesystem::current_path(previousFolder_);
}

void SoundWorld::Write(const std::string& name, const std::string& bytes) const {
  write_file(folder_.file(name), bytes);
}

platform::WindowObject* TestWindow() {
  static char window;
  return reinterpret_cast<platform::WindowObject*>(&window);
}

std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& stereo, int side) {
  std::vector<std::int16_t> one;
  // Side 0 takes the even positions and side 1 the odd ones: {1, 2, 3, 4} with side 1 gives {2,
  // 4}.
  for (std::size_t i = static_cast<std::size_t>(side); i < stereo.size(); i += 2) one.push_back(stereo[i]);
  return one;
}

bool IsAudible(const std::vector<std::int16_t>& samples) {
  for (std::int16_t sample : samples)
    if (sample != 0) return true;
  return false;
}

}  // namespace test_support
