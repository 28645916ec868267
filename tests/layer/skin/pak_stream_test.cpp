// Files read as binary object streams from the mounted archives or the disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pakbuild/PakBuilder.hpp"
#include "corva/io/Failure.hpp"
#include "corva/kite/PakIFStream.hpp"
#include "engine/engine_test_support.hpp"

namespace {

using corva::kite::PakIFStream;

class PakStreamTest : public ::testing::Test {
 protected:
  // The relative names used by the tests resolve in this folder. It is declared before the
  // interface, so it is set up first and torn down last.
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface interface;
};

TEST_F(PakStreamTest, TheArchiveWinsOverTheDisk) {
  // Archive and disk hold the same file with different numbers, 7 and 9, so the value read tells
  // which one was opened. The explicit length 4 keeps the zero bytes, at which a plain literal
  // would end.
  test_support::write_file("data.pak", pakbuild::EncodeArchive({{"anim\\flag.bin", std::string("\x07\0\0\0", 4), 0}}));
  ASSERT_TRUE(interface.pak().AddPakFile("data.pak"));
  test_support::write_file("anim/flag.bin", std::string("\x09\0\0\0", 4));

  // Differs from the archive's entry in letter case and in the kind of slash, and must still find
  // it.
  PakIFStream stream("Anim/FLAG.bin");
  ASSERT_TRUE(stream.is_open());
  std::int32_t value = 0;
  EXPECT_TRUE(corva::io::read_int32(stream, value));
  EXPECT_EQ(value, 7);

  stream.close();
  EXPECT_FALSE(stream.is_open());
  stream.close();  // a second close does nothing
}

TEST_F(PakStreamTest, DiskFilesBlockReadsAndPositions) {
  test_support::write_file("six.bin", "abcdef");
  PakIFStream stream("six.bin");
  ASSERT_TRUE(stream.is_open());
  // Six bytes less two is position 4, and one step back from there is 3. That leaves "def", one
  // byte short of the read that follows.
  EXPECT_EQ(stream.rdbuf()->pubseekoff(-2, std::ios_base::end), std::streampos(4)) << "measured from the start";
  EXPECT_EQ(stream.rdbuf()->pubseekoff(-1, std::ios_base::cur), std::streampos(3));
  char bytes[4] = {};
  EXPECT_EQ(stream.rdbuf()->sgetn(bytes, 4), 0) << "4 bytes asked, 3 left: none delivered";
  EXPECT_EQ(stream.rdbuf()->sgetc(), std::char_traits<char>::eof()) << "no character-wise reading";

  // The failed reads above went straight to the buffer and left the stream's state alone, so after
  // rewinding read_bytes() works. It takes four bytes; the two that remain are too few for the
  // second call.
  EXPECT_EQ(stream.rdbuf()->pubseekoff(0, std::ios_base::beg), std::streampos(0));
  EXPECT_TRUE(stream.read_bytes(bytes, 4));
  EXPECT_EQ(std::string(bytes, 4), "abcd");
  EXPECT_FALSE(stream.read_bytes(bytes, 4)) << "a short read fails the stream";
  EXPECT_TRUE(stream.failed());
}

TEST_F(PakStreamTest, AShortReadThrowsWhenTheMaskAsks) {
  test_support::write_file("three.bin", "abc");
  PakIFStream stream("three.bin");
  // The mask is set after opening. The file has three bytes where an int32 needs four, so the
  // failed read throws instead of returning false.
  stream.exceptions(corva::io::Stream::failbit);
  std::int32_t value = 0;
  EXPECT_THROW(corva::io::read_int32(stream, value), corva::io::Failure);
}

TEST_F(PakStreamTest, AMissingFileLeavesTheStreamClosedAndItsStateAlone) {
  PakIFStream stream("missing.bin");
  EXPECT_FALSE(stream.is_open());
  // Unlike std::ifstream, a failed open sets no error bit, so callers have to ask is_open().
  EXPECT_TRUE(stream.good());
}

TEST_F(PakStreamTest, StreamsWithAHeaderAreReadAfterIt) {
  std::string bytes(corva::io::Stream::signature, corva::io::Stream::signature_length);
  // The first value handed out is 42 and not 4, so the signature and the flags are consumed before
  // the caller's first read.
  bytes += std::string("\x04\0\0\0\x2A\0\0\0", 8);  // the writer's flags (no_header), then 42
  test_support::write_file("tagged.bin", bytes);
  PakIFStream stream("tagged.bin");
  std::int32_t value = 0;
  EXPECT_TRUE(corva::io::read_int32(stream, value));
  EXPECT_EQ(value, 42);
}

}  // namespace
