/*
 * Stores converted sound samples as WAV files and tells whether a stored file still fits its
 * source. WriteConvertedSound adds a "dep " chunk with the source's name, archive, size and time,
 * and IsConvertedSoundCurrent compares such a chunk with what FindSoundSource finds now. Writer
 * and reader of that chunk must therefore agree on the order and width of its fields. An empty
 * string from the naming and encoding functions means failure.
 */
#include "engine/converted_sound_cache.hpp"

#include <cstring>

#include "engine/PakInterface.hpp"
#include "engine/little_endian.hpp"
#include "engine/pak_file.hpp"
#include "engine/path_utilities.hpp"
#include "platform/file_system.hpp"
#include "platform/find_files.hpp"
#include "platform/replace_file.hpp"

namespace Kite {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The id must have four characters. The size counts the body alone: the one-byte "xor " body is
// written with size 1 and then a zero byte, so the next chunk starts at an even offset.
void PutChunk(std::string& out, const char* id, const std::string& body) {
  out.append(id, 4);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  if (body.size() % 2 != 0) out.push_back('\0');
}

// The two-byte lengths hold at most 0xFFFF, which EncodeConvertedSound checks before it calls
// this.
std::string DependencyChunk(const std::string& sourceFile, const SoundSource& source) {
  std::string body;
  PutU16(body, static_cast<std::uint32_t>(sourceFile.size()));
  body += sourceFile;
  PutU16(body, static_cast<std::uint32_t>(source.archive.size()));
  body += source.archive;
  PutU64(body, source.size);
  PutU64(body, source.time);
  return body;
}

// Reads the fields of a "dep " chunk, each checked against the chunk's size.
class DependencyReader {
 public:
  DependencyReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Text(std::string* text) {
    std::uint64_t length = 0;
    if (!Number(2, &length) || length > size_ - position_) return false;
    text->assign(reinterpret_cast<const char*>(data_ + position_), static_cast<std::size_t>(length));
    position_ += static_cast<std::size_t>(length);
    return true;
  }
  bool Number(std::size_t bytes, std::uint64_t* value) {
    // position_ never passes size_, so this subtraction cannot wrap around.
    if (bytes > size_ - position_) return false;
    *value = 0;
    // The low byte comes first: 34 12 gives 0x1234.
    for (std::size_t i = 0; i < bytes; ++i) *value |= static_cast<std::uint64_t>(data_[position_ + i]) << (8 * i);
    position_ += bytes;
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace

SoundSource FindSoundSource(const std::string& file) {
  SoundSource source;
  if (file.find_first_of("*?") != std::string::npos) return source;  // a pattern names no one file
  PakFileHandle* handle = PakFOpen(file.c_str(), "rb");
  if (!handle) return source;
  // A handle with a record comes from an archive; without one, the file is looked up on disk
  // below.
  if (const PakRecord* record = handle->record) {
    source.found = true;
    source.archive = record->collection->path;
    source.size = static_cast<std::uint64_t>(record->size);
    source.time = record->fileTime;
  }
  PakFClose(handle);
  if (source.found) return source;
  platform::FindData data;
  if (platform::FileSearch* search = platform::find_first(file.c_str(), data)) {
    platform::find_close(search);
    // The search can also match a folder, which is no sound source.
    if ((data.attributes & platform::file_attribute_directory) == 0) {
      source.found = true;
      source.size = data.size;
      source.time = data.last_write_time;
    }
  }
  return source;
}

// Rebuilds the name part by part under the cache folder: "cache" and "music/./a.ogg" give
// "cache\music\a.ogg.wav". Keeping the old extension keeps a.ogg and a.mp3 apart. Rooted names,
// drive letters, patterns and names of up to two characters give an empty result.
std::string ConvertedSoundFileName(const std::string& cacheFolder, const std::string& soundName) {
  if (cacheFolder.empty() || soundName.size() <= 2 || IsSeparator(soundName[0]) || soundName[1] == ':') return {};
  if (soundName.find_first_of("*?") != std::string::npos) return {};
  std::string path = cacheFolder;
  if (!IsSeparator(path.back())) path.push_back('\\');
  std::size_t start = 0;
  bool first = true;
  while (start <= soundName.size()) {
    std::size_t end = start;
    while (end < soundName.size() && !IsSeparator(soundName[end])) ++end;
    const std::string part = soundName.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return {};  // the cache file must stay inside the cache folder
    if (!first) path.push_back('\\');
    path += part;
    first = false;
  }
  // The name held only separators and dots, as in "./.", so there is no file to name.
  if (first) return {};
  return path + ".wav";
}

std::string EncodeConvertedSound(const std::string& sourceFile, const SoundPcm& pcm) {
  const SoundSource source = FindSoundSource(sourceFile);
  if (!source.found || sourceFile.size() > 0xFFFF || source.archive.size() > 0xFFFF) return {};
  const platform::WAVEFORMATEX& format = pcm.format;
  std::string formatBody;
  PutU16(formatBody, platform::WAVE_FORMAT_PCM);
  PutU16(formatBody, format.nChannels);
  PutU32(formatBody, format.nSamplesPerSec);
  PutU32(formatBody, format.nBlockAlign * format.nSamplesPerSec);
  PutU16(formatBody, format.nBlockAlign);
  PutU16(formatBody, format.wBitsPerSample);
  std::string samples(pcm.bytes.begin(), pcm.bytes.end());
  // Applying the same exclusive-or again restores the samples; the "xor " chunk carries the byte
  // needed for it.
  for (char& byte : samples) byte = static_cast<char>(byte ^ convertedSoundScramble);

  std::string chunks = "WAVE";
  PutChunk(chunks, "fmt ", formatBody);
  PutChunk(chunks, "dep ", DependencyChunk(sourceFile, source));
  PutChunk(chunks, "xor ", std::string(1, static_cast<char>(convertedSoundScramble)));
  PutChunk(chunks, "data", samples);
  std::string file = "RIFF";
  // The RIFF size counts everything after itself, "WAVE" included.
  PutU32(file, static_cast<std::uint32_t>(chunks.size()));
  return file + chunks;
}

bool WriteConvertedSound(const std::string& cacheFile, const std::string& sourceFile, const SoundPcm& pcm) {
  if (cacheFile.empty()) return false;
  const std::string bytes = EncodeConvertedSound(sourceFile, pcm);
  // A source that cannot be found or described stops here, before any folder is created.
  if (bytes.empty()) return false;
  CreateFolderPath(PathFolder(cacheFile, false));
  return platform::replace_file(cacheFile, bytes);
}

// Takes the body of a "dep " chunk. A chunk that is too short, a missing source or any difference
// makes the sound out of date; the archive is compared too, so a sound that moved to another
// archive with equal size and time is noticed.
bool IsConvertedSoundCurrent(const std::uint8_t* chunk, std::size_t size) {
  DependencyReader reader(chunk, size);
  std::string name, archive;
  std::uint64_t sourceSize = 0, sourceTime = 0;
  if (!reader.Text(&name) || !reader.Text(&archive) || !reader.Number(8, &sourceSize) || !reader.Number(8, &sourceTime))
    return false;
  const SoundSource now = FindSoundSource(name);
  return now.found && now.archive == archive && now.size == sourceSize && now.time == sourceTime;
}

}  // namespace Kite
