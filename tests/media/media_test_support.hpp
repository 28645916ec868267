#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/SoundFixtures.hpp"

// Fixtures of the media tests beside the shared sound fixtures: Sun audio
// files written by hand, Ogg files from the encoder program, a tracker module
// and the MP3 fixture.
namespace media_test {

// Big-endian field, appended.
void PutU32BigEndian(std::string& out, std::uint32_t value);

// A Sun/NeXT audio file.
std::string AuFile(std::uint32_t encoding, int rate, int channels, const std::string& data,
                   std::uint32_t dataSize = 0xFFFFFFFFu, std::uint32_t offset = 24);

// Writes an Ogg Vorbis sine tone with the encoder program; true on success.
bool WriteOgg(const std::string& path, int channels, int rate, int frames, double frequency);

// A 4-channel ProTracker module of one pattern at speed 1 whose first row
// starts a looping square-wave sample: 64 ticks of 20 ms, 1.28 s in all.
std::string TrackerModule();
inline constexpr double trackerModuleSeconds = 1.28;

// The committed MP3 fixture's bytes (see fixtures/README.md).
std::string Mp3Fixture();

}  // namespace media_test
