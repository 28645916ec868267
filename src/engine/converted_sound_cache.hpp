#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/SoundPcm.hpp"

// The converted-sound cache: a sound decoded from a compressed file is kept as
// a wave file in the cache folder, so that the next start reads plain samples.
// A cache file names its source and holds the source's key (the archive it
// lies in, or none for a loose file, its size and its last-write time); it is
// used only while the source still has that key. Its samples are XOR-ed with
// one byte that the file itself records. Every chunk is padded to an even
// length, as RIFF lays chunks out.
//
//   "RIFF" u32 size "WAVE"
//   "fmt " u32 16: u16 1, u16 channels, u32 rate, u32 bytes/s, u16 align, u16 bits
//   "dep " u32 n: u16 name length, name, u16 archive length, archive,
//                 u64 source size, u64 source last-write time (FILETIME)
//   "xor " u32 1: the scramble byte
//   "data" u32 s: the samples, scrambled
namespace Kite {

// Where a sound's source lies now. Not found: empty archive, size and time 0.
struct SoundSource {
  bool found = false;
  std::string archive;  // the archive's path as mounted; empty for a loose file
  std::uint64_t size = 0;
  std::uint64_t time = 0;  // 100 ns units since 1601
};

SoundSource FindSoundSource(const std::string& file);

// The cache file of a sound name (without extension) in the cache folder:
// the folder, a backslash, the name and ".wav". Empty when the name has no
// cache file: an absolute name (a leading separator or a drive letter), a name
// of two characters or fewer, one that would leave the folder ("..") or one
// with wildcards.
std::string ConvertedSoundFileName(const std::string& cacheFolder, const std::string& soundName);

// The cache file's bytes for PCM decoded from sourceFile; empty when the
// source cannot be keyed.
std::string EncodeConvertedSound(const std::string& sourceFile, const SoundPcm& pcm);

// Saves the cache file (making its folders), replacing an older one whole.
// False when there is no cache file name, the source cannot be keyed or the
// file cannot be written.
bool WriteConvertedSound(const std::string& cacheFile, const std::string& sourceFile, const SoundPcm& pcm);

// Whether the body of a "dep " chunk names a source that still has the key it records.
bool IsConvertedSoundCurrent(const std::uint8_t* chunk, std::size_t size);

// The byte every cache file written here scrambles its samples with.
inline constexpr std::uint8_t convertedSoundScramble = 0xA5;

}  // namespace Kite
