// The sound file readers on fixtures written by hand or by the encoders, and on damaged variants.
#include "engine/sound_decoders.hpp"

#include <gtest/gtest.h>

#include "media_test_support.hpp"

namespace {

using test_support::Chunk;
using test_support::Pcm16;
using test_support::WaveFile;

// The caller's flag takes the decoder's verdict and the samples come back either way, so a test
// has to check the flag before it trusts the result.
Kite::SoundPcm DecodedWave(const std::string& file, bool* ok) {
  Kite::SoundPcm pcm;
  *ok = Kite::DecodeWave(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &pcm);
  return pcm;
}

std::string Bytes(const Kite::SoundPcm& pcm) { return std::string(pcm.bytes.begin(), pcm.bytes.end()); }

TEST(WaveDecoderTest, ReadsTheFormatAndTheSamples) {
  bool ok = false;
  const Kite::SoundPcm pcm = DecodedWave(WaveFile(2, 11025, 16, Pcm16({1, -1, 2, -2})), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(pcm.format.nChannels, 2);
  EXPECT_EQ(pcm.format.nSamplesPerSec, 11025u);
  EXPECT_EQ(pcm.format.wBitsPerSample, 16);
  // The last two fields are derived: 2 channels of 16 bits make 4 bytes a frame, and 11025 frames
  // a second of 4 bytes make 44100 bytes.
  EXPECT_EQ(pcm.format.nBlockAlign, 4);
  EXPECT_EQ(pcm.format.nAvgBytesPerSec, 44100u);
  EXPECT_EQ(Bytes(pcm), Pcm16({1, -1, 2, -2}));
}

TEST(WaveDecoderTest, WithoutAFormatChunkTheSoundIsMono22050HzSixteenBit) {
  bool ok = false;
  // The stereo, 8000 Hz and 8-bit arguments differ from the expected defaults on purpose, so none
  // of them can slip through unnoticed.
  const Kite::SoundPcm pcm = DecodedWave(WaveFile(2, 8000, 8, Pcm16({5, 6}), "", 0), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(pcm.format.nChannels, 1);
  EXPECT_EQ(pcm.format.nSamplesPerSec, 22050u);
  EXPECT_EQ(pcm.format.wBitsPerSample, 16);
}

TEST(WaveDecoderTest, AChunkOfOddLengthIsFollowedByItsPadByte) {
  bool ok = false;
  // Three bytes of content take up four in the file. A reader that stepped over 3 would look for
  // the next chunk header one byte early.
  const Kite::SoundPcm pcm = DecodedWave(WaveFile(1, 22050, 16, Pcm16({7, 8}), Chunk("LIST", "abc")), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Bytes(pcm), Pcm16({7, 8}));
}

TEST(WaveDecoderTest, DamagedOrUnsupportedFilesFail) {
  // Four 16-bit samples give 12 bytes of RIFF header, 24 of format chunk (8 of header, 16 of
  // content), 8 of data header and 8 of samples. The cuts below count on this layout: 12 + 24 + 3
  // stops three bytes into the data chunk's header, 12 + 24 right after the format.
  const std::string good = WaveFile(1, 22050, 16, Pcm16({1, 2, 3, 4}));
  std::string dataTooLong = good;
  dataTooLong[dataTooLong.size() - 8 - 5] = 0x7F;  // the data chunk's size claims far more than is there
  // Just a chunk header, whose little-endian size reads 0x7FFFFFFF. Adding that to a position in a
  // signed 32-bit integer would overflow, so the size has to be compared with the bytes that are
  // left.
  std::string unknownChunkTooLong = WaveFile(1, 22050, 16, Pcm16({1, 2}), Chunk("junk", "x").substr(0, 4) + "\xFF\xFF\xFF\x7F");
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
      {"compressed", WaveFile(1, 22050, 16, Pcm16({1, 2}), "", 2)},
      {"format chunk too short", WaveFile(1, 22050, 16, Pcm16({1, 2}), "", 0).substr(0, 12) + Chunk("fmt ", "\x01\x00") + Chunk("data", "ab")},
      {"data chunk past the end", dataTooLong},
      {"chunk past the end", unknownChunkTooLong},
      {"cut inside a chunk header", good.substr(0, 12 + 24 + 3)},
      {"no data chunk", good.substr(0, 12 + 24)},
  };
  for (const auto& c : cases) {
    // Starting from true means the expectation below can hold only if the decoder itself reported
    // failure.
    bool ok = true;
    DecodedWave(c.file, &ok);
    EXPECT_FALSE(ok) << c.what;
  }
}

// Any channel count and sample size is read as the file gives it; the sound
// buffer refuses what it cannot play. The block size is computed without overflow.
TEST(WaveDecoderTest, AFormatNoBufferCanPlayIsReadWithoutOverflow) {
  bool ok = false;
  // 65282 * 65527 is 4277733614, more than a signed 32-bit int holds, and two 16-bit fields
  // multiplied in C++ are promoted to just that type. Divided by 8 it is 534716701, of which the
  // 16-bit field keeps the low part, 8477.
  const Kite::SoundPcm pcm = DecodedWave(WaveFile(65282, 22050, 65527, Pcm16({1, 2})), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(pcm.format.nBlockAlign, static_cast<std::uint16_t>(65282ull * 65527ull / 8));
}

TEST(WaveDecoderTest, AScrambleChunkUndoesTheXorOfTheSamples) {
  bool ok = false;
  std::string scrambled = Pcm16({0x1234, 0x0F0F});
  // XOR with the same byte is its own inverse, so the decoder restores the samples by repeating
  // it: 0x1234 is stored as 34 12, scrambled to 6E 48, and comes back as 34 12.
  for (char& byte : scrambled) byte = static_cast<char>(byte ^ 0x5A);
  const Kite::SoundPcm pcm = DecodedWave(WaveFile(1, 22050, 16, scrambled, Chunk("xor ", "\x5A")), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Bytes(pcm), Pcm16({0x1234, 0x0F0F}));
}

TEST(MuLawTest, CodesDecodeAlongTheLadderIncludingTheLoudestSegmentsEnds) {
  // The values follow from the inverted code: its top bit is the sign, the next three bits the
  // segment s, the low four the step m, and the size is 128 * (2^s - 1) + m * (8 << s). For 0x81
  // the inverse is 0x7E, so s = 7 and m = 14: 16256 + 14 * 1024 = 30592.
  const struct {
    std::uint8_t code;
    std::int16_t value;
  } cases[] = {
      {0xFF, 0},      {0x7F, 0},      {0xF0, 120},     {0x70, -120},   {0x81, 30592},
      {0x01, -30592}, {0x8F, 16256},  {0x80, 31616},   {0x00, -31616}, {0xEF, 128},
  };
  // The cast makes a failure print the code as a number; a uint8_t would be printed as a
  // character.
  for (const auto& c : cases) EXPECT_EQ(Kite::MuLawSample(c.code), c.value) << int(c.code);
}

// Works as DecodedWave does: the flag is the verdict, and the samples mean something only when it
// is true.
Kite::SoundPcm DecodedAu(const std::string& file, bool* ok) {
  Kite::SoundPcm pcm;
  *ok = Kite::DecodeAu(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &pcm);
  return pcm;
}

TEST(AuDecoderTest, MuLawBecomesSixteenBitAndSignedEightBitBecomesUnsigned) {
  bool ok = false;
  Kite::SoundPcm pcm = DecodedAu(media_test::AuFile(1, 8000, 1, "\xFF\x81\x01\x80"), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(pcm.format.wBitsPerSample, 16);
  EXPECT_EQ(pcm.format.nSamplesPerSec, 8000u);
  EXPECT_EQ(Bytes(pcm), Pcm16({0, 30592, -30592, 31616}));

  // The explicit length keeps the leading zero byte, which would end a C string. A size of
  // 0xFFFFFFFF is the AU format's "unknown", so the samples run to the end of the file, and the
  // offset of 32 shows that they are looked for where the header says and not right behind its 24
  // fixed bytes.
  pcm = DecodedAu(media_test::AuFile(2, 8000, 2, std::string("\x00\x7F\x80\xFF", 4), 0xFFFFFFFFu, 32), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(pcm.format.wBitsPerSample, 8);
  EXPECT_EQ(pcm.format.nChannels, 2);
  // Going from signed to unsigned flips the top bit: 0x00 becomes 0x80, 0x7F becomes 0xFF, 0x80
  // becomes 0x00.
  EXPECT_EQ(Bytes(pcm), std::string("\x80\xFF\x00\x7F", 4));  // 0 is silence, -128 the lowest value
}

TEST(AuDecoderTest, SizesAndOffsetsAreCheckedAgainstTheFile) {
  std::string offsetPastTheEnd = media_test::AuFile(1, 8000, 1, "abcd");
  // Bytes 4 to 7 hold the data offset, high byte first, so 0x00000FA0 is 4000. The length is
  // spelled out because the literal begins with zeros.
  offsetPastTheEnd.replace(4, 4, std::string("\x00\x00\x0F\xA0", 4));  // data at 4000
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"wrong magic", "snd." + media_test::AuFile(1, 8000, 1, "ab").substr(4)},
      {"cut header", media_test::AuFile(1, 8000, 1, "ab").substr(0, 20)},
      {"data size past the end", media_test::AuFile(1, 8000, 1, "ab", 3)},
      // Twice this size no longer fits 32 bits: the doubling must not wrap round.
      {"huge data size", media_test::AuFile(1, 8000, 1, "ab", 0x80000001u)},
      {"offset inside the header", media_test::AuFile(1, 8000, 1, "ab", 0xFFFFFFFFu, 8)},
      {"offset past the end", offsetPastTheEnd},
      {"other encoding", media_test::AuFile(3, 8000, 1, "abcd")},
      {"no channels", media_test::AuFile(1, 8000, 0, "abcd")},
  };
  for (const auto& c : cases) {
    bool ok = true;
    DecodedAu(c.file, &ok);
    EXPECT_FALSE(ok) << c.what;
  }
}

TEST(Mp3DecoderTest, TheProjectsToneDecodesToSixteenBitMono) {
  const std::string file = media_test::Mp3Fixture();
  // Without this check a fixture that could not be had would look like a decoder failure.
  ASSERT_FALSE(file.empty());
  Kite::SoundPcm pcm;
  ASSERT_TRUE(Kite::DecodeMp3(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &pcm));
  EXPECT_EQ(pcm.format.nChannels, 1);
  EXPECT_EQ(pcm.format.nSamplesPerSec, 22050u);
  EXPECT_EQ(pcm.format.wBitsPerSample, 16);
  // A quarter of a second, with the encoder's delay and padding around it.
  EXPECT_GE(pcm.bytes.size(), 2u * 22050 / 4);
  // The bounds are 11025 bytes, a quarter of a second at 2 bytes a sample, and 22050 bytes, half a
  // second; the exact length depends on the encoder's padding.
  EXPECT_LT(pcm.bytes.size(), 2u * 22050 / 2);

  Kite::SoundPcm damaged;
  // An MPEG frame starts with eleven set bits, which plain ASCII text cannot contain, so no frame
  // is found in these 16 bytes.
  EXPECT_FALSE(Kite::DecodeMp3(reinterpret_cast<const std::uint8_t*>("not an mpeg file"), 16, &damaged));
  EXPECT_FALSE(Kite::DecodeMp3(nullptr, 0, &damaged));
}

class OggDecoderTest : public ::testing::Test {
 protected:
  // The tests write through this object but decode by bare name, so the names have to lead to its
  // files for as long as the fixture lives.
  test_support::SoundWorld world_;
};

TEST_F(OggDecoderTest, EveryAnnouncedFrameIsDecoded) {
  ASSERT_TRUE(media_test::WriteOgg(world_.file("tone.ogg"), 2, 22050, 5000, 440.0));
  Kite::SoundPcm pcm;
  ASSERT_TRUE(Kite::DecodeOggFile("tone.ogg", &pcm));
  EXPECT_EQ(pcm.format.nChannels, 2);
  EXPECT_EQ(pcm.format.nSamplesPerSec, 22050u);
  // 5000 frames of 2 channels at 2 bytes a sample are 20000 bytes; a decoder that stopped early
  // would return fewer.
  EXPECT_EQ(pcm.bytes.size(), 5000u * 4);
  EXPECT_TRUE(test_support::IsAudible(std::vector<std::int16_t>(
      reinterpret_cast<const std::int16_t*>(pcm.bytes.data()),
      reinterpret_cast<const std::int16_t*>(pcm.bytes.data() + pcm.bytes.size()))));
}

TEST_F(OggDecoderTest, AFileCutShortOrWithAFalseTotalFails) {
  ASSERT_TRUE(media_test::WriteOgg(world_.file("tone.ogg"), 1, 22050, 20000, 440.0));
  const std::string whole = test_support::read_file(world_.file("tone.ogg"));
  Kite::SoundPcm pcm;
  world_.Write("cut.ogg", whole.substr(0, whole.size() / 2));
  EXPECT_FALSE(Kite::DecodeOggFile("cut.ogg", &pcm));
  world_.Write("header.ogg", whole.substr(0, 200));
  EXPECT_FALSE(Kite::DecodeOggFile("header.ogg", &pcm));

  // The last page's granule position is the stream's total: claim more frames than there are.
  std::string inflated = whole;
  const std::size_t lastPage = inflated.rfind("OggS");
  ASSERT_NE(lastPage, std::string::npos);
  // The granule position starts 6 bytes into a page, after the four letters, the version and the
  // flags, low byte first. Its byte 3 counts in units of 2^24, so 0x10 adds 268435456 to the real
  // 20000.
  inflated[lastPage + 6 + 3] = 0x10;  // granule position byte 3: millions of frames more
  world_.Write("inflated.ogg", inflated);
  EXPECT_FALSE(Kite::DecodeOggFile("inflated.ogg", &pcm));
  EXPECT_FALSE(Kite::DecodeOggFile("missing.ogg", &pcm));
}

}  // namespace
