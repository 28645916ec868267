#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/SoundPcm.hpp"

// The sound file readers: each turns a file (read through the pak-aware file
// functions, so from an archive or the disk) into PCM. A file that is damaged,
// that claims more than it holds, or whose PCM no sound buffer could take,
// gives false; nothing of it is kept.
namespace Kite {

// The whole file, through the archives first; false when it cannot be opened.
bool ReadSoundFile(const std::string& file, std::vector<std::uint8_t>* image);

// Reads the whole file and decodes it with one of the image decoders below.
using SoundImageDecoder = bool (*)(const std::uint8_t* data, std::size_t size, SoundPcm* pcm);
bool DecodeSoundFile(const std::string& file, SoundImageDecoder decode, SoundPcm* pcm);

// RIFF WAVE with PCM data, and the converted-sound cache files: chunks are
// walked as RIFF lays them (odd sizes followed by a pad byte); a "dep " chunk
// whose source has changed rejects the file; an "xor " chunk gives the byte
// the samples are scrambled with.
bool DecodeWave(const std::uint8_t* data, std::size_t size, SoundPcm* pcm);

// Sun/NeXT audio (".snd" magic): 8-bit µ-law as 16-bit samples, signed 8-bit
// linear as the unsigned 8-bit samples of a sound buffer.
bool DecodeAu(const std::uint8_t* data, std::size_t size, SoundPcm* pcm);

// MPEG audio through libmpg123, as signed 16-bit samples.
bool DecodeMp3(const std::uint8_t* data, std::size_t size, SoundPcm* pcm);

// Memory for a whole decoded sound of the given format and byte length, or
// null when there is none; the decoder fills all of it.
using PcmTarget = std::function<std::uint8_t*(const platform::WAVEFORMATEX& format, std::uint32_t bytes)>;

// Ogg Vorbis through Tremor, reading the file as it decodes straight into the
// target; every frame the stream announces must be there, and it may announce
// no more than its file could hold.
bool DecodeOggFile(const std::string& file, const PcmTarget& target);
bool DecodeOggFile(const std::string& file, SoundPcm* pcm);

// A PCM format of the given shape; block align and bytes per second follow.
platform::WAVEFORMATEX PcmFormat(std::uint16_t channels, std::uint32_t samplesPerSecond, std::uint16_t bitsPerSample);

// The 16-bit value of an 8-bit µ-law code.
std::int16_t MuLawSample(std::uint8_t code);

}  // namespace Kite
