/*
 * Exercises the free file functions, which serve a name from a mounted archive or from the disk.
 * The disk tests run twice, with and without an archive interface, and expect the same results;
 * the last test mounts an archive and reads from it. A handle goes from PakFOpen through reads and
 * seeks to PakFClose.
 */
#include "engine/pak_file.hpp"

#include <gtest/gtest.h>

#include "engine/PakInterface.hpp"
#include "engine_test_support.hpp"
#include "pakbuild/PakBuilder.hpp"

namespace {

using test_support::write_file;
using Kite::PakFileHandle;

// Reads 5 bytes at a time, so longer files need several calls; with an item size of 1 the returned
// count is in bytes, and 0 ends the loop.
std::string ReadAll(PakFileHandle* handle) {
  std::string bytes;
  char chunk[5];
  for (int n; (n = Kite::PakFRead(chunk, 1, sizeof chunk, handle)) > 0;) bytes.append(chunk, n);
  return bytes;
}

// The disk side as the free functions give it, with and without an archive interface.
class PakFileDiskTest : public ::testing::TestWithParam<bool> {
 protected:
  // Members are destroyed in reverse order, so the interface is replaced before the folder is left
  // and removed.
  engine_test::CurrentFolder folder_;
  engine_test::ScopedPakInterface interface_{GetParam()};
};

TEST_P(PakFileDiskTest, NamesAreLookedUpIgnoringCaseWithEitherSeparator) {
  write_file("Data/Sub/File.BIN", std::string("a\r\nb\0", 5));
  EXPECT_TRUE(Kite::PakFileExists("data\\sub\\file.bin"));
  EXPECT_TRUE(Kite::PakFileExists("DATA/SUB"));
  EXPECT_FALSE(Kite::PakFileExists("data\\sub\\other.bin"));
  PakFileHandle* handle = Kite::PakFOpen("DATA\\sub\\file.bin", "rb");
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(ReadAll(handle), std::string("a\r\nb\0", 5));
  EXPECT_NE(Kite::PakFEof(handle), 0);
  EXPECT_EQ(Kite::PakFSeek(handle, 1, 0), 0);
  EXPECT_EQ(Kite::PakFTell(handle), 1);
  EXPECT_EQ(Kite::PakFGetC(handle), '\r');  // binary mode keeps carriage returns
  EXPECT_EQ(Kite::PakUnGetC('Q', handle), 'Q');
  EXPECT_EQ(Kite::PakFGetC(handle), 'Q');
  EXPECT_EQ(Kite::PakFClose(handle), 0);
  EXPECT_EQ(Kite::PakFOpen("data\\missing.bin", "rb"), nullptr);
  EXPECT_EQ(Kite::PakFOpen("data", "rb"), nullptr);  // a folder is no file
}

TEST_P(PakFileDiskTest, TextModeReadsLineEndsAsLineFeeds) {
  std::string text = "lone\rreturn\r\r\n";
  for (int i = 0; i < 3000; ++i) text += "line\r\n";  // pairs cut by the read chunks as well
  write_file("text.txt", text);
  PakFileHandle* handle = Kite::PakFOpen("TEXT.TXT", "r");
  ASSERT_NE(handle, nullptr);
  // Only a return directly before a line feed is dropped, so the first of the two stays.
  std::string expected = "lone\rreturn\r\n";
  for (int i = 0; i < 3000; ++i) expected += "line\n";
  EXPECT_EQ(ReadAll(handle), expected);
  // Seeks count bytes on disk, not translated characters: 4 is the lone return and 11 the first of
  // the two before the line feed.
  Kite::PakFSeek(handle, 4, 0);
  EXPECT_EQ(Kite::PakFGetC(handle), '\r');
  Kite::PakFSeek(handle, 11, 0);
  EXPECT_EQ(Kite::PakFGetC(handle), '\r');
  EXPECT_EQ(Kite::PakFGetC(handle), '\n');
  EXPECT_EQ(Kite::PakFGetC(handle), 'l');
  Kite::PakFClose(handle);
}

TEST_P(PakFileDiskTest, WideReadsTakeLittleEndianUnits) {
  write_file("wide.bin", std::string("\x10\x04z", 3));
  PakFileHandle* handle = Kite::PakFOpen("wide.bin", "rb");
  EXPECT_EQ(Kite::PakFGetWC(handle), 0x0410);
  // One byte is left, too few for a unit, so 0xFFFF comes back.
  EXPECT_EQ(Kite::PakFGetWC(handle), 0xFFFF);
  Kite::PakFClose(handle);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutInterface, PakFileDiskTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Interface" : "NoInterface"; });

TEST(PakFile, FreeFunctionsReachTheSharedInterface) {
  engine_test::CurrentFolder folder;
  engine_test::ScopedPakInterface interface;
  write_file("data.pak", pakbuild::EncodeArchive({{"inside.txt", "from the archive", 0}}));
  ASSERT_TRUE(interface.pak().AddPakFile("data.pak"));
  EXPECT_TRUE(Kite::PakFileExists("INSIDE.TXT"));
  PakFileHandle* handle = Kite::PakFOpen("inside.txt", "r");
  ASSERT_NE(handle, nullptr);
  // A non-null record shows that the handle reads from the archive, not from the disk.
  EXPECT_NE(handle->record, nullptr);
  EXPECT_EQ(ReadAll(handle), "from the archive");
  EXPECT_EQ(Kite::PakFClose(handle), 0);
}

}  // namespace
