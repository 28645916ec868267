/*
 * Builds the media tests' sound files: Sun audio and a tracker module byte by byte, Ogg by running
 * an encoder program, and MP3 from a stored file.
 */
#include "media_test_support.hpp"

#include <cstdlib>

#include "support/TempFolder.hpp"

namespace media_test {

void PutU32BigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string AuFile(std::uint32_t encoding, int rate, int channels, const std::string& data, std::uint32_t dataSize,
                   std::uint32_t offset) {
  std::string file = ".snd";
  PutU32BigEndian(file, offset);
  // The default of 0xFFFFFFFF stands for the real size. Other values are written as given, so a
  // header can disagree with its data.
  PutU32BigEndian(file, dataSize == 0xFFFFFFFFu ? static_cast<std::uint32_t>(data.size()) : dataSize);
  PutU32BigEndian(file, encoding);
  PutU32BigEndian(file, rate);
  PutU32BigEndian(file, channels);
  // The header so far is 24 bytes; an offset of 32 adds 8 zero bytes, while a smaller offset cuts
  // nothing off.
  if (offset > file.size()) file.resize(offset, '\0');
  return file + data;
}

bool WriteOgg(const std::string& path, int channels, int rate, int frames, double frequency) {
  const std::string command = std::string("'") + MEDIA_WRITE_OGG + "' '" + path + "' " + std::to_string(channels) + " " +
                              std::to_string(rate) + " " + std::to_string(frames) + " " + std::to_string(frequency);
  // Success is the encoder's exit status of 0.
  return std::system(command.c_str()) == 0;
}

std::string TrackerModule() {
  std::string module(20, '\0');  // title
  // Sample 1: 32 words (64 bytes) of square wave, full volume, looping whole.
  std::string sample(22, '\0');
  // The explicit length keeps the zero byte, which would otherwise end the string.
  sample += std::string("\x00\x20", 2);  // length in words, big-endian
  sample += '\0';                        // finetune
  sample += '\x40';                      // volume 64
  sample += std::string("\x00\x00", 2);  // loop start
  sample += std::string("\x00\x20", 2);  // loop length
  module += sample;
  // The format has room for 31 samples; the other 30 are empty headers of 22 + 8 = 30 bytes.
  for (int i = 1; i < 31; ++i) module += std::string(22, '\0') + std::string("\x00\x00\x00\x00\x00\x00\x00\x01", 8);
  module += '\x01';                  // one order
  module += '\x7F';                  // restart byte
  module += std::string(128, '\0');  // order table: pattern 0
  module += "M.K.";
  std::string pattern(64 * 4 * 4, '\0');
  // Row 0, channel 0: sample 1, period 428 (C-2), effect F01 (speed 1).
  const unsigned char note[4] = {0x01, 0xAC, 0x1F, 0x01};
  // The sample number is split over the high halves of bytes 0 and 2 (0 and 1), the period is
  // 0x1AC = 428, and 0xF01 is the effect.
  pattern.replace(0, 4, reinterpret_cast<const char*>(note), 4);
  module += pattern;
  // 64 signed bytes, matching the 32 words given in the sample's header.
  for (int i = 0; i < 64; ++i) module += static_cast<char>(i < 32 ? 100 : -100);
  return module;
}

std::string Mp3Fixture() { return test_support::read_file(std::string(CORAL_SOURCE_DIR) + "/tests/media/fixtures/tone.mp3"); }

}  // namespace media_test
