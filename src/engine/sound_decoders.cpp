/*
 * Turns WAVE, Sun/NeXT, MP3 and Ogg Vorbis files into a PCM format plus sample bytes. The first
 * three work on a file image held in memory, which DecodeSoundFile reads and hands to the chosen
 * decoder; Ogg instead pulls its file through callbacks while it decodes. WAVE and Sun/NeXT
 * headers go through ByteReader, MP3 and Ogg through their libraries, and PcmFormat derives the
 * dependent format fields for all four. Sizes named by a file are compared with its real size
 * before samples are copied or memory is requested.
 */
#include "engine/sound_decoders.hpp"

#include <mpg123.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/converted_sound_cache.hpp"
#include "engine/pak_file.hpp"

namespace Kite {

namespace {

// Reads fields from a byte range; every read is checked against what is there.
class ByteReader {
 public:
  // The range is borrowed, not copied, so it must outlive the reader. The position never passes
  // the size, which keeps the subtraction in Remaining() from wrapping.
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Remaining() const { return size_ - position_; }
  std::size_t Position() const { return position_; }
  const std::uint8_t* Here() const { return data_ + position_; }
  bool Skip(std::size_t n) {
    // Comparing with what remains, rather than adding n to the position first, keeps a huge n from
    // overflowing the sum.
    if (n > Remaining()) return false;
    position_ += n;
    return true;
  }
  // Consumes the four bytes only when they match; on a mismatch the position stays where it was.
  bool Tag(const char* tag) {
    if (Remaining() < 4 || std::memcmp(Here(), tag, 4) != 0) return false;
    position_ += 4;
    return true;
  }
  bool U16(std::uint16_t* value) { return Number(value, 2, false); }
  bool U32(std::uint32_t* value) { return Number(value, 4, false); }
  bool U32BigEndian(std::uint32_t* value) { return Number(value, 4, true); }

 private:
  // Builds the number byte by byte, so neither the alignment of the data nor the machine's byte
  // order matters. On a short read the position and *value stay as they were.
  template <class T>
  bool Number(T* value, std::size_t n, bool bigEndian) {
    if (Remaining() < n) return false;
    T result = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // Of the big-endian bytes 00 00 AC 44, i = 2 is shifted by 8 and i = 3 by 0, giving 0xAC44 =
      // 44100.
      const std::size_t shift = 8 * (bigEndian ? n - 1 - i : i);
      result |= static_cast<T>(static_cast<T>(data_[position_ + i]) << shift);
    }
    position_ += n;
    *value = result;
    return true;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// A sound buffer holds at most this much; a file that would give more is refused.
constexpr std::uint64_t maxPcmBytes = platform::DSBSIZE_MAX;

}  // namespace

// For 2 channels of 16 bits at 44100 samples the block align is 4 and the byte rate 176400.
platform::WAVEFORMATEX PcmFormat(std::uint16_t channels, std::uint32_t samplesPerSecond, std::uint16_t bitsPerSample) {
  platform::WAVEFORMATEX format;
  format.wFormatTag = platform::WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = samplesPerSecond;
  format.wBitsPerSample = bitsPerSample;
  // In 32 bits without sign: a file may name any channel count and sample size,
  // which the sound buffer then refuses.
  format.nBlockAlign = static_cast<std::uint16_t>(std::uint32_t{channels} * bitsPerSample / 8);
  format.nAvgBytesPerSec = format.nBlockAlign * samplesPerSecond;
  return format;
}

void SoundPcm::SetFormat(std::uint16_t channels, std::uint32_t samplesPerSecond, std::uint16_t bitsPerSample) {
  format = PcmFormat(channels, samplesPerSecond, bitsPerSample);
}

bool ReadSoundFile(const std::string& file, std::vector<std::uint8_t>* image) {
  return PakReadWholeFile(file, *image);
}

bool DecodeSoundFile(const std::string& file, SoundImageDecoder decode, SoundPcm* pcm) {
  // The image lives only until this function returns, so a decoder has to copy out what it keeps.
  // It does not run when the read fails.
  std::vector<std::uint8_t> image;
  return ReadSoundFile(file, &image) && decode(image.data(), image.size(), pcm);
}

// ---- WAVE ------------------------------------------------------------------

bool DecodeWave(const std::uint8_t* data, std::size_t size, SoundPcm* pcm) {
  ByteReader file(data, size);
  // The four skipped bytes are the RIFF size, which is not relied on: the walk below is bounded by
  // the real size.
  if (!file.Tag("RIFF") || !file.Skip(4) || !file.Tag("WAVE")) return false;
  // These values stand when no "fmt " chunk comes before the data.
  std::uint16_t channels = 1, bits = 16;
  std::uint32_t rate = 22050;
  std::uint8_t scramble = 0;
  while (file.Remaining() > 0) {
    char id[4];
    std::uint32_t chunkSize = 0;
    // Past this test the id and the size are known to be there, so the results of the next two
    // steps need no check.
    if (file.Remaining() < 8) return false;
    std::memcpy(id, file.Here(), 4);
    file.Skip(4);
    file.U32(&chunkSize);
    if (chunkSize > file.Remaining()) return false;  // a chunk that reaches past the file
    // A reader of its own confines the field reads to this chunk, so a short "fmt " cannot run on
    // into the next one.
    ByteReader chunk(file.Here(), chunkSize);
    const auto is = [&id](const char* tag) { return std::memcmp(id, tag, 4) == 0; };
    if (is("fmt ")) {
      std::uint16_t tag = 0;
      // The six skipped bytes are the byte rate and block align, which PcmFormat works out again.
      if (!chunk.U16(&tag) || !chunk.U16(&channels) || !chunk.U32(&rate) || !chunk.Skip(6) || !chunk.U16(&bits))
        return false;
      if (tag != platform::WAVE_FORMAT_PCM) return false;
    } else if (is("dep ")) {
      if (!IsConvertedSoundCurrent(chunk.Here(), chunkSize)) return false;  // the source changed
    } else if (is("xor ")) {
      if (chunkSize < 1) return false;
      scramble = *chunk.Here();
    } else if (is("data")) {
      // The first data chunk ends the walk, so "fmt ", "dep " and "xor " chunks count only when
      // they stand before it.
      pcm->SetFormat(channels, rate, bits);
      pcm->bytes.assign(chunk.Here(), chunk.Here() + chunkSize);
      if (scramble != 0)
        for (std::uint8_t& byte : pcm->bytes) byte ^= scramble;
      return true;
    }
    // Every chunk of odd size is followed by a pad byte.
    file.Skip(chunkSize);
    // A chunk of 7 bytes takes up 8 in the file. Where the file ends without the pad byte, this
    // skip changes nothing and the loop ends.
    if (chunkSize % 2 != 0) file.Skip(1);
  }
  return false;
}

// ---- Sun/NeXT audio ------------------------------------------------------------

std::int16_t MuLawSample(std::uint8_t code) {
  // Eight segments of sixteen codes each, from the quietest (240..255) to the
  // loudest (128..143); the loudest segment reaches down to 128 itself.
  const int v = code | 0x80;
  int magnitude;
  // Setting the top bit folds both signs onto 128..255. Codes 200 and 72 both give v = 200, hence
  // (207 - 200) * 16 + 224 = 336. Each segment doubles the step of the one before.
  if (v >= 240) magnitude = (255 - v) * 2;
  else if (v >= 224) magnitude = (239 - v) * 4 + 32;
  else if (v >= 208) magnitude = (223 - v) * 8 + 96;
  else if (v >= 192) magnitude = (207 - v) * 16 + 224;
  else if (v >= 176) magnitude = (191 - v) * 32 + 480;
  else if (v >= 160) magnitude = (175 - v) * 64 + 992;
  else if (v >= 144) magnitude = (159 - v) * 128 + 2016;
  else magnitude = (143 - v) * 256 + 4064;
  // A clear top bit means negative, and the factor 4 widens the result to 16 bits: code 200 gives
  // 1344, code 72 gives -1344, and both 255 and 127 give 0.
  return static_cast<std::int16_t>((code >= 128 ? 1 : -1) * magnitude * 4);
}

bool DecodeAu(const std::uint8_t* data, std::size_t size, SoundPcm* pcm) {
  constexpr std::uint32_t muLaw = 1, linear8 = 2, headerSize = 24;
  ByteReader file(data, size);
  std::uint32_t offset = 0, dataSize = 0, encoding = 0, rate = 0, channels = 0;
  if (!file.Tag(".snd") || !file.U32BigEndian(&offset) || !file.U32BigEndian(&dataSize) ||
      !file.U32BigEndian(&encoding) || !file.U32BigEndian(&rate) || !file.U32BigEndian(&channels))
    return false;
  // The offset is tested against the size first, so that size - offset cannot wrap. In a 100-byte
  // file with offset 24, at most 76 data bytes may be claimed.
  if (offset < headerSize || offset > size || dataSize > size - offset) return false;
  if (encoding != muLaw && encoding != linear8) return false;
  if (channels < 1 || channels > 2) return false;
  const std::uint16_t bits = encoding == muLaw ? 16 : 8;
  // Computed wide: µ-law doubles the size.
  if (static_cast<std::uint64_t>(dataSize) * (bits / 8) > maxPcmBytes) return false;
  pcm->SetFormat(static_cast<std::uint16_t>(channels), rate, bits);
  const std::uint8_t* samples = data + offset;
  if (encoding == muLaw) {
    pcm->bytes.resize(static_cast<std::size_t>(dataSize) * 2);
    for (std::uint32_t i = 0; i < dataSize; ++i) {
      // Unsigned before it is split, low byte first. Code 0 gives -31616, which is 0x8480 and is
      // stored as 80 84.
      const auto value = static_cast<std::uint16_t>(MuLawSample(samples[i]));
      pcm->bytes[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
      pcm->bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
  } else {
    // Signed samples; an 8-bit buffer holds them offset by 128.
    pcm->bytes.resize(dataSize);
    // Flipping the top bit adds 128 modulo 256: -128 becomes 0, 0 becomes 128 and 127 becomes 255.
    for (std::uint32_t i = 0; i < dataSize; ++i) pcm->bytes[i] = static_cast<std::uint8_t>(samples[i] ^ 0x80);
  }
  return true;
}

// ---- MP3 -----------------------------------------------------------------------

bool DecodeMp3(const std::uint8_t* data, std::size_t size, SoundPcm* pcm) {
  // The deleter frees the decoder on every return below.
  std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> decoder(mpg123_new(nullptr, nullptr), &mpg123_delete);
  if (!decoder) return false;
  mpg123_handle* mh = decoder.get();
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // All output formats are cleared, then signed 16-bit is allowed at each rate the library knows,
  // mono or stereo. That is why the encoding reported later is not examined and 16 can be passed
  // to SetFormat.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh) != MPG123_OK || mpg123_feed(mh, data, size) != MPG123_OK) return false;
  long rate = 0;
  int channels = 0;
  pcm->bytes.clear();
  unsigned char chunk[16384];
  for (;;) {
    std::size_t done = 0;
    const int result = mpg123_read(mh, chunk, sizeof chunk, &done);
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT && result != MPG123_NEED_MORE && result != MPG123_DONE)
      return false;
    // Tested before the insertion, so the buffer never grows past the limit.
    if (pcm->bytes.size() + done > maxPcmBytes) return false;
    // Appended before the result is acted on, because a read that ends the loop may still have
    // delivered bytes.
    pcm->bytes.insert(pcm->bytes.end(), chunk, chunk + done);
    // The whole file was fed at once, so a request for more input means that the input is used up.
    if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;  // all the file is decoded
    if (result == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0, encoding = 0;
      mpg123_getformat(mh, &newRate, &newChannels, &encoding);
      // Zero channels means that no format has been seen yet. A later announcement of the same
      // rate and channel count passes.
      if (channels != 0 && (newRate != rate || newChannels != channels)) return false;  // one format per sound
      rate = newRate, channels = newChannels;
    }
  }
  if (channels == 0 || pcm->bytes.empty()) return false;
  pcm->SetFormat(static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate), 16);
  return true;
}

// ---- Ogg Vorbis ------------------------------------------------------------------

namespace {

std::size_t OggRead(void* buffer, std::size_t size, std::size_t count, void* file) {
  return static_cast<std::size_t>(
      PakFRead(buffer, static_cast<int>(size), static_cast<int>(count), static_cast<PakFileHandle*>(file)));
}
int OggSeek(void* file, ogg_int64_t offset, int origin) {
  // The archive function takes a 32-bit offset. Without the range test a larger one would be cut
  // short and land elsewhere in the file.
  if (!file || offset < INT32_MIN || offset > INT32_MAX) return -1;
  return PakFSeek(static_cast<PakFileHandle*>(file), static_cast<std::int32_t>(offset), origin);
}
int OggClose(void* file) { return PakFClose(static_cast<PakFileHandle*>(file)); }
long OggTell(void* file) { return PakFTell(static_cast<PakFileHandle*>(file)); }

}  // namespace

// The most PCM bytes one byte of a Vorbis stream is believed to give: a
// packet of a few bytes can stand for a whole block of silence.
constexpr std::uint64_t oggMaxExpansion = 4096;

bool DecodeOggFile(const std::string& file, const PcmTarget& target) {
  PakFileHandle* handle = PakFOpen(file.c_str(), "rb");
  if (!handle) return false;
  // The size is found by seeking to the end and asking for the position; the decoder then needs
  // the file back at its start.
  PakFSeek(handle, 0, 2);
  const std::int32_t fileSize = PakFTell(handle);
  PakFSeek(handle, 0, 0);
  OggVorbis_File vorbis;
  if (fileSize <= 0 ||
      ov_open_callbacks(handle, &vorbis, nullptr, 0, ov_callbacks{&OggRead, &OggSeek, &OggClose, &OggTell}) != 0) {
    // The library leaves the file open when opening the stream fails, so it is closed here, as it
    // is for an empty file.
    PakFClose(handle);
    return false;
  }
  // From here on clearing the decoder closes the file.
  std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> decoder(&vorbis, &ov_clear);
  const vorbis_info* info = ov_info(&vorbis, -1);
  const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || frames <= 0) return false;
  const int channels = info->channels;
  const long rate = info->rate;
  // The total comes from the stream's last granule position: it is believed
  // only as far as the file's size allows, and the decoded frames must bear it out.
  const std::uint64_t wanted = static_cast<std::uint64_t>(frames) * channels * 2;
  // A file of 10,000 bytes may announce at most 40,960,000 bytes of PCM. This runs before the
  // target is asked for memory, so a false total cannot cause a huge allocation.
  if (wanted > maxPcmBytes || wanted > static_cast<std::uint64_t>(fileSize) * oggMaxExpansion) return false;
  std::uint8_t* out = target(PcmFormat(static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate), 16),
                             static_cast<std::uint32_t>(wanted));
  if (!out) return false;
  std::uint64_t filled = 0;
  while (filled < wanted) {
    int section = 0;
    // Capped at 1 MiB, which fits an int, and at what is still missing, so the decoder cannot
    // write past the target's memory.
    const int ask = static_cast<int>(std::min<std::uint64_t>(1u << 20, wanted - filled));
    const long got = ov_read(&vorbis, reinterpret_cast<char*>(out + filled), ask, &section);
    // Zero is the end of the stream and a negative value an error; either way the final comparison
    // decides.
    if (got <= 0) break;
    const vorbis_info* now = ov_info(&vorbis, -1);
    if (!now || now->channels != channels || now->rate != rate) return false;  // a chained stream of another shape
    filled += static_cast<std::uint64_t>(got);
  }
  // On false the target's memory may already be partly written, so the caller must discard it.
  return filled == wanted;
}

// The pointer handed out stays valid because the vector is not resized again during decoding.
bool DecodeOggFile(const std::string& file, SoundPcm* pcm) {
  return DecodeOggFile(file, [pcm](const platform::WAVEFORMATEX& format, std::uint32_t bytes) {
    pcm->format = format;
    pcm->bytes.resize(bytes);
    return pcm->bytes.data();
  });
}

}  // namespace Kite
